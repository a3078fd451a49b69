// The one reader of text lines: the numbered files' line input, the line counter and every
// program part that splits a text file's bytes into lines read through it, so they all agree.
//
// A line ends at CR, LF, CR LF or LF CR; a last line without an end still counts. A byte 26 is
// dropped where it stands: an old editor leaves one at the end of a file and tulko may append
// after it, so it must neither end the text (what follows would never be read again) nor end or
// start a line. The lines are those of the same bytes with every byte 26 taken out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace con {

class TextLineReader {
 public:
  // Gives the next bytes of the text; an empty view at its end. The view stays valid until the
  // next call.
  using Source = std::function<std::string_view()>;

  explicit TextLineReader(Source source);

  // True when no line is left (only byte 26 marks, or nothing, remain).
  bool at_end();
  // The next line without its end; false (and an empty line) past the end.
  bool next_line(std::string& line);

 private:
  static constexpr char kEndMark = 26;

  // The next byte that is not a byte 26, without taking it; -1 at the end of the text. The
  // common case (an ordinary byte in the block) stays inline: it is asked for several times a
  // line.
  int peek() {
    if (pos_ < block_.size() && block_[pos_] != kEndMark)
      return static_cast<unsigned char>(block_[pos_]);
    return peek_further();
  }
  // The same past byte 26 marks and block ends.
  int peek_further();
  // The position of the first CR, LF or byte 26 at or after pos_ in the block, or its size.
  std::size_t line_stop();

  Source source_;
  std::string_view block_;
  std::size_t pos_ = 0;
  bool drained_ = false;
  // Where the next CR, LF and byte 26 lie in the block (its size: none left). Each is searched
  // for again only once the reading has passed it, so a text that uses only one kind of line
  // end is scanned once per block for each kind, not once per line.
  static constexpr std::size_t kUnknown = SIZE_MAX;
  std::size_t next_stop_[3] = {kUnknown, kUnknown, kUnknown};
};

// The lines of a text held in memory, read as above.
std::vector<std::string> split_text_lines(std::string_view bytes);
// How many lines split_text_lines would give.
std::size_t count_text_lines(std::string_view bytes);

}  // namespace con
