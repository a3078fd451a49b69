// Reading an input file of the converters and build steps whole.
#pragma once

#include <string>

namespace whole_file {

// The file's bytes; false when it cannot be opened or a read fails (a folder, an I/O error), so
// a frame or program that was not read whole is never taken for one that was.
bool read(const std::string& path, std::string& bytes);

}  // namespace whole_file
