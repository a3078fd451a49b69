// File lists (*.lvfl): the picture list saved as text, one full picture path per line, every line
// (the last one too) ended by CR LF, in list order. Nothing else is stored. Reading and writing
// are plain functions over bytes; the paths are in the system's 8-bit encoding of file names.
#pragma once

#include <QString>

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace file_list_format {

// True when the name's extension (file_extension's rule: from the last "." of its last part) is
// ".lvfl" in any case.
bool is_file_list_name(const QString& path);

// The file's bytes for these paths.
std::string write(const std::vector<std::string>& paths);

// The lines of a file list; a line ends at CR LF, LF or CR (a last line without an ending counts
// too), and a byte 26 is dropped where it stands. Blank lines are dropped, and so are lines
// holding a NUL byte: no file name can hold one, and cutting the line there would name a
// different file.
std::vector<std::string> read(std::string_view bytes);

// Bounds of a file list that is read: a line no longer than a path can be, and 16 MiB in all,
// room for a hundred thousand pictures with long paths, far more than any show holds (every
// picture costs a list item and a table row besides its bytes), while an endless input (a link
// to /dev/zero, a huge file) is refused before memory runs out.
inline constexpr size_t kMaxLineBytes = PATH_MAX - 1;
inline constexpr size_t kMaxFileBytes = size_t(16) << 20;

// Empty when every line of bytes is within kMaxLineBytes, else what is wrong ("line 3 is longer
// than ...").
std::string line_problem(std::string_view bytes);

// Reads the file list at path (the name's own bytes) within the bounds above, without waiting:
// a FIFO, a device or a folder is refused by its kind, and a file is never read past
// kMaxFileBytes + 1 bytes. True with the file's bytes; false with what is wrong in problem.
bool read_bounded_file(const std::string& path, std::string& bytes, std::string& problem);

}  // namespace file_list_format
