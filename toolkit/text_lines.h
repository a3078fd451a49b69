// Reading text files line by line for the counter and the pager. Line counts are 16-bit: a file
// is taken as at most its first 32,767 lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMaxLineCount = 32767;

// The lines of a file that exists (file number 7), at most kMaxLineCount.
int16_t CountLinesOfExistingFile(const std::string& file_name);

// Lines kept end to end in one buffer, so a loaded file costs little more than its own size
// (one string per line would cost about twice that for a log of short lines).
class TextLines {
 public:
  void reserve(std::size_t lines, std::size_t bytes) {
    ends_.reserve(lines);
    text_.reserve(bytes);
  }
  void push_back(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
  }
  // Empties the lines and gives their memory back.
  void clear() {
    std::string().swap(text_);
    std::vector<std::size_t>().swap(ends_);
  }
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;  // end of each line in text_
};

// The first `count` lines of a file (on a free file number), fewer when the file ends sooner.
TextLines ReadTextLines(const std::string& file_name, int16_t count);
