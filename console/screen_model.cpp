/*
 * Keeps an 80 by 25 grid of cells together with the cursor, the current colours, the cursor shape
 * and a pending-line-end flag. print handles the control bytes itself and passes every other byte
 * to put, which writes a cell and advances the cursor. At column 80, put defers the line end in
 * pending_ until something more is written. row() and column() report where the next character
 * will go, resolving that flag. The runtime calls every method under its screen mutex, and
 * snapshot copies the grid for the display.
 */
#include "console/screen_model.h"

#include <algorithm>

namespace con {

// clear fills every cell with blanks in the colours fg_ and bg_ already hold at construction.
ScreenModel::ScreenModel() { clear(); }

Cell ScreenModel::blank() const {
  Cell c;
  c.ch = ' ';
  c.fg = fg_;
  c.blink = false;
  c.bg = bg_;
  return c;
}

void ScreenModel::clear() {
  cells_.fill(blank());
  row_ = 1;
  column_ = 1;
  pending_ = false;
}

bool ScreenModel::set_colour(std::optional<int> foreground, std::optional<int> background) {
  if (foreground && (*foreground < 0 || *foreground > 31)) return false;
  if (background && *background < 0) return false;
  if (foreground) {
    // For example, foreground 20 gives colour 4, blinking. Background 12 gives 12 % 8 = 4.
    fg_ = static_cast<uint8_t>(*foreground & 15);
    blink_ = *foreground >= 16;
  }
  if (background) bg_ = static_cast<uint8_t>(*background % 8);
  return true;
}

bool ScreenModel::locate(std::optional<int> row, std::optional<int> column,
                         std::optional<bool> cursor_on, std::optional<int> first_scan_line,
                         std::optional<int> last_scan_line) {
  // Every argument is checked before any member changes, so a rejected call has no effect.
  if (row && (*row < 1 || *row > 25)) return false;
  if (column && (*column < 1 || *column > 80)) return false;
  if (first_scan_line && (*first_scan_line < 0 || *first_scan_line > 31)) return false;
  if (last_scan_line && (*last_scan_line < 0 || *last_scan_line > 31)) return false;
  if (row || column) {
    // A position given in part keeps the other coordinate where the next character would go.
    int r = this->row(), c = this->column();
    row_ = row.value_or(r);
    column_ = column.value_or(c);
    pending_ = false;
  }
  if (cursor_on) cursor_on_ = *cursor_on;
  if (first_scan_line) first_scan_ = *first_scan_line;
  if (last_scan_line) last_scan_ = *last_scan_line;
  return true;
}

void ScreenModel::scroll_up() {
  // Rows 2 to 25 move up by one row, and row 25 is refilled with blanks in the current colours.
  std::move(cells_.begin() + 80, cells_.end(), cells_.begin());
  std::fill(cells_.end() - 80, cells_.end(), blank());
}

void ScreenModel::new_line() {
  pending_ = false;
  column_ = 1;
  if (row_ < 25) {
    ++row_;
  } else {
    scroll_up();
  }
}

void ScreenModel::settle_pending() {
  // Called by put before each write, so a line end deferred at column 80 scrolls or advances only
  // when a character follows.
  if (pending_) new_line();
}

void ScreenModel::put(uint8_t ch) {
  settle_pending();
  Cell& c = cells_[(row_ - 1) * 80 + (column_ - 1)];
  c.ch = ch;
  c.fg = fg_;
  c.blink = blink_;
  c.bg = bg_;
  if (column_ < 80) {
    ++column_;
  } else {
    pending_ = true;  // the line end happens only when something more is printed
  }
}

int ScreenModel::print(std::string_view text, bool line_end) {
  int bells = 0;
  // A text that does not fit in the rest of the row starts on the next one.
  int left = pending_ ? 0 : 80 - column_ + 1;
  if (!text.empty() && static_cast<int>(text.size()) > left && (pending_ || column_ != 1)) {
    new_line();
  }
  for (char byte : text) {
    auto b = static_cast<uint8_t>(byte);
    switch (b) {
      case 7:
        ++bells;
        break;
      case 9:  // blanks up to the next tab stop (columns 9, 17, ..., 73)
        // From column 1, a tab puts 8 blanks and reaches column 9. From column 80 it puts one
        // blank and stops, because the line end is now pending.
        do {
          put(' ');
        } while (!pending_ && (column_ - 1) % 8 != 0);
        break;
      case 11:
        // Homes the cursor without clearing the screen and drops any pending line end.
        row_ = 1;
        column_ = 1;
        pending_ = false;
        break;
      case 12:
        clear();
        break;
      case 28: {  // right; from column 80 to the start of the next row
        // The resolved position is used, so moving right from a pending line end at row 10 lands
        // on row 11, column 2. At row 25, column 80 the cursor stays where it is.
        int r = row(), c = column();
        pending_ = false;
        if (c < 80) {
          row_ = r;
          column_ = c + 1;
        } else if (r < 25) {
          row_ = r + 1;
          column_ = 1;
        }
        break;
      }
      case 29: {  // left; from column 1 to the end of the row above
        // row_ and column_ are first set to the resolved position. At row 1, column 1 the cursor
        // stays where it is.
        int r = row(), c = column();
        pending_ = false;
        row_ = r;
        column_ = c;
        if (c > 1) {
          column_ = c - 1;
        } else if (r > 1) {
          row_ = r - 1;
          column_ = 80;
        }
        break;
      }
      case 30:
      case 31: {  // up, down; never scrolls
        int r = row(), c = column();
        pending_ = false;
        // Clamped to rows 1 to 25, so moving up or down never scrolls.
        row_ = b == 30 ? std::max(1, r - 1) : std::min(25, r + 1);
        column_ = c;
        break;
      }
      default:
        put(b);
        break;
    }
  }
  if (line_end) new_line();
  return bells;
}

int ScreenModel::row() const {
  // At row 25, a pending line end means a scroll, so the next character still goes on row 25.
  if (pending_) return std::min(25, row_ + 1);
  return row_;
}

int ScreenModel::column() const { return pending_ ? 1 : column_; }

ScreenSnapshot ScreenModel::snapshot() const {
  ScreenSnapshot s;
  s.cells = cells_;
  s.cursor_row = row();
  s.cursor_column = column();
  s.cursor_visible = cursor_on_;
  s.first_scan_line = first_scan_;
  s.last_scan_line = last_scan_;
  return s;
}

}  // namespace con
