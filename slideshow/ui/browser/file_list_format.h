// File lists (*.lvfl): the picture list saved as text, one full picture path per line, every line
// (the last one too) ended by CR LF, in list order. Nothing else is stored. Reading and writing
// are plain functions over bytes; the paths are in the system's 8-bit encoding of file names.
#pragma once

#include <QString>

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

}  // namespace file_list_format
