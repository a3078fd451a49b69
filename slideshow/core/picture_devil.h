// Run-time binding of the optional image library DevIL (libIL and libILU).
//
// DevIL is looked for in the program folder first, then among the system's libraries. It counts
// as present only when both libraries load and every entry point below resolves; then it reads,
// writes and scales pictures, otherwise Qt's image classes read and write and nothing scales.
// Pixels pass in and out through ilTexImage and ilGetData (there is no device-bitmap layer on
// Linux). The modules stay loaded until the program ends.
#pragma once

#include <QString>

#include <cstddef>
#include <mutex>

namespace picture_devil {

using ILenum = unsigned int;
using ILboolean = unsigned char;
using ILint = int;
using ILuint = unsigned int;
using ILsizei = std::size_t;
using ILubyte = unsigned char;
using ILfloat = float;

inline constexpr ILenum IL_BGR = 0x80E0;
inline constexpr ILenum IL_BGRA = 0x80E1;
inline constexpr ILenum IL_UNSIGNED_BYTE = 0x1401;
inline constexpr ILenum IL_JPG_QUALITY = 0x0711;
inline constexpr ILenum IL_FILE_OVERWRITE = 0x0620;
inline constexpr ILenum IL_IMAGE_WIDTH = 0x0DE4;
inline constexpr ILenum IL_IMAGE_HEIGHT = 0x0DE5;
inline constexpr ILenum IL_IMAGE_DEPTH = 0x0DE6;
inline constexpr ILenum IL_IMAGE_SIZE_OF_DATA = 0x0DE7;
inline constexpr ILenum IL_IMAGE_BYTES_PER_PIXEL = 0x0DE8;
inline constexpr ILenum IL_IMAGE_TYPE = 0x0DEB;
inline constexpr ILenum IL_IMAGE_BPC = 0x0DFA;
inline constexpr ILenum IL_IMAGE_CHANNELS = 0x0DFF;
inline constexpr ILenum IL_IMAGE_ORIGIN = 0x0DFE;
inline constexpr ILenum IL_ORIGIN_LOWER_LEFT = 0x0601;
inline constexpr ILenum ILU_FILTER = 0x2600;
inline constexpr ILenum ILU_SCALE_LANCZOS3 = 0x2608;
inline constexpr ILboolean IL_TRUE = 1;
inline constexpr ILenum IL_TYPE_UNKNOWN = 0x0000;

// The library's own JPEG quality when none is asked for; written explicitly on every JPEG save
// so that a quality set for one save never carries over to the next.
inline constexpr ILint kDefaultJpegQuality = 99;

struct entry_points {
  void (*ilInit)();
  void (*ilDeleteImages)(ILsizei, const ILuint*);
  ILboolean (*ilLoadImage)(const char*);
  ILboolean (*ilSaveImage)(const char*);
  void (*ilSetInteger)(ILenum, ILint);
  void (*ilBindImage)(ILuint);
  void (*ilGenImages)(ILsizei, ILuint*);
  ILboolean (*ilConvertImage)(ILenum, ILenum);
  ILubyte* (*ilGetData)();
  ILboolean (*ilTexImage)(ILuint, ILuint, ILuint, ILubyte, ILenum, ILenum, void*);
  ILint (*ilGetInteger)(ILenum);
  // Saves go to memory first, so the program writes the file itself and sees every write
  // error (the library's own file writing reports success after a failed write).
  ILenum (*ilTypeFromExt)(const char*);
  ILuint (*ilDetermineSize)(ILenum);
  ILuint (*ilSaveL)(ILenum, void*, ILuint);
  ILboolean (*ilEnable)(ILenum);
  void (*iluInit)();
  ILboolean (*iluRotate)(ILfloat);
  void (*iluImageParameter)(ILenum, ILenum);
  ILboolean (*iluScale)(ILuint, ILuint, ILuint);
  // Part of a complete installation; the holder does not call them.
  void* iluAlienify;
  void* iluContrast;
  void* iluInvertAlpha;
  void* iluNegative;
  void* iluNoisify;
  void* iluPixelize;
  void* iluSharpen;
};

// DevIL keeps one bound image and one set of options for the whole process: every sequence of
// calls into it (bind, load, convert, read the pixels, delete) holds this lock from its first
// call to its last, whichever thread it runs on (list thumbnails, picture windows, creators).
std::recursive_mutex& library_turn();

// The library loaded for `library_folder` (a folder name with or without its trailing "/"), or
// nullptr when DevIL is absent or incomplete. The answer for a folder is worked out once.
const entry_points* bind(const QString& library_folder);

}  // namespace picture_devil
