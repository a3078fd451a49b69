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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "slideshow/core/replacing_file.h"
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

// Writes a slideshow executable in two steps, as the creation runs: the program part first, the
// table at the end. Everything goes to a temporary file beside the output, which replaces the
// output only once it is whole and its layout reads back; a refusal, a failure, a stop or a kill
// leaves an earlier output as it was. Every failure leaves the message "File error with: " + the
// output path in error().
class ExecutableWriter {
 public:
  ExecutableWriter() = default;
  ExecutableWriter(const ExecutableWriter&) = delete;
  ExecutableWriter& operator=(const ExecutableWriter&) = delete;
  ~ExecutableWriter();

  // Starts the temporary file beside out and copies the own-length program part of program.
  bool begin(const std::string& program, const std::string& out);

  // The table text written row by row as a creation goes: the head with the declared size,
  // exactly that many rows, then finish_table, which writes the NUL and the trailer, checks the
  // file and puts it in place of the output with mode 0755. A cell is a text, or the bytes of a
  // file, read and encoded piece by piece (so no picture is ever held whole); a file that cannot
  // be read or is empty gives an empty cell. A text that would not come back from the table text
  // refuses the creation.
  struct RowCell {
    std::string_view text;
    const std::string* file = nullptr;  // when set: a byte cell of this file's bytes
  };
  bool begin_table(int32_t columns, int32_t rows);
  // stored (optional): whether each file cell got its bytes.
  bool add_row(const std::vector<RowCell>& cells, std::vector<bool>* stored = nullptr);
  bool add_table_rows(const class_table& table);
  bool finish_table();
  // Drops what was written so far; the output stays as it was.
  void abandon();

  const std::string& error() const { return error_; }

 private:
  bool fail();
  bool put(std::string_view bytes);
  bool flush();
  // 1 stored, 0 left empty, -1 failed.
  int file_cell(const std::string& path);

  std::unique_ptr<ReplacingFile> file_;
  std::string buffer_;
  std::string out_path_;
  uint64_t program_length_ = 0;
  uint64_t text_length_ = 0;
  int32_t columns_ = 0;
  int32_t rows_left_ = 0;
  std::string error_;
};

}  // namespace slideshow
