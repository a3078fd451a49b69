/*
 * Runs LEER on files written with WriteFile, queuing key texts and a final Esc beforehand, and
 * compares the screen captured before each key with the expected page. ExpectPage checks the
 * twenty text rows; ExpectStatus checks the end-of-file row, the hint box, the last-shown and
 * total counts and the file name. The move cases trace how each key shifts the first line shown,
 * given that the pager holds the first line after the current page.
 */
#include <string>

#include <gtest/gtest.h>

#include "console/runtime.h"
#include "toolkit/testing/fake_console.h"
#include "toolkit/toolkit.h"

namespace {

using con::ScreenSnapshot;
using toolkit_testing::CellAt;
using toolkit_testing::RowText;
using toolkit_testing::TextAt;

const std::string kEsc = "\x1B";
// Key text of an extended key: byte 0, then the scan code.
std::string Scan(int code) { return std::string(1, '\0') + static_cast<char>(code); }

// 57 characters, which MENSAJE centres at column 39 - 28 = 11, so the box spans columns 11 to 71.
const std::string kHint = "Use ARROWS and JUMP keys to see more text, or ESC to exit";
// Thirteen columns drawn from column 32 of row 21, so 31 blanks precede it and 36 follow it.
const std::string kEndMark = " End of file ";

std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

class PagerTest : public toolkit_testing::ConsoleTest {
 protected:
  // Runs the pager on `name` with `keys` then Esc; returns the screens before each key.
  std::vector<ScreenSnapshot> Page(const std::string& name, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) console.Type(key);
    console.Type(kEsc);
    console.shots.clear();
    LEER(std::string(name));
    // No key may be left unread, so each queued key took exactly one step.
    EXPECT_EQ(console.KeysLeft(), 0u);
    return console.shots;
  }

  // Lines first..last ("line N") on rows 1 onward, the rest of rows up to 20 blank.
  static void ExpectPage(const ScreenSnapshot& shot, int first, int last, int total,
                         bool end_mark, const std::string& name) {
    int row = 1;
    for (int n = first; n <= last; ++n, ++row) {
      EXPECT_EQ(RowText(shot, row), Padded("line " + std::to_string(n))) << "row " << row;
    }
    for (; row <= 20; ++row) EXPECT_EQ(RowText(shot, row), Padded("")) << "row " << row;
    ExpectStatus(shot, last, total, end_mark, name);
  }

  static void ExpectStatus(const ScreenSnapshot& shot, int last, int total, bool end_mark,
                           const std::string& name) {
    EXPECT_EQ(RowText(shot, 21),
              end_mark ? std::string(31, ' ') + kEndMark + std::string(36, ' ') : Padded(""));
    const std::string top = "\xDA" + std::string(59, '\xC4') + "\xBF";
    const std::string bottom = "\xC0" + std::string(59, '\xC4') + "\xD9";
    // The counts are printed at column 72, just right of the box, with a blank on each side.
    const std::string last_text = " " + std::to_string(last) + " ";
    const std::string total_text = " " + std::to_string(total) + " ";
    EXPECT_EQ(RowText(shot, 22),
              Padded(std::string(10, ' ') + top + last_text));
    EXPECT_EQ(RowText(shot, 23), Padded(std::string(10, ' ') + "\xB3 " + kHint + " \xB3 /"));
    EXPECT_EQ(RowText(shot, 24),
              Padded(std::string(10, ' ') + bottom + total_text));
    EXPECT_EQ(RowText(shot, 25), Padded(std::string(31, ' ') + name));
  }
};

TEST_F(PagerTest, EmptyFileShowsTheEndMarkAndZeroCounts) {
  WriteFile("E.TXT", "");
  const auto shots = Page("E.TXT", {"Abajo", Scan(81), "x"});
  ASSERT_EQ(shots.size(), 4u);
  for (const ScreenSnapshot& shot : shots) ExpectPage(shot, 1, 0, 0, true, "E.TXT");
}

TEST_F(PagerTest, MissingFileIsCreatedEmptyAndShownEmpty) {
  // The pager leaves an empty file of that name behind.
  const auto shots = Page("NEW.LOG", {});
  ASSERT_EQ(shots.size(), 1u);
  ExpectPage(shots[0], 1, 0, 0, true, "NEW.LOG");
  EXPECT_TRUE(Exists("NEW.LOG"));
  EXPECT_EQ(ReadFile("NEW.LOG"), "");
}

TEST_F(PagerTest, ColoursOfThePageAndTheEndMark) {
  WriteFile("S.TXT", Lines(3));
  const auto shots = Page("S.TXT", {});
  const ScreenSnapshot& shot = shots.at(0);
  for (auto [row, column] : std::vector<std::pair<int, int>>{{1, 1}, {1, 80}, {20, 40}, {21, 1},
                                                             {21, 80}, {23, 40}, {25, 80}}) {
    EXPECT_EQ(CellAt(shot, row, column).fg, 0) << row << "," << column;
    EXPECT_EQ(CellAt(shot, row, column).bg, 7) << row << "," << column;
  }
  // Only the end mark is grey on black, in columns 32 to 44.
  for (int column = 32; column <= 44; ++column) {
    EXPECT_EQ(CellAt(shot, 21, column).fg, 7);
    EXPECT_EQ(CellAt(shot, 21, column).bg, 0);
  }
  EXPECT_EQ(CellAt(shot, 21, 31).bg, 7);
  EXPECT_EQ(CellAt(shot, 21, 45).bg, 7);
  // The pager leaves black on grey behind it.
  con::screen_print("!", false);
  const con::ScreenSnapshot after = con::detail::snapshot();
  const con::Cell printed =
      after.cells[static_cast<std::size_t>((after.cursor_row - 1) * 80 + after.cursor_column - 2)];
  EXPECT_EQ(printed.fg, 0);
  EXPECT_EQ(printed.bg, 7);
}

TEST_F(PagerTest, ShortFileRedrawsOrRepeatsTheEndMark) {
  WriteFile("SEVEN.TXT", Lines(7));
  const std::vector<std::string> keys = {"Inicio", Scan(73), Scan(75), Scan(72),
                                         Scan(79), Scan(81), " ", Scan(77), Scan(80), "x"};
  const auto shots = Page("SEVEN.TXT", keys);
  ASSERT_EQ(shots.size(), keys.size() + 1);
  for (const ScreenSnapshot& shot : shots) ExpectPage(shot, 1, 7, 7, true, "SEVEN.TXT");
}

struct MoveCase {
  std::vector<std::string> before;  // keys that lead to the page the move starts from
  std::string key;
  int first_shown;  // first line of the page shown after the key
};

TEST_F(PagerTest, EveryKeyMovesThePageOfA50LineFile) {
  WriteFile("FIFTY.TXT", Lines(50));
  const std::string inicio = Scan(71), fin = Scan(79), repag = Scan(73), avpag = Scan(81);
  const std::string left = Scan(75), right = Scan(77), up = Scan(72), down = Scan(80);
  const std::vector<std::string> middle = {avpag};  // page 21 to 40
  // After the first page the pager holds 21: Fin gives 50 - 20 + 1 = 31, Derecha 21 - 10 = 11,
  // Abajo 21 - 19 = 2, and RePag, Izquierda and Arriba fall below 1 and clamp to 1. After the
  // middle page it holds 41: Izquierda 41 - 30 = 11, Arriba 41 - 21 = 20, and AvPag keeps 41,
  // which is clamped to 31.
  const std::vector<MoveCase> cases = {
      // From the first page (lines 1 to 20).
      {{}, inicio, 1}, {{}, repag, 1}, {{}, left, 1}, {{}, up, 1},
      {{}, fin, 31}, {{}, avpag, 21}, {{}, " ", 21}, {{}, right, 11}, {{}, down, 2},
      {{}, "x", 21}, {{}, Scan(59), 21}, {{}, Scan(134), 21},
      // From the page of lines 21 to 40.
      {middle, inicio, 1}, {middle, repag, 1}, {middle, left, 11}, {middle, up, 20},
      {middle, fin, 31}, {middle, avpag, 31}, {middle, right, 31}, {middle, down, 22},
      // From the last page (31 to 50): moves back still work.
      {{fin}, inicio, 1}, {{fin}, repag, 11}, {{fin}, left, 21}, {{fin}, up, 30},
      // Step by step.
      {{down, down}, up, 2}, {{right}, right, 21}, {{right}, left, 1},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE("case key " + testing::PrintToString(c.key) + " after " +
                 std::to_string(c.before.size()) + " keys");
    std::vector<std::string> keys = c.before;
    keys.push_back(c.key);
    const auto shots = Page("FIFTY.TXT", keys);
    ASSERT_EQ(shots.size(), keys.size() + 1);
    const int last = c.first_shown + 19;
    ExpectPage(shots.back(), c.first_shown, last, 50, last == 50, "FIFTY.TXT");
  }
}

TEST_F(PagerTest, AtTheLastPageForwardKeysOnlyRepeatTheEndMark) {
  WriteFile("FIFTY.TXT", Lines(50));
  const std::vector<std::string> forward = {Scan(79), Scan(81), " ", Scan(77), Scan(80), "x"};
  for (const std::string& key : forward) {
    const auto shots = Page("FIFTY.TXT", {Scan(79), key});
    ASSERT_EQ(shots.size(), 3u);
    ExpectPage(shots[1], 31, 50, 50, true, "FIFTY.TXT");
    ExpectPage(shots[2], 31, 50, 50, true, "FIFTY.TXT");
  }
}

TEST_F(PagerTest, ThirtyLineFile) {
  WriteFile("T30.TXT", Lines(30));
  const auto shots = Page("T30.TXT", {"x", Scan(72)});
  ASSERT_EQ(shots.size(), 3u);
  ExpectPage(shots[0], 1, 20, 30, false, "T30.TXT");
  ExpectPage(shots[1], 11, 30, 30, true, "T30.TXT");
  ExpectPage(shots[2], 10, 29, 30, false, "T30.TXT");
}

TEST_F(PagerTest, KeysTypedAheadWhileAPageIsDrawnAreDiscarded) {
  WriteFile("FIFTY.TXT", Lines(50));
  console.Type(Scan(81));
  console.TypedAhead(Scan(81));
  console.TypedAhead(Scan(81));
  const auto shots = Page("FIFTY.TXT", {});
  ASSERT_EQ(shots.size(), 2u);  // one page move, then Esc
  ExpectPage(shots[1], 21, 40, 50, false, "FIFTY.TXT");
}

TEST_F(PagerTest, FileLongerThanTheLargestCountShowsItsFirst32767Lines) {
  WriteFile("HUGE.TXT", Lines(40000));
  // The count stops at 32767 lines: Fin shows 32748 to 32767 and holds 32768, Abajo only redraws
  // the end mark, and RePag gives 32768 - 40 = 32728.
  const auto shots = Page("HUGE.TXT", {Scan(79), Scan(80), Scan(73)});
  ASSERT_EQ(shots.size(), 4u);
  ExpectPage(shots[0], 1, 20, 32767, false, "HUGE.TXT");
  ExpectPage(shots[1], 32748, 32767, 32767, true, "HUGE.TXT");
  ExpectPage(shots[2], 32748, 32767, 32767, true, "HUGE.TXT");
  ExpectPage(shots[3], 32728, 32747, 32767, false, "HUGE.TXT");
  EXPECT_TRUE(console.errors.empty());
}

TEST_F(PagerTest, LongLinesWrapAndPushTheFollowingLinesDown) {
  WriteFile("W.TXT", std::string(81, 'a') + "\r\n" + std::string(80, 'b') + "\r\nc\r\n");
  const auto shots = Page("W.TXT", {});
  const ScreenSnapshot& shot = shots.at(0);
  EXPECT_EQ(RowText(shot, 1), std::string(80, 'a'));
  EXPECT_EQ(RowText(shot, 2), Padded("a"));
  EXPECT_EQ(RowText(shot, 3), std::string(80, 'b'));  // exactly 80: no empty row after it
  EXPECT_EQ(RowText(shot, 4), Padded("c"));
  EXPECT_EQ(RowText(shot, 5), Padded(""));
  // All three lines fit one page, so the end mark shows and both counts are 3.
  ExpectStatus(shot, 3, 3, true, "W.TXT");
}

}  // namespace
