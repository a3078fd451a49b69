/*
 * Unit tests that drive ScreenModel only through locate, set_colour, print and clear, then read
 * the result back through cell, row, column and snapshot. Each test or case builds a fresh model,
 * so no state carries between them. Two helpers turn a row into trimmed text and the cursor into a
 * comparable position. The cases fix the printing rules: where text that does not fit goes, the
 * pending line end after column 80, scrolling on row 25 in the current colours, the control bytes,
 * the colour and blink encoding, and the all-or-nothing checks of locate.
 */
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace con {
namespace {

// Reads the 80 characters of a row and drops trailing blanks, so an untouched row reads as "" and
// text compares without padding; blanks at a row's end can't be told apart this way.
std::string row_text(const ScreenModel& s, int row) {
  std::string t;
  for (int c = 1; c <= 80; ++c) t += static_cast<char>(s.cell(row, c).ch);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

struct Pos {
  int row, column;
  bool operator==(const Pos&) const = default;
};
Pos pos(const ScreenModel& s) { return {s.row(), s.column()}; }

TEST(ScreenModel, StartsBlankGreyOnBlackWithTheCursorHidden) {
  ScreenModel s;
  auto snap = s.snapshot();
  EXPECT_EQ(snap.cursor_row, 1);
  EXPECT_EQ(snap.cursor_column, 1);
  EXPECT_FALSE(snap.cursor_visible);
  // ASSERT stops at the first wrong cell instead of reporting up to 2000 failures.
  for (const Cell& c : snap.cells) {
    ASSERT_EQ(c.ch, ' ');
    ASSERT_EQ(c.fg, 7);
    ASSERT_EQ(c.bg, 0);
    ASSERT_FALSE(c.blink);
  }
}

TEST(ScreenModel, PrintWithAndWithoutLineEnd) {
  ScreenModel s;
  s.print("abc", false);
  EXPECT_EQ(pos(s), (Pos{1, 4}));
  s.print("def", true);
  EXPECT_EQ(row_text(s, 1), "abcdef");
  EXPECT_EQ(pos(s), (Pos{2, 1}));
  s.print("", true);  // an empty line
  EXPECT_EQ(pos(s), (Pos{3, 1}));
}

TEST(ScreenModel, TextTooLongForTheRestOfTheRowStartsOnTheNextRow) {
  ScreenModel s;
  s.locate(1, 75, {}, {}, {});
  s.print("1234567", false);  // 7 columns left after 75? no: 6 (75-80)
  EXPECT_EQ(row_text(s, 1), "");
  EXPECT_EQ(row_text(s, 2), "1234567");
  // In column 1 a long text wraps inside itself.
  s.locate(5, 1, {}, {}, {});
  // 82 characters from column 1 fit no row whole, so they fill row 5 and the last two spill onto
  // row 6 rather than first moving to a fresh row.
  s.print(std::string(80, 'x') + "yz", false);
  EXPECT_EQ(row_text(s, 5), std::string(80, 'x'));
  EXPECT_EQ(row_text(s, 6), "yz");
  // Exactly fitting text stays on its row.
  s.locate(8, 75, {}, {}, {});
  s.print("123456", false);
  // Columns 75 to 80 are exactly six, so the text starts in place after 74 blanks.
  EXPECT_EQ(row_text(s, 8), std::string(74, ' ') + "123456");
}

TEST(ScreenModel, TextEndingInColumn80LeavesItsLineEndPending) {
  ScreenModel s;
  s.locate(25, 1, {}, {}, {});
  s.print("top", false);
  s.locate(25, 71, {}, {}, {});
  // Ten characters from column 71 fill columns 71 to 80 exactly, which leaves the line end pending
  // instead of scrolling at once.
  s.print("0123456789", false);
  // Nothing scrolled yet; the cursor reads as the next row, which on row 25 stays 25.
  EXPECT_EQ(row_text(s, 25), "top" + std::string(67, ' ') + "0123456789");
  EXPECT_EQ(pos(s), (Pos{25, 1}));
  s.print("z", false);  // now the pending line end scrolls
  // The scroll moves the whole old row 25, "top" included, up to row 24, and "z" starts the fresh
  // row 25.
  EXPECT_EQ(row_text(s, 24), "top" + std::string(67, ' ') + "0123456789");
  EXPECT_EQ(row_text(s, 25), "z");

  ScreenModel t;
  t.locate(3, 1, {}, {}, {});
  t.print(std::string(80, 'a'), false);
  EXPECT_EQ(pos(t), (Pos{4, 1}));
  // A line end after a full row is the pending one: no blank row.
  t.print("", true);
  EXPECT_EQ(pos(t), (Pos{4, 1}));
  // Locating drops the pending line end.
  t.locate(3, 1, {}, {}, {});
  t.print(std::string(80, 'b'), false);
  t.locate(10, 10, {}, {}, {});
  t.print("c", false);
  // Row 4 stays empty because locate dropped the line end pending from row 3, so "c" lands only at
  // 10,10.
  EXPECT_EQ(row_text(t, 4), "");
  EXPECT_EQ(t.cell(10, 10).ch, 'c');
}

TEST(ScreenModel, LineEndOnRow25ScrollsInTheCurrentColours) {
  ScreenModel s;
  s.print("first", true);
  s.set_colour(14, 1);
  s.locate(25, 1, {}, {}, {});
  // The line end on row 25 scrolls one row: "last" moves to row 24 and the new blank row 25 takes
  // foreground 14 on background 1, the colours set before, not the starting ones.
  s.print("last", true);
  EXPECT_EQ(row_text(s, 24), "last");
  EXPECT_EQ(row_text(s, 1), "");  // "first" went off the top
  EXPECT_EQ(pos(s), (Pos{25, 1}));
  EXPECT_EQ(s.cell(25, 1).bg, 1);
  EXPECT_EQ(s.cell(25, 1).fg, 14);
}

TEST(ScreenModel, ControlBytes) {
  // Each case names a start, the bytes printed there and the position after: tab goes from 1 to 9,
  // from 9 or 10 to 17, and from 75 past the row end to 2,1; right and left cross row ends, left
  // stops at 1,1, up stops at row 1, down never scrolls.
  struct Case {
    const char* name;
    Pos start;
    std::string text;
    Pos end;
  } cases[] = {
      {"tab from column 1", {1, 1}, "\t", {1, 9}},
      {"tab from column 9", {1, 9}, "\t", {1, 17}},
      {"tab from column 10", {1, 10}, "\t", {1, 17}},
      {"tab in the last zone", {1, 75}, "\t", {2, 1}},
      {"home", {7, 7}, "\x0B", {1, 1}},
      {"right", {3, 3}, "\x1C", {3, 4}},
      {"right from column 80", {3, 80}, "\x1C", {4, 1}},
      {"left", {3, 3}, "\x1D", {3, 2}},
      {"left from column 1", {3, 1}, "\x1D", {2, 80}},
      {"left from home", {1, 1}, "\x1D", {1, 1}},
      {"up", {3, 3}, "\x1E", {2, 3}},
      {"up from row 1", {1, 3}, "\x1E", {1, 3}},
      {"down", {3, 3}, "\x1F", {4, 3}},
      {"down from row 25 does not scroll", {25, 3}, "\x1F", {25, 3}},
  };
  // Each case first writes "keep" on row 12, away from every start row, so a move that wrote or
  // scrolled would show there.
  for (const auto& c : cases) {
    ScreenModel s;
    s.locate(12, 1, {}, {}, {});
    s.print("keep", false);
    s.locate(c.start.row, c.start.column, {}, {}, {});
    s.print(c.text, false);
    EXPECT_EQ(pos(s), c.end) << c.name;
    EXPECT_EQ(row_text(s, 12), "keep") << c.name;  // moves never write
  }
}

TEST(ScreenModel, FormFeedClearsAndBellIsCounted) {
  ScreenModel s;
  s.print("gone", true);
  s.set_colour(0, 7);
  // The literal is split after the form feed because a hex escape takes every following hex digit
  // and "b" is one; the form feed clears in the colours just set and homes the cursor, and the two
  // bells are counted, not printed.
  EXPECT_EQ(s.print("a\x0C" "b\x07\x07", false), 2);
  EXPECT_EQ(row_text(s, 1), "b");
  // A cell the form feed blanked has the background set just before it.
  EXPECT_EQ(s.cell(1, 5).bg, 7);
  EXPECT_EQ(pos(s), (Pos{1, 2}));
  // A tab writes blanks up to its stop.
  s.locate(3, 1, {}, {}, {});
  s.print("abcdefghij", false);
  s.locate(3, 2, {}, {}, {});
  s.print("\t", false);
  // The tab from column 2 writes blanks through column 8 and stops at column 9, so "i" and "j" in
  // columns 9 and 10 survive.
  EXPECT_EQ(row_text(s, 3), "a       ij");
  // Other control bytes show as characters.
  s.locate(1, 2, {}, {}, {});
  s.print("\r\n", false);
  EXPECT_EQ(s.cell(1, 2).ch, '\r');
  EXPECT_EQ(s.cell(1, 3).ch, '\n');
}

TEST(ScreenModel, ColoursAndBlink) {
  ScreenModel s;
  ASSERT_TRUE(s.set_colour(30, 9));  // 30: 14 blinking; background 9 counts as 1
  s.print("x", false);
  EXPECT_EQ(s.cell(1, 1).fg, 14);
  EXPECT_TRUE(s.cell(1, 1).blink);
  EXPECT_EQ(s.cell(1, 1).bg, 1);
  ASSERT_TRUE(s.set_colour(3, std::nullopt));  // background unchanged
  s.print("y", false);
  EXPECT_EQ(s.cell(1, 2).fg, 3);
  EXPECT_FALSE(s.cell(1, 2).blink);
  EXPECT_EQ(s.cell(1, 2).bg, 1);
  ASSERT_TRUE(s.set_colour(std::nullopt, 4));
  s.print("z", false);
  EXPECT_EQ(s.cell(1, 3).fg, 3);
  EXPECT_EQ(s.cell(1, 3).bg, 4);
  EXPECT_FALSE(s.set_colour(32, 0));
  EXPECT_FALSE(s.set_colour(-1, 0));
  EXPECT_FALSE(s.set_colour(1, -1));
  s.print("w", false);
  EXPECT_EQ(s.cell(1, 4).fg, 3);  // a refused colour changes nothing
}

TEST(ScreenModel, LocateChecksEveryValue) {
  struct Case {
    std::optional<int> row, column;
    std::optional<int> first, last;
    bool ok;
  } cases[] = {
      {1, 1, {}, {}, true},       {25, 80, {}, {}, true},   {0, 1, {}, {}, false},
      {26, 1, {}, {}, false},     {1, 0, {}, {}, false},    {1, 81, {}, {}, false},
      {{}, {}, 0, 31, true},      {{}, {}, -1, 5, false},   {{}, {}, 5, 32, false},
      {-3, {}, {}, {}, false},
  };
  // Every case starts at 5,6 with the cursor hidden and asks for the cursor on; a refused call
  // must leave both as they were, so one bad value, even a scan line alone, rejects the whole
  // call, cursor switch included.
  for (const auto& c : cases) {
    ScreenModel s;
    s.locate(5, 6, {}, {}, {});
    EXPECT_EQ(s.locate(c.row, c.column, true, c.first, c.last), c.ok);
    if (!c.ok) {
      EXPECT_EQ(pos(s), (Pos{5, 6}));
      EXPECT_FALSE(s.snapshot().cursor_visible);
    }
  }
  ScreenModel s;
  s.locate(5, 6, {}, {}, {});
  s.locate(9, std::nullopt, {}, {}, {});  // the column stays
  EXPECT_EQ(pos(s), (Pos{9, 6}));
  // A missing row keeps 9 while the column, cursor switch and scan lines are applied together.
  s.locate(std::nullopt, 2, true, 0, 15);
  auto snap = s.snapshot();
  EXPECT_EQ(pos(s), (Pos{9, 2}));
  EXPECT_TRUE(snap.cursor_visible);
  EXPECT_EQ(snap.first_scan_line, 0);
  EXPECT_EQ(snap.last_scan_line, 15);
}

TEST(ScreenModel, ClearUsesTheCurrentColoursAndHomesTheCursor) {
  ScreenModel s;
  s.print("abc", false);
  // 20 is 16 plus 4, so the foreground is 4 with blink, as 30 gave 14 with blink above.
  s.set_colour(20, 2);  // blinking red on green
  s.clear();
  EXPECT_EQ(pos(s), (Pos{1, 1}));
  EXPECT_EQ(s.cell(1, 1).ch, ' ');
  EXPECT_EQ(s.cell(13, 40).bg, 2);
  // The cleared cells take foreground 4 and background 2 but not the blink.
  EXPECT_EQ(s.cell(13, 40).fg, 4);
  EXPECT_FALSE(s.cell(13, 40).blink);
}

}  // namespace
}  // namespace con
