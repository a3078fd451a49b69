/*
 * Checks MENSAJE, BORRAR and CenteredMessage on the fake console by reading back screen rows, cell
 * colours, the cursor and the errors the console records. Rows and texts sit in local variables
 * because the functions take Refs and may write a corrected row or a cut text back, and the tests
 * check those write-backs.
 */
#include <string>

#include <gtest/gtest.h>

#include "console/runtime.h"
#include "toolkit/testing/fake_console.h"
#include "toolkit/toolkit.h"

namespace {

using toolkit_testing::CellAt;
using toolkit_testing::RowText;
using toolkit_testing::TextAt;

class MessagesTest : public toolkit_testing::ConsoleTest {};

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST_F(MessagesTest, OneLineBoxAtRowOneMovesDownAndWritesTheRowBack) {
  std::string text = "Hello";
  int16_t row = 1;
  con::screen_locate(10, 5);
  MENSAJE(text, row, int16_t{1}, int16_t{1});
  // Row 1 would put the top border on row 0, so the row moves to 2.
  EXPECT_EQ(row, 2);
  // Length 5: column 39 - 2 = 37, nine columns wide.
  EXPECT_EQ(RowText(1), Blanks(36) + "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF" + Blanks(35));
  EXPECT_EQ(RowText(2), Blanks(36) + "\xB3 Hello \xB3" + Blanks(35));
  EXPECT_EQ(RowText(3), Blanks(36) + "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9" + Blanks(35));
  EXPECT_EQ(con::cursor_row(), 10);
  EXPECT_EQ(con::cursor_column(), 5);
}

TEST_F(MessagesTest, BoxAtRow25MovesUpAndDoesNotScroll) {
  con::screen_locate(1, 1);
  con::screen_print("top line", false);
  std::string text(76, 'x');
  int16_t row = 25;
  MENSAJE(text, row, int16_t{1}, int16_t{1});
  // 25 + 1 exceeds 25, so the row becomes 25 - 1 = 24; the 76-character text starts at column 39 -
  // 38 = 1 and fills all 80 columns.
  EXPECT_EQ(row, 24);
  // Row 1 still holds its text, so nothing scrolled.
  EXPECT_EQ(TextAt(1, 1, 8), "top line");
  EXPECT_EQ(RowText(23), "\xDA" + std::string(78, '\xC4') + "\xBF");
  EXPECT_EQ(RowText(24), "\xB3 " + text + " \xB3");
  EXPECT_EQ(RowText(25), "\xC0" + std::string(78, '\xC4') + "\xD9");
}

TEST_F(MessagesTest, EmptyTextDrawsAFourColumnBox) {
  int16_t row = 10;
  MENSAJE(std::string(), row, int16_t{1}, int16_t{1});
  // Length 0 puts the box at column 39 with two inner columns; the blanks at columns 38 and 43
  // show that nothing spills.
  EXPECT_EQ(TextAt(9, 38, 6), " \xDA\xC4\xC4\xBF ");
  EXPECT_EQ(TextAt(10, 38, 6), " \xB3  \xB3 ");
  EXPECT_EQ(TextAt(11, 38, 6), " \xC0\xC4\xC4\xD9 ");
}

TEST_F(MessagesTest, LongTextIsCutTo76AndTheCallerSeesTheCut) {
  std::string text(70, 'a');
  text += "bcdefghijk";  // 80 characters
  int16_t row = 5;
  MENSAJE(text, row, int16_t{1}, int16_t{1});
  EXPECT_EQ(text, std::string(70, 'a') + "bcdefg");
  EXPECT_EQ(RowText(5), "\xB3 " + text + " \xB3");
}

TEST_F(MessagesTest, MultiLineBoxDrawnLineByLine) {
  int16_t row = 24;  // corrected so the three lines and both borders fit: 25 - 3 = 22
  for (int16_t i = 1; i <= 3; ++i) {
    std::string text = "line" + std::to_string(i);
    // Each call draws one line; the borders come only with index 1 and index 3.
    MENSAJE(text, row, i, int16_t{3});
  }
  EXPECT_EQ(row, 22);
  EXPECT_EQ(TextAt(21, 37, 9), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(TextAt(22, 37, 9), "\xB3 line1 \xB3");
  EXPECT_EQ(TextAt(23, 37, 9), "\xB3 line2 \xB3");
  EXPECT_EQ(TextAt(24, 37, 9), "\xB3 line3 \xB3");
  EXPECT_EQ(TextAt(25, 37, 9), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
}

TEST_F(MessagesTest, BoxDrawsInTheCurrentColours) {
  con::screen_color(14, 1);
  int16_t row = 5;
  MENSAJE(std::string("x"), row, int16_t{1}, int16_t{1});
  for (int r = 4; r <= 6; ++r) {
    const con::Cell cell = CellAt(r, 39);
    EXPECT_EQ(cell.fg, 14);
    EXPECT_EQ(cell.bg, 1);
  }
  // Column 30 lies outside the box and keeps background 0.
  EXPECT_EQ(CellAt(5, 30).bg, 0);
}

TEST_F(MessagesTest, TooManyLinesIsRefusedByTheScreen) {
  int16_t row = 5;
  MENSAJE(std::string("x"), row, int16_t{1}, int16_t{24});
  // 5 + 24 exceeds 25, so the row becomes 25 - 24 = 1 and the top border lands on row 0, which the
  // screen refuses with error 5.
  EXPECT_EQ(row, 1);
  ASSERT_FALSE(console.errors.empty());
  EXPECT_EQ(console.errors.front(), 5);
}

TEST_F(MessagesTest, ClearingRowsStopsAtRow25AndLeavesTheCursorOnTheFirstRow) {
  for (int r = 20; r <= 25; ++r) {
    con::screen_locate(r, 1);
    con::screen_print(std::string(80, '#'), false);
  }
  con::screen_color(0, 7);
  int16_t row = 23;
  // Rows 23 to 27 are asked for; 26 and 27 lie past the screen and are skipped.
  BORRAR(row, int16_t{5});
  EXPECT_EQ(RowText(22), std::string(80, '#'));
  for (int r = 23; r <= 25; ++r) {
    EXPECT_EQ(RowText(r), Blanks(80)) << "row " << r;
    // Blanked rows take the current background, 7.
    EXPECT_EQ(CellAt(r, 80).bg, 7);
  }
  EXPECT_EQ(RowText(1), Blanks(80));  // nothing scrolled
  EXPECT_EQ(con::cursor_row(), 23);
  EXPECT_EQ(con::cursor_column(), 1);
  EXPECT_TRUE(console.errors.empty());
}

TEST_F(MessagesTest, ClearingRowZeroIsRefused) {
  // Row 0 is passed on unchecked, so the console records error 5.
  BORRAR(int16_t{0}, int16_t{1});
  ASSERT_FALSE(console.errors.empty());
  EXPECT_EQ(console.errors.front(), 5);
}

TEST_F(MessagesTest, CenteredMessageOnTheCursorRowWritesTheRowBack) {
  con::screen_locate(7, 3);
  std::string text = "abcd";
  int16_t row = 0;
  CenteredMessage(text, row);
  // Row 0 takes the cursor's row, 7, and writes it back.
  EXPECT_EQ(row, 7);
  EXPECT_EQ(TextAt(7, 37, 6), " abcd ");  // column 39 - 2
  EXPECT_EQ(con::cursor_row(), 7);
  EXPECT_EQ(con::cursor_column(), 3);
}

TEST_F(MessagesTest, CenteredMessageIsNotCut) {
  std::string text(77, 'z');
  int16_t row = 3;
  CenteredMessage(text, row);
  // 77 characters start at column 39 - 38 = 1; with its padding the text ends at column 79.
  EXPECT_EQ(TextAt(3, 1, 79), " " + std::string(77, 'z') + " ");
  EXPECT_TRUE(console.errors.empty());

  std::string longer(78, 'z');
  // 78 characters would start at column 39 - 39 = 0, which the screen refuses.
  CenteredMessage(longer, row);
  ASSERT_FALSE(console.errors.empty());
  EXPECT_EQ(console.errors.front(), 5);
}

}  // namespace
