// Draws the 80x25 text screen into a 640x400 RGB picture: 8x16 glyphs, the 16 VGA colours,
// blinking text and the cursor.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/internal.h"
#include "console/window/psf_font.h"

namespace con::window {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kPixelWidth = 80 * kCellWidth;    // 640
inline constexpr int kPixelHeight = 25 * kCellHeight;  // 400

struct Rgb {
  uint8_t r, g, b;
};
Rgb vga_colour(int index);  // 0-15

// The pixel lines (0-15, top and bottom inclusive) that a cursor with these scan lines covers,
// or nothing when it covers none. Scan lines count in the 8-line cell of the colour adapter
// that the programs were made for; each covers two of the 16 pixel lines, and lines below the
// cell are cut off.
struct PixelLines {
  int top, bottom;
};
std::optional<PixelLines> cursor_pixel_lines(int first_scan_line, int last_scan_line);

struct BlinkPhase {
  bool text_shown = true;    // blinking characters show their foreground
  bool cursor_shown = true;  // a visible cursor is drawn
};

// What a rendered frame depends on besides the cells, so the window redraws only when needed.
struct FrameInfo {
  bool has_blinking_text = false;
  bool cursor_blinks = false;  // a visible cursor is on the screen (drawn this phase or not)
};

// A block of cells, rows and columns counted from 0, last ones included.
struct CellRect {
  int first_row, last_row, first_column, last_column;
};

// Renders `screen` into `rgb` (kPixelWidth * kPixelHeight * 3 bytes, top row first): the whole
// screen, or only the cells of `only` (the rest of `rgb` keeps what it had).
FrameInfo render_screen(const ScreenSnapshot& screen, const GlyphTable& font, BlinkPhase phase,
                        std::vector<uint8_t>& rgb, std::optional<CellRect> only = std::nullopt);

// The smallest block of cells whose pixels differ between two frames, or nothing when the
// frames look the same; what changes in a blink (the cursor, blinking text) counts only when
// that frame shows it.
std::optional<CellRect> changed_cells(const ScreenSnapshot& before, BlinkPhase before_phase,
                                      const ScreenSnapshot& after, BlinkPhase after_phase);

}  // namespace con::window
