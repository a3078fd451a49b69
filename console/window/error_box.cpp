/*
 * Draws the runtime error dialog into a screen snapshot and maps a key text to the dialog's
 * choice. The box is sized from its longest line, centred across the columns at a fixed top row
 * and written cell by cell through a helper that clips to the 80x25 grid and uses one colour pair.
 * Apart from hiding the cursor, only cells inside the box change.
 */
#include "console/window/error_box.h"

#include <algorithm>
#include <vector>

namespace con::window {
namespace {

constexpr uint8_t kFg = 15, kBg = 4;  // white on red

void put(ScreenSnapshot& s, int row, int col, uint8_t ch) {
  // Cells off the grid are skipped, so text reaching past an edge is cut rather than indexed out
  // of the array.
  if (row < 1 || row > 25 || col < 1 || col > 80) return;
  s.cells[(row - 1) * 80 + (col - 1)] = Cell{ch, kFg, false, kBg};
}

void put_text(ScreenSnapshot& s, int row, int col, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) put(s, row, col + int(i), uint8_t(text[i]));
}

}  // namespace

void draw_error_box(ScreenSnapshot& screen, int number, const std::string& message) {
  constexpr int kMaxInner = 74;  // the box with frame and margins stays off the screen edges
  std::string error_line = "Error " + std::to_string(number) + ": " + message;
  const std::string choice_line = "Enter or C: Continue     Esc or E: End";
  const std::string title = " Runtime error ";
  // Cutting the message to 74 keeps the box at most 78 wide, leaving columns 1 and 80 free.
  if (int(error_line.size()) > kMaxInner) error_line.resize(kMaxInner);
  // The title needs four more columns than itself so frame shows beside it; for "Error 53: File
  // not found" (24) the choice line's 38 wins, width is 42 and left (80-42)/2+1 = 20, so the box
  // spans columns 20 to 61 and rows 9 to 15.
  int inner = std::max({int(error_line.size()), int(choice_line.size()), int(title.size()) + 4});
  int width = inner + 4;  // frame and one blank each side
  int left = (80 - width) / 2 + 1;
  int top = 9;
  const int height = 7;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      uint8_t ch = ' ';
      bool top_edge = r == 0, bottom_edge = r == height - 1;
      bool left_edge = c == 0, right_edge = c == width - 1;
      if (top_edge && left_edge) ch = 0xC9;
      else if (top_edge && right_edge) ch = 0xBB;
      else if (bottom_edge && left_edge) ch = 0xC8;
      else if (bottom_edge && right_edge) ch = 0xBC;
      else if (top_edge || bottom_edge) ch = 0xCD;
      else if (left_edge || right_edge) ch = 0xBA;
      put(screen, top + r, left + c, ch);
    }
  }
  put_text(screen, top, left + (width - int(title.size())) / 2, title);
  put_text(screen, top + 2, left + 2, error_line);
  put_text(screen, top + 4, left + 2 + (inner - int(choice_line.size())) / 2, choice_line);
  screen.cursor_visible = false;
}

ErrorChoice error_choice_for_key(const std::string& key_text) {
  // Keys of two bytes, such as a 0 byte followed by a scan code, never choose.
  if (key_text.size() != 1) return ErrorChoice::Undecided;
  switch (key_text[0]) {
    case 13: case 'c': case 'C': return ErrorChoice::Continue;
    case 27: case 'e': case 'E': return ErrorChoice::End;
    default: return ErrorChoice::Undecided;
  }
}

}  // namespace con::window
