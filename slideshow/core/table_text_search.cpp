#include "slideshow/core/table_text_search.h"

#include <algorithm>
#include <cstring>

namespace slideshow {

TableTextSearch::TableTextSearch(std::string_view text, bool ends_at_nul, size_t window)
    : text_(text), checked_(ends_at_nul ? 0 : text.size()), window_(std::max<size_t>(window, 1)) {}

size_t TableTextSearch::find(std::string_view needle, size_t from) {
  for (;;) {
    // Only the checked part is searched: a match there lies wholly before any NUL.
    const size_t at = text_.substr(0, checked_).find(needle, from);
    if (at != std::string_view::npos || checked_ == text_.size()) return at;
    // A match may begin in the checked part and end beyond it: the next search starts early
    // enough to see it.
    if (checked_ + 1 > needle.size()) from = std::max(from, checked_ + 1 - needle.size());
    check_further(from);
  }
}

void TableTextSearch::check_further(size_t from) {
  const size_t begin = checked_;
  const size_t start = std::min(std::max(begin, from), text_.size());
  const size_t end = start + std::min(window_, text_.size() - start);
  const void* nul = std::memchr(text_.data() + begin, '\0', end - begin);
  if (nul == nullptr) {
    checked_ = end;
    return;
  }
  text_ = text_.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text_.data()));
  checked_ = text_.size();
}

}  // namespace slideshow
