// Plain substring searches over a table text, for its reader.
//
// A table text read in place (a mapped show file) ends at its first NUL, and a picture cell in it
// may be megabytes long. The search looks at the text a window at a time: each window is checked
// for a NUL just before it is searched, while its bytes are still in the cache, so the text is
// read from memory once, not once for the NUL and again for the markup. The answers are those of
// searching the text cut at its first NUL beforehand.
#pragma once

#include <cstddef>
#include <string_view>

namespace slideshow {

class TableTextSearch {
 public:
  static constexpr size_t kDefaultWindow = size_t{16} << 10;

  // ends_at_nul: the text ends at its first NUL (found as the searches go); otherwise the whole
  // view is the text. window: the bytes checked for a NUL at a time (at least 1).
  TableTextSearch(std::string_view text, bool ends_at_nul, size_t window = kDefaultWindow);

  // The first occurrence of needle (not empty) at or after from; npos when there is none.
  size_t find(std::string_view needle, size_t from);
  size_t find(char c, size_t from) { return find(std::string_view(&c, 1), from); }

  // The text as far as it is known: cut at its NUL once a search has met it. Positions that a
  // search answered, and the text before them, are the same in the cut text.
  std::string_view text() const { return text_; }

 private:
  // Checks the next window from `from` on (or from where the checks stopped) for a NUL.
  void check_further(size_t from);

  std::string_view text_;
  size_t checked_;  // text_[0, checked_) holds no NUL
  size_t window_;
};

}  // namespace slideshow
