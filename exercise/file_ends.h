// What a text file ends with, for the writers that continue a file of the program's own.
#pragma once

#include <string>

// Whether the file's last byte ends a line; a missing or empty file counts as ended, so text
// added to it starts on a line of its own. `name` is a program file name ("\" separators).
bool EndsWithLineEnd(const std::string& name);
