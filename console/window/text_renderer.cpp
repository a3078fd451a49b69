#include "console/window/text_renderer.h"

#include <algorithm>

namespace con::window {

Rgb vga_colour(int index) {
  static constexpr Rgb kPalette[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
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

FrameInfo render_screen(const ScreenSnapshot& screen, const GlyphTable& font, BlinkPhase phase,
                        std::vector<uint8_t>& rgb) {
  rgb.resize(size_t(kPixelWidth) * kPixelHeight * 3);
  FrameInfo info;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const Cell& cell = screen.cells[row * 80 + col];
      if (cell.blink) info.has_blinking_text = true;
      Rgb fg = vga_colour(cell.fg), bg = vga_colour(cell.bg & 7);
      bool show_glyph = !cell.blink || phase.text_shown;
      const uint8_t* glyph = &font[size_t(cell.ch) * kCellHeight];
      for (int y = 0; y < kCellHeight; ++y) {
        uint8_t bits = show_glyph ? glyph[y] : 0;
        uint8_t* p = &rgb[((size_t(row) * kCellHeight + y) * kPixelWidth + col * kCellWidth) * 3];
        for (int x = 0; x < kCellWidth; ++x, p += 3) {
          const Rgb& c = (bits & (0x80 >> x)) ? fg : bg;
          p[0] = c.r;
          p[1] = c.g;
          p[2] = c.b;
        }
      }
    }
  }
  if (screen.cursor_visible && screen.cursor_row >= 1 && screen.cursor_row <= 25 &&
      screen.cursor_column >= 1 && screen.cursor_column <= 80) {
    auto lines = cursor_pixel_lines(screen.first_scan_line, screen.last_scan_line);
    info.cursor_blinks = lines.has_value();
    if (lines && phase.cursor_shown) {
      // The cursor takes the foreground colour of the cell it stands on.
      int row = screen.cursor_row - 1, col = screen.cursor_column - 1;
      Rgb c = vga_colour(screen.cells[row * 80 + col].fg);
      for (int y = lines->top; y <= lines->bottom; ++y) {
        uint8_t* p = &rgb[((size_t(row) * kCellHeight + y) * kPixelWidth + col * kCellWidth) * 3];
        for (int x = 0; x < kCellWidth; ++x, p += 3) {
          p[0] = c.r;
          p[1] = c.g;
          p[2] = c.b;
        }
      }
    }
  }
  return info;
}

}  // namespace con::window
