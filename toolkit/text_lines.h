// Reading text files line by line for the counter and the pager. Line counts are 16-bit: a file
// is taken as at most its first 32,767 lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kMaxLineCount = 32767;

// The lines of a file that exists (file number 7), at most kMaxLineCount.
int16_t CountLinesOfExistingFile(const std::string& file_name);

// The first `count` lines of a file (on a free file number), fewer when the file ends sooner.
std::vector<std::string> ReadTextLines(const std::string& file_name, int16_t count);
