// Framed message lines, row clearing and centred messages.
#include <string>

#include "console/runtime.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kLongestBoxText = 76;  // a box line of 76 characters fills columns 1 to 80

// Builds a border of inner horizontal bars between two corner bytes, so it is inner + 2 characters
// long.
std::string BorderLine(char left, char right, std::size_t inner) {
  return std::string(1, left) + std::string(inner, '\xC4') + std::string(1, right);
}

}  // namespace

void MENSAJE(Ref<std::string> text, Ref<int16_t> row, Ref<int16_t> index, Ref<int16_t> count) {
  const int saved_row = con::cursor_row();
  const int saved_column = con::cursor_column();

  // Keep the top border on the screen and the bottom border above row 26.
  if (row.get() == 1) row = 2;
  // The corrected row is written back through the Ref; with row 24 and count 3 it becomes 22.
  if (row.get() + count.get() > 25) row = static_cast<int16_t>(25 - count.get());
  if (text->size() > kLongestBoxText) text->resize(kLongestBoxText);

  const std::size_t length = text->size();
  // Centres on column 39: a 76-character text starts at column 1, a 5-character one at 37.
  const int column = 39 - static_cast<int>(length / 2);
  const int r = row.get();
  const int i = index.get();
  if (i == 1) {
    con::screen_locate(r + i - 2, column);
    con::screen_print(BorderLine('\xDA', '\xBF', length + 2), false);
  }
  con::screen_locate(r + i - 1, column);
  con::screen_print("\xB3 " + text.get() + " \xB3", false);
  if (i == count.get()) {
    con::screen_locate(r + i, column);
    con::screen_print(BorderLine('\xC0', '\xD9', length + 2), false);
  }
  con::screen_locate(saved_row, saved_column);
}

void BORRAR(Ref<int16_t> row, Ref<int16_t> count) {
  const std::string blanks(con::kColumns, ' ');
  for (int i = 0; i < count.get(); ++i) {
    // Rows past the screen's last row are skipped rather than written.
    if (row.get() + i <= con::kRows) {
      con::screen_locate(row.get() + i, 1);
      con::screen_print(blanks, false);
    }
  }
  con::screen_locate(row.get(), 1);
}

void CenteredMessage(Ref<std::string> text, Ref<int16_t> row) {
  const int saved_row = con::cursor_row();
  const int saved_column = con::cursor_column();
  // Row 0 means the cursor's row and is written back; the text is never cut, so 78 characters
  // would start at column 0.
  if (row.get() == 0) row = static_cast<int16_t>(saved_row);
  con::screen_locate(row.get(), 39 - static_cast<int>(text->size() / 2));
  con::screen_print(" " + text.get() + " ", false);
  con::screen_locate(saved_row, saved_column);
}
