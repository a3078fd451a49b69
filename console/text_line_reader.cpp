#include "console/text_line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace con {
namespace {

// A source that gives the whole text as one block.
TextLineReader::Source WholeText(std::string_view bytes) {
  return [bytes, given = false]() mutable {
    if (given) return std::string_view();
    given = true;
    return bytes;
  };
}

}  // namespace

TextLineReader::TextLineReader(Source source) : source_(std::move(source)) {}

int TextLineReader::peek_further() {
  for (;;) {
    if (pos_ == block_.size()) {
      if (drained_) return -1;
      block_ = source_();
      pos_ = 0;
      for (std::size_t& stop : next_stop_) stop = kUnknown;
      if (block_.empty()) {
        drained_ = true;
        return -1;
      }
    }
    if (block_[pos_] != kEndMark) return static_cast<unsigned char>(block_[pos_]);
    ++pos_;
  }
}

std::size_t TextLineReader::line_stop() {
  static constexpr char kStops[3] = {'\r', '\n', kEndMark};
  std::size_t nearest = block_.size();
  for (int k = 0; k < 3; ++k) {
    std::size_t& stop = next_stop_[k];
    if (stop == kUnknown || stop < pos_) {
      const void* hit = std::memchr(block_.data() + pos_, kStops[k], block_.size() - pos_);
      stop = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - block_.data())
                 : block_.size();
    }
    nearest = std::min(nearest, stop);
  }
  return nearest;
}

bool TextLineReader::at_end() { return peek() < 0; }

bool TextLineReader::next_line(std::string& line) {
  line.clear();
  if (at_end()) return false;
  for (;;) {
    // Take the run of ordinary bytes in the block in one go; peek steps over a byte 26 that
    // ends the run, and fetches the next block when the run reached the end of this one.
    const std::size_t start = pos_;
    pos_ = line_stop();
    line.append(block_.data() + start, pos_ - start);
    const int c = peek();
    if (c < 0) return true;  // the last line may lack its end
    if (c == '\r' || c == '\n') {
      ++pos_;
      const int pair = c == '\r' ? '\n' : '\r';  // CR LF and LF CR are one line end
      if (peek() == pair) ++pos_;
      return true;
    }
  }
}

std::vector<std::string> split_text_lines(std::string_view bytes) {
  TextLineReader reader(WholeText(bytes));
  std::vector<std::string> lines;
  std::string line;
  while (reader.next_line(line)) lines.push_back(std::move(line));
  return lines;
}

std::size_t count_text_lines(std::string_view bytes) {
  TextLineReader reader(WholeText(bytes));
  std::size_t count = 0;
  std::string line;
  while (reader.next_line(line)) ++count;
  return count;
}

}  // namespace con
