// Line counts of text files are 16-bit: a file is taken as at most its first 32,767 lines.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kMaxLineCount = 32767;

// The lines of a file that exists (file number 7), at most kMaxLineCount.
int16_t CountLinesOfExistingFile(const std::string& file_name);
