// The 80x25 text screen: cells with colours, the cursor with its shape, and the printing rules
// of a PC text console (wrapping, the pending line end at column 80, scrolling on row 25, the
// control bytes that move the cursor). Not thread-safe; the runtime guards it.
#pragma once

#include <optional>
#include <string_view>

#include "console/internal.h"

namespace con {

class ScreenModel {
 public:
  ScreenModel();

  void clear();
  // Returns false (nothing changed) for a foreground outside 0-31 or a negative background.
  bool set_colour(std::optional<int> foreground, std::optional<int> background);
  // Returns false (nothing changed) for a row outside 1-25, a column outside 1-80 or a scan line
  // outside 0-31.
  bool locate(std::optional<int> row, std::optional<int> column, std::optional<bool> cursor_on,
              std::optional<int> first_scan_line, std::optional<int> last_scan_line);
  // Returns the number of bell bytes (7) met; the caller pauses for them.
  int print(std::string_view text, bool line_end);

  // Where the next character goes: with a line end pending, the next row (25 stays 25), column 1.
  int row() const;
  int column() const;
  ScreenSnapshot snapshot() const;
  const Cell& cell(int row, int column) const { return cells_[(row - 1) * 80 + (column - 1)]; }

 private:
  void put(uint8_t ch);
  void new_line();  // to column 1 of the next row, scrolling on row 25
  void settle_pending();
  void scroll_up();
  Cell blank() const;

  std::array<Cell, 25 * 80> cells_;
  int row_ = 1;
  int column_ = 1;
  bool pending_ = false;  // the last character went into column 80
  uint8_t fg_ = 7;
  bool blink_ = false;
  uint8_t bg_ = 0;
  bool cursor_on_ = false;
  int first_scan_ = 13;
  int last_scan_ = 14;
};

}  // namespace con
