/*
 * Checks the help-screen tables. Each screen and language must have its expected line count, no
 * line may be longer than its box width, and every highlight string must equal the padded box text
 * at the row and column where it is printed.
 */
#include "exercise/runner/help_screens.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The screen text of a box line as drawn: the box starts at column 39 - width / 2 and its text two
// columns further right, on row k + 1.
char BoxCharAt(HelpScreen screen, bool english, int row, int column) {
  auto lines = HelpScreenLines(screen, english);
  // Screen row r shows line r - 1. A row or column outside the box yields '\0', so a misplaced
  // highlight fails the comparison instead of reading outside the text.
  int k = row - 1;
  if (k < 1 || k > static_cast<int>(lines.size())) return '\0';
  const HelpLine& line = lines[static_cast<std::size_t>(k - 1)];
  std::string text = line.text;
  text.resize(static_cast<std::size_t>(line.width), ' ');
  // For width 61 this is 39 - 30 + 2 = 11, the first column of the box text.
  int first = 39 - line.width / 2 + 2;
  int index = column - first;
  if (index < 0 || index >= line.width) return '\0';
  return text[static_cast<std::size_t>(index)];
}

TEST(HelpScreensTest, LineCountsAndWidthsFit) {
  struct Case {
    HelpScreen screen;
    bool english;
    std::size_t lines;
  } cases[] = {
      {HelpScreen::General, true, 18},    {HelpScreen::General, false, 18},
      {HelpScreen::LineEditor, true, 23}, {HelpScreen::LineEditor, false, 23},
      {HelpScreen::Detailed, true, 23},   {HelpScreen::Detailed, false, 23},
  };
  for (const Case& c : cases) {
    auto lines = HelpScreenLines(c.screen, c.english);
    ASSERT_EQ(lines.size(), c.lines);
    for (const HelpLine& line : lines) {
      // A longer text would be cut by the padding resize when drawn, losing letters without
      // notice.
      EXPECT_LE(std::string(line.text).size(), static_cast<std::size_t>(line.width)) << line.text;
    }
  }
}

// Every highlight overprints exactly the characters the box shows there.
TEST(HelpScreensTest, HighlightsCoverTheirOwnLetters) {
  for (HelpScreen screen : {HelpScreen::General, HelpScreen::LineEditor, HelpScreen::Detailed}) {
    for (bool english : {true, false}) {
      for (const HelpHighlight& mark : HelpScreenHighlights(screen, english)) {
        std::string shown;
        std::string text = mark.text;
        for (std::size_t i = 0; i < text.size(); ++i) {
          shown += BoxCharAt(screen, english, mark.row, mark.column + static_cast<int>(i));
        }
        EXPECT_EQ(shown, text) << "row " << mark.row << " column " << mark.column;
      }
    }
  }
}

}  // namespace
