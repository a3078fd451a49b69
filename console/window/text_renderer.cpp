/*
 * Turns a snapshot of the 80x25 text screen into an RGB pixel buffer using a GlyphTable and the
 * 16-colour VGA palette, and works out which cells need redrawing between two snapshots.
 * render_screen draws all cells or just a rectangle, then the cursor on top; changed_cells gives
 * the bounding rectangle to pass back as that rectangle. Both use the blink phase: blinking text
 * hides its glyph when text_shown is false, and the cursor is drawn only when cursor_shown is
 * true.
 */
#include "console/window/text_renderer.h"

#include <algorithm>

namespace con::window {

Rgb vga_colour(int index) {
  static constexpr Rgb kPalette[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
  // Masking with 15 keeps any index inside the table.
  return kPalette[index & 15];
}

std::optional<PixelLines> cursor_pixel_lines(int first_scan_line, int last_scan_line) {
  int first = std::clamp(first_scan_line, 0, 31);
  int last = std::clamp(last_scan_line, 0, 31);
  if (first > last) return std::nullopt;
  int top = first * 2;
  int bottom = std::min(last * 2 + 1, kCellHeight - 1);
  if (top > bottom) return std::nullopt;
  return PixelLines{top, bottom};
}

namespace {

void fill_cursor(const ScreenSnapshot& screen, PixelLines lines, std::vector<uint8_t>& rgb) {
  // The cursor takes the foreground colour of the cell it stands on.
  int row = screen.cursor_row - 1, col = screen.cursor_column - 1;
  // Only called once cursor_on_screen has checked the 1-based row and column, so the index stays
  // inside the 2000 cells.
  Rgb c = vga_colour(screen.cells[row * 80 + col].fg);
  for (int y = lines.top; y <= lines.bottom; ++y) {
    // The buffer is row-major, kPixelWidth pixels a line and three bytes a pixel; this points at
    // the cell's left edge on pixel line y.
    uint8_t* p = &rgb[((size_t(row) * kCellHeight + y) * kPixelWidth + col * kCellWidth) * 3];
    for (int x = 0; x < kCellWidth; ++x, p += 3) {
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
}

// The cursor's pixel lines when it shows on the screen at all (in either blink phase).
std::optional<PixelLines> cursor_on_screen(const ScreenSnapshot& screen) {
  if (!screen.cursor_visible || screen.cursor_row < 1 || screen.cursor_row > 25 ||
      screen.cursor_column < 1 || screen.cursor_column > 80)
    return std::nullopt;
  return cursor_pixel_lines(screen.first_scan_line, screen.last_scan_line);
}

}  // namespace

FrameInfo render_screen(const ScreenSnapshot& screen, const GlyphTable& font, BlinkPhase phase,
                        std::vector<uint8_t>& rgb, std::optional<CellRect> only) {
  rgb.resize(size_t(kPixelWidth) * kPixelHeight * 3);
  // Bounds are 0-based and inclusive; the default is the whole screen.
  CellRect area = only.value_or(CellRect{0, 24, 0, 79});
  FrameInfo info;
  // Scans every cell, not only the redrawn area, so the flag tells the caller about the whole
  // screen.
  for (const Cell& cell : screen.cells)
    if (cell.blink) info.has_blinking_text = true;
  for (int row = area.first_row; row <= area.last_row; ++row) {
    for (int col = area.first_column; col <= area.last_column; ++col) {
      const Cell& cell = screen.cells[row * 80 + col];
      // Only the low three bits of the background are used, so backgrounds 8 to 15 show as 0 to 7.
      Rgb fg = vga_colour(cell.fg), bg = vga_colour(cell.bg & 7);
      bool show_glyph = !cell.blink || phase.text_shown;
      const uint8_t* glyph = &font[size_t(cell.ch) * kCellHeight];
      for (int y = 0; y < kCellHeight; ++y) {
        uint8_t bits = show_glyph ? glyph[y] : 0;
        uint8_t* p = &rgb[((size_t(row) * kCellHeight + y) * kPixelWidth + col * kCellWidth) * 3];
        for (int x = 0; x < kCellWidth; ++x, p += 3) {
          // Bit 7 is the leftmost pixel, matching the glyph table's layout.
          const Rgb& c = (bits & (0x80 >> x)) ? fg : bg;
          p[0] = c.r;
          p[1] = c.g;
          p[2] = c.b;
        }
      }
    }
  }
  if (auto lines = cursor_on_screen(screen)) {
    // Set whenever the cursor is on screen, even when this phase or area leaves it undrawn, so the
    // caller keeps toggling the phase.
    info.cursor_blinks = true;
    int row = screen.cursor_row - 1, col = screen.cursor_column - 1;
    bool inside = row >= area.first_row && row <= area.last_row && col >= area.first_column &&
                  col <= area.last_column;
    // Drawn after the cells so it overlays the glyph; a cursor outside a partial area is left
    // alone.
    if (phase.cursor_shown && inside) fill_cursor(screen, *lines, rgb);
  }
  return info;
}

std::optional<CellRect> changed_cells(const ScreenSnapshot& before, BlinkPhase before_phase,
                                      const ScreenSnapshot& after, BlinkPhase after_phase) {
  std::optional<CellRect> rect;
  // Grows one bounding rectangle: changes at (2,5) and (10,70) give rows 2 to 10 and columns 5 to
  // 70, unchanged cells in between included.
  auto add = [&rect](int row, int col) {
    if (!rect) {
      rect = CellRect{row, row, col, col};
      return;
    }
    rect->first_row = std::min(rect->first_row, row);
    rect->last_row = std::max(rect->last_row, row);
    rect->first_column = std::min(rect->first_column, col);
    rect->last_column = std::max(rect->last_column, col);
  };
  for (int i = 0; i < 25 * 80; ++i) {
    const Cell& a = before.cells[i];
    const Cell& b = after.cells[i];
    bool a_shows_glyph = !a.blink || before_phase.text_shown;
    bool b_shows_glyph = !b.blink || after_phase.text_shown;
    // A blink flag that changes while the glyph shows in both phases does not count; nothing
    // changed gives an empty result.
    if (a.ch != b.ch || a.fg != b.fg || a.bg != b.bg || a_shows_glyph != b_shows_glyph)
      add(i / 80, i % 80);
  }
  // Redraw the cursor's old and new cell whenever the cursor's look may differ; the cell under
  // it is redrawn with it, so its colour is always right.
  auto a_lines = cursor_on_screen(before), b_lines = cursor_on_screen(after);
  bool a_drawn = a_lines && before_phase.cursor_shown;
  bool b_drawn = b_lines && after_phase.cursor_shown;
  // Cursors count as equal when neither is drawn, or both are drawn at the same cell with the same
  // pixel lines.
  bool same_cursor = a_drawn == b_drawn &&
                     (!a_drawn || (before.cursor_row == after.cursor_row &&
                                   before.cursor_column == after.cursor_column &&
                                   a_lines->top == b_lines->top &&
                                   a_lines->bottom == b_lines->bottom));
  if (!same_cursor) {
    if (a_drawn) add(before.cursor_row - 1, before.cursor_column - 1);
    if (b_drawn) add(after.cursor_row - 1, after.cursor_column - 1);
  }
  return rect;
}

}  // namespace con::window
