// Reading a file of the program whole.
#pragma once

#include <optional>
#include <string>

// The whole file, or nothing when it cannot be read (missing, not a regular file, a read error).
// `name` is a program file name ("\" separators).
std::optional<std::string> ReadWholeFile(const std::string& name);
