// Where a slideshow executable keeps its slideshow, and how one is written.
//
// Linux layout: the program's own ELF file byte for byte, then the table text, one NUL byte, then
// a 24-byte trailer: the program part's length (u64 little-endian), the length of table text plus
// NUL (u64 little-endian) and the magic "TAVSHOW1". The trailer counts only when the lengths add
// up to the file's size and the byte before it is NUL.
//
// Windows layout (files that start with "MZ"): the program part's length N as an unsigned 32-bit
// little-endian number at offset 80, accepted only when 84 <= N < file size and the byte at offset
// 80 is not "T" (the start of the stub message of an executable without a slideshow); the table
// text runs from N to the end, up to its first NUL.
//
// The own length of an executable is its program part's length, or the whole file when nothing
// is appended; a new slideshow copies only that much, so slideshows never nest.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "slideshow/core/table.h"

namespace slideshow {

inline constexpr std::string_view kTrailerMagic = "TAVSHOW1";
inline constexpr uint64_t kTrailerSize = 24;
inline constexpr uint64_t kWindowsLengthOffset = 80;
// Bytes the layout reader needs from the start and from the end of a file.
inline constexpr uint64_t kLayoutHeadSize = kWindowsLengthOffset + 4;
inline constexpr uint64_t kLayoutTailSize = kTrailerSize + 1;

struct SlideshowSpan {
  bool present = false;         // a slideshow is appended
  uint64_t program_length = 0;  // the own length: the file's size when nothing is appended
  uint64_t table_offset = 0;    // where the table text starts
  uint64_t table_length = 0;    // bytes from there that hold the text (its first NUL ends it)
};

// head: the file's first kLayoutHeadSize bytes (fewer for a shorter file); tail: its last
// kLayoutTailSize bytes (fewer for a shorter file); size: the file's size.
SlideshowSpan locate_slideshow(std::string_view head, std::string_view tail, uint64_t size);
// The same over a whole file's bytes.
SlideshowSpan locate_slideshow(std::string_view file_bytes);

// The 24-byte trailer for a program part and a table text of text_length bytes (NUL counted).
std::string layout_trailer(uint64_t program_length, uint64_t text_length);

enum class AppendedState { none, present, unreadable };

// Reads the layout of the file at path; unreadable when it cannot be opened or read.
AppendedState read_layout(const std::string& path, SlideshowSpan& span);
// The appended table text (up to its first NUL), when there is one.
AppendedState read_appended_text(const std::string& path, std::string& text);
// Fills table from the slideshow appended to the file at path. A damaged table text still
// answers present: the cells read so far stay, as the table's reader leaves them.
AppendedState load_appended_slideshow(const std::string& path, class_table& table);

// The file of the running program.
std::string running_executable_path();

// Writes a slideshow executable in two steps, as the creation runs: the program part first (so a
// long creation can be stopped, which deletes the output), the table at the end. Every failure
// leaves the message "File error with: " + the output path in error().
class ExecutableWriter {
 public:
  ExecutableWriter() = default;
  ExecutableWriter(const ExecutableWriter&) = delete;
  ExecutableWriter& operator=(const ExecutableWriter&) = delete;
  ~ExecutableWriter();

  // Starts a new file beside out and copies the own-length program part of program into it.
  // Nothing replaces out until finish has written the whole file.
  bool begin(const std::string& program, const std::string& out);
  // Writes the table text, its NUL and the trailer, makes the file executable (mode 0755) and,
  // once all is on disk, renames it over out. A table with a cell that would not come back from
  // its table text is refused before anything of it is written. On any failure the new file is
  // removed and an old out stays as it was.
  bool finish(class_table& table);
  // Closes and deletes the file written so far; an old out stays as it was.
  void abandon();

  const std::string& error() const { return error_; }

 private:
  bool fail();

  std::FILE* out_ = nullptr;
  std::string out_path_;
  std::string temp_path_;  // the new file until it is renamed over out_path_
  uint64_t program_length_ = 0;
  std::string error_;
};

// begin + finish in one call.
bool write_slideshow_executable(const std::string& program, class_table& table,
                                const std::string& out, std::string& error);

}  // namespace slideshow
