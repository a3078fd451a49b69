// class_picture_wrapper: one load, save or scale of the picture holder, through DevIL when the
// library is present.
//
// Pictures named .bmp, .wmf, .gif or .ico are always read by Qt's image classes (a transparent
// area turns white); every other picture is read and written by DevIL, which chooses the file
// format by the extension. The holder decides what happens when DevIL is missing.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include "slideshow/core/picture_devil.h"

class QFile;
class QImageReader;

class class_picture_wrapper {
 public:
  explicit class_picture_wrapper(const QString& library_folder);

  // The wrapper's working picture.
  QImage image;
  QString library_folder;
  // The DevIL image name of one load or scale.
  unsigned int image_name = 0;
  // What a transparent area becomes when it is read.
  QColor background = Qt::white;
  bool library_missing = true;
  bool quality_set = false;
  int quality = 0;

  // Reads `file_name` into `image`; 1 on success, 0 (after the "Could not open" message) on
  // failure.
  int load(const QString& file_name);
  // Writes `image` to `file_name` in the format its extension names; 1 on success, 0 after the
  // "Could not save" message. `written_path`, when given, is where the bytes actually go (a
  // temporary file beside the target), while the message names `file_name`.
  int save(const QString& file_name, const QString& written_path = QString());

  // The working picture takes a copy of `graphic`.
  bool set_image(const QImage& graphic);
  // `target` takes a copy of the working picture.
  int get_image(QImage& target) const;
  void set_quality(int q);
  // Makes the working picture a plain opaque bitmap (a GIF is already its first frame here);
  // false when there is no picture.
  bool gif_to_bitmap();

  // Scales the working picture to width × height with DevIL's Lanczos3 filter.
  bool scale(int width, int height);
  bool bitmap_to_library();
  bool library_to_bitmap();

 private:
  // Reads the file through DevIL; false when the library cannot read it or describes what it
  // read in a way that does not add up.
  bool load_with_library(const QString& file_name);

  const picture_devil::entry_points* devil_ = nullptr;
};

namespace picture_bitmap {
// `graphic` as an opaque bitmap: transparent areas take `background`.
QImage opaque(const QImage& graphic, QColor background = Qt::white);
// The file's extension in lower case, without the dot ("" when it has none).
QString extension(const QString& file_name);

// Opens the picture file by its own bytes and sets `reader` to read from it, with the
// extension as the format hint, taking pictures as large as the holder does; false when the
// file cannot be opened.
bool open_reader(const QString& file_name, QFile& file, QImageReader& reader);
// False when the picture's header claims more pixels than the holder takes (told before
// anything is decoded); true when it is within the limit or the reader cannot tell.
bool claims_acceptable_size(QImageReader& reader);

enum class read_result { ok, failed, too_large };
// Reads a picture file with Qt's image readers, as an opaque bitmap. A header claiming more
// pixels than the holder takes is refused before anything is decoded.
read_result read_with_qt(const QString& file_name, QImage& out, QColor background = Qt::white);
// Encodes a picture with Qt's writer for `format` in memory and writes it as the whole content
// of path; false when encoding or any write fails. quality -1: the writer's own.
bool write_with_qt(const QString& path, const char* format, const QImage& picture, int quality = -1);
}  // namespace picture_bitmap
