/*
 * Checks that the error box writes its three texts, hides the cursor and leaves cells outside it
 * as they were, that a long message still fits inside the screen, and which key texts answer the
 * dialog.
 */
#include "console/window/error_box.h"

#include <gtest/gtest.h>

namespace con::window {
namespace {

std::string row_text(const ScreenSnapshot& s, int row) {
  std::string text;
  for (int c = 0; c < 80; ++c) text += char(s.cells[(row - 1) * 80 + c].ch);
  return text;
}

TEST(ErrorBox, ShowsNumberMessageAndChoicesAndLeavesTheRestAlone) {
  ScreenSnapshot s;
  // Every cell starts with unusual attributes (blink, colours 3 on 5), so the untouched first and
  // last rows and the first cell's attributes show the box drew only over its own area.
  for (Cell& c : s.cells) c = Cell{'x', 3, true, 5};
  s.cursor_visible = true;
  draw_error_box(s, 53, "File not found");
  std::string all;
  for (int r = 1; r <= 25; ++r) all += row_text(s, r) + "\n";
  EXPECT_NE(all.find("Error 53: File not found"), std::string::npos) << all;
  EXPECT_NE(all.find("Enter or C: Continue"), std::string::npos) << all;
  EXPECT_NE(all.find("Esc or E: End"), std::string::npos) << all;
  EXPECT_FALSE(s.cursor_visible);
  EXPECT_EQ(row_text(s, 1), std::string(80, 'x'));
  EXPECT_EQ(row_text(s, 25), std::string(80, 'x'));
  EXPECT_EQ(s.cells[0].fg, 3);
  EXPECT_TRUE(s.cells[0].blink);
}

TEST(ErrorBox, ALongMessageStaysInsideTheScreen) {
  ScreenSnapshot s;
  for (Cell& c : s.cells) c = Cell{'.', 7, false, 0};
  // 300 characters exceed the 74 the box allows, so the widest box is drawn; it must still leave
  // columns 1 and 80.
  draw_error_box(s, 62, std::string(300, 'm'));
  for (int r = 1; r <= 25; ++r) {
    std::string text = row_text(s, r);
    // The frame never reaches the outer columns, so nothing was cut by the screen's edge.
    EXPECT_EQ(text[0], '.') << r;
    EXPECT_EQ(text[79], '.') << r;
  }
}

TEST(ErrorBox, KeysThatAnswerTheDialog) {
  const struct {
    std::string key;
    ErrorChoice choice;
  } cases[] = {
      {"\r", ErrorChoice::Continue}, {"c", ErrorChoice::Continue}, {"C", ErrorChoice::Continue},
      {"\x1b", ErrorChoice::End},    {"e", ErrorChoice::End},      {"E", ErrorChoice::End},
      {"x", ErrorChoice::Undecided},      {" ", ErrorChoice::Undecided},
      {std::string("\0\x3b", 2), ErrorChoice::Undecided},  // F1
      {std::string("\0\x2e", 2), ErrorChoice::Undecided},  // Alt+C is not C
  };
  // The two-byte keys are built with an explicit length because, read through the character
  // pointer alone, a literal starting with a 0 byte would give an empty string.
  for (const auto& c : cases) EXPECT_EQ(error_choice_for_key(c.key), c.choice);
}

}  // namespace
}  // namespace con::window
