/*
 * Tests the text renderer with a made-up font: which glyph bits take the foreground, how blinking
 * hides text and the cursor, how cursor scan lines map to pixel lines, that a partial render
 * leaves other cells alone, and that changed_cells with a partial render rebuilds the full frame
 * exactly. The helpers build the font, read one pixel out of the RGB buffer and make a screen of
 * spaces with attribute 7 on background 0 and no cursor.
 */
#include "console/window/text_renderer.h"

#include <gtest/gtest.h>

namespace con::window {
namespace {

// A font whose glyph n has row y = n (a visible bit pattern per character), except glyph 219,
// the full block.
GlyphTable test_font() {
  GlyphTable font{};
  // Row y of glyph n is the byte n, so a cell's pixels follow from its character code; glyph 219
  // is all ones, so every one of its pixels takes the foreground.
  for (int ch = 0; ch < 256; ++ch)
    for (int y = 0; y < 16; ++y) font[ch * 16 + y] = uint8_t(ch == 219 ? 0xFF : ch);
  return font;
}

Rgb pixel(const std::vector<uint8_t>& rgb, int x, int y) {
  // Three bytes a pixel, rows of 640 pixels: pixel (3, 1) starts at byte (640 + 3) * 3 = 1929.
  const uint8_t* p = &rgb[(size_t(y) * kPixelWidth + x) * 3];
  return {p[0], p[1], p[2]};
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

ScreenSnapshot blank_screen() {
  ScreenSnapshot s;
  for (Cell& c : s.cells) c = Cell{' ', 7, false, 0};
  s.cursor_visible = false;
  return s;
}

TEST(TextRenderer, GlyphBitsTakeForegroundAndTheRestBackground) {
  ScreenSnapshot s = blank_screen();
  // Row 3, column 5: character 0xA5 = 1010 0101, yellow on blue.
  s.cells[2 * 80 + 4] = Cell{0xA5, 14, false, 1};
  std::vector<uint8_t> rgb;
  render_screen(s, test_font(), {}, rgb);
  // Rendering into an empty vector sizes it to the whole picture, 640 * 400 * 3 = 768000 bytes.
  ASSERT_EQ(rgb.size(), size_t(640 * 400 * 3));
  const int x0 = 4 * 8, y0 = 2 * 16;
  const bool bits[8] = {1, 0, 1, 0, 0, 1, 0, 1};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_TRUE(same(pixel(rgb, x0 + x, y0 + y), vga_colour(bits[x] ? 14 : 1)))
          << "pixel " << x << "," << y;
  // The cells around keep their own colours.
  EXPECT_TRUE(same(pixel(rgb, x0 - 1, y0), vga_colour(0)));
  EXPECT_TRUE(same(pixel(rgb, x0 + 8, y0 + 15), vga_colour(0)));
}

TEST(TextRenderer, BlinkingTextHidesItsForegroundInTheOffPhase) {
  ScreenSnapshot s = blank_screen();
  s.cells[0] = Cell{219, 12, true, 2};
  s.cells[1] = Cell{219, 12, false, 2};
  std::vector<uint8_t> rgb;
  FrameInfo on = render_screen(s, test_font(), {true, true}, rgb);
  EXPECT_TRUE(on.has_blinking_text);
  EXPECT_TRUE(same(pixel(rgb, 3, 3), vga_colour(12)));
  render_screen(s, test_font(), {false, true}, rgb);
  EXPECT_TRUE(same(pixel(rgb, 3, 3), vga_colour(2)));
  EXPECT_TRUE(same(pixel(rgb, 8 + 3, 3), vga_colour(12)));  // the steady cell stays
}

TEST(TextRenderer, CursorShapeCoversItsScanLines) {
  struct Case {
    int first, last;
    bool shown;
    int top, bottom;
  } cases[] = {
      {6, 8, true, 12, 15},   // insert shape of the answer editor: a low bar
      {7, 8, true, 14, 15},
      {5, 8, true, 10, 15},
      {1, 8, true, 2, 15},
      {0, 7, true, 0, 15},    // the whole cell
      {0, 31, true, 0, 15},
      {9, 12, false, 0, 0},   // entirely below the cell
      {8, 3, false, 0, 0},    // first after last: no cursor
  };
  for (const auto& c : cases) {
    auto lines = cursor_pixel_lines(c.first, c.last);
    ASSERT_EQ(lines.has_value(), c.shown) << c.first << "-" << c.last;
    if (lines) {
      EXPECT_EQ(lines->top, c.top) << c.first << "-" << c.last;
      EXPECT_EQ(lines->bottom, c.bottom) << c.first << "-" << c.last;
    }
  }
}

TEST(TextRenderer, CursorIsDrawnInTheCellForegroundOnlyWhenVisibleAndInPhase) {
  ScreenSnapshot s = blank_screen();
  s.cells[24 * 80 + 79] = Cell{' ', 10, false, 1};
  // Row 25, column 80 counts from 1 here and is the last cell, cells[24 * 80 + 79].
  s.cursor_row = 25;
  s.cursor_column = 80;
  s.first_scan_line = 6;
  s.last_scan_line = 8;
  const int x = 79 * 8, low = 24 * 16 + 13, high = 24 * 16 + 5;
  std::vector<uint8_t> rgb;

  FrameInfo info = render_screen(s, test_font(), {true, true}, rgb);
  EXPECT_FALSE(info.cursor_blinks);
  EXPECT_TRUE(same(pixel(rgb, x, low), vga_colour(1)));

  s.cursor_visible = true;
  info = render_screen(s, test_font(), {true, true}, rgb);
  EXPECT_TRUE(info.cursor_blinks);
  EXPECT_TRUE(same(pixel(rgb, x, low), vga_colour(10)));
  EXPECT_TRUE(same(pixel(rgb, x, high), vga_colour(1)));

  // Cursor phase off: the cursor is not drawn, yet cursor_blinks stays true because a visible
  // cursor is still on the screen.
  info = render_screen(s, test_font(), {true, false}, rgb);
  EXPECT_TRUE(info.cursor_blinks);
  EXPECT_TRUE(same(pixel(rgb, x, low), vga_colour(1)));
}

TEST(TextRenderer, PartialRenderTouchesOnlyItsCells) {
  ScreenSnapshot s = blank_screen();
  for (Cell& c : s.cells) c = Cell{219, 4, false, 0};
  // Every byte starts at 0x11, so any pixel the render leaves alone is easy to tell apart.
  std::vector<uint8_t> rgb(size_t(kPixelWidth) * kPixelHeight * 3, 0x11);
  render_screen(s, test_font(), {}, rgb, CellRect{2, 3, 10, 12});
  EXPECT_TRUE(same(pixel(rgb, 10 * 8, 2 * 16), vga_colour(4)));
  EXPECT_TRUE(same(pixel(rgb, 12 * 8 + 7, 3 * 16 + 15), vga_colour(4)));
  EXPECT_TRUE(same(pixel(rgb, 10 * 8 - 1, 2 * 16), {0x11, 0x11, 0x11}));
  EXPECT_TRUE(same(pixel(rgb, 13 * 8, 3 * 16), {0x11, 0x11, 0x11}));
  EXPECT_TRUE(same(pixel(rgb, 10 * 8, 4 * 16), {0x11, 0x11, 0x11}));
}

// Rendering only the changed cells onto the previous frame must give exactly the full frame.
TEST(TextRenderer, ChangedCellsCoverEveryDifference) {
  ScreenSnapshot base = blank_screen();
  base.cells[5 * 80 + 5] = Cell{'A', 7, true, 0};
  base.cursor_visible = true;
  base.cursor_row = 10;
  base.cursor_column = 20;
  base.first_scan_line = 6;
  base.last_scan_line = 8;

  // Each case edits a copy of base and may change the phases; {} means both phases shown. In the
  // last case the cursor phase is off before and after, so moving the cursor changes no pixel and
  // no block is expected.
  struct Case {
    const char* what;
    void (*change)(ScreenSnapshot&);
    BlinkPhase before, after;
    bool expect_change;
  } cases[] = {
      {"nothing", [](ScreenSnapshot&) {}, {true, true}, {true, true}, false},
      {"a character", [](ScreenSnapshot& s) { s.cells[24 * 80 + 79].ch = 'z'; }, {}, {}, true},
      {"a colour", [](ScreenSnapshot& s) { s.cells[0].bg = 3; }, {}, {}, true},
      {"cursor moves", [](ScreenSnapshot& s) { s.cursor_column = 60; }, {}, {}, true},
      {"cursor hidden", [](ScreenSnapshot& s) { s.cursor_visible = false; }, {}, {}, true},
      {"cursor shape", [](ScreenSnapshot& s) { s.first_scan_line = 1; }, {}, {}, true},
      {"cursor blinks off", [](ScreenSnapshot&) {}, {true, true}, {true, false}, true},
      {"text blinks off", [](ScreenSnapshot&) {}, {true, true}, {false, true}, true},
      {"hidden cursor moves", [](ScreenSnapshot& s) { s.cursor_column = 3; }, {true, false},
       {true, false}, false},
  };
  const GlyphTable font = test_font();
  for (const auto& c : cases) {
    ScreenSnapshot after = base;
    c.change(after);
    std::vector<uint8_t> partial, full;
    // partial starts as base's full frame and then gets only the changed block from after; it must
    // match a full render of after byte for byte.
    render_screen(base, font, c.before, partial);
    auto rect = changed_cells(base, c.before, after, c.after);
    EXPECT_EQ(rect.has_value(), c.expect_change) << c.what;
    if (rect) render_screen(after, font, c.after, partial, rect);
    render_screen(after, font, c.after, full);
    EXPECT_TRUE(partial == full) << c.what;
  }
}

}  // namespace
}  // namespace con::window
