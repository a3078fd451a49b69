/*
 * Tests line counting (CONTARENTRADAS), reading lines (ReadTextLines) and the presence test
 * (FileExists) on files written into the fixture's temporary folder. Each case writes a file and
 * calls the routine. It then checks the result, whether the file exists afterwards with its bytes
 * unchanged, and that no runtime error was recorded.
 */
#include <string>

#include <gtest/gtest.h>

#include "console/runtime.h"
#include "toolkit/testing/fake_console.h"
#include "toolkit/text_lines.h"
#include "toolkit/toolkit.h"

namespace {

using toolkit_testing::TextAt;

class TextFilesTest : public toolkit_testing::ConsoleTest {};

std::string Lines(int n) {
  std::string text;
  // Each line ends with a carriage return and a line feed, so Lines(3) gives three lines.
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST_F(TextFilesTest, CountsLinesWhateverTheLineEnds) {
  struct Case {
    std::string bytes;
    int count;
  };
  // Each line end counts one line, and a pair such as \r\n or \n\r counts as a single end.
  const std::vector<Case> cases = {
      {"", 0},
      {"\r\n", 1},
      {"one", 1},                      // a last line without its end counts
      {"one\r\ntwo\r\n", 2},
      {"one\ntwo\n", 2},
      {"one\rtwo\r", 2},
      {"one\n\rtwo\n\r", 2},
      {"one\r\n\r\nthree", 3},
      {"\x1A" "one\r\ntwo\r\n", 2},    // a byte 26 neither ends the file
      {"one\r\n\x1A" "two\r\n", 2},    // nor starts a line
      {"one\r\n\x1A\r\n", 2},         // alone on a line: an empty line
  };
  for (const Case& c : cases) {
    WriteFile("T.TXT", c.bytes);
    EXPECT_EQ(CONTARENTRADAS(std::string("T.TXT")), c.count) << testing::PrintToString(c.bytes);
  }
  // No case raises a runtime error, not even the empty file.
  EXPECT_TRUE(console.errors.empty());
}

TEST_F(TextFilesTest, CountingCreatesAMissingFileEmpty) {
  // A missing file counts 0 and is left on disk with no bytes.
  EXPECT_EQ(CONTARENTRADAS(std::string("NEW.TXT")), 0);
  ASSERT_TRUE(Exists("NEW.TXT"));
  EXPECT_EQ(ReadFile("NEW.TXT"), "");
}

TEST_F(TextFilesTest, BackslashNamesReachTheSubfolder) {
  std::filesystem::create_directory("SUB");
  WriteFile("SUB/A.TXT", Lines(3));
  // The backslash in the name reaches the subfolder SUB, both for the count and for the presence
  // test.
  EXPECT_EQ(CONTARENTRADAS(std::string("SUB\\A.TXT")), 3);
  EXPECT_EQ(FileExists(std::string("SUB\\A.TXT"), std::string(""), int16_t{0}), -1);
}

TEST_F(TextFilesTest, CountStopsAtTheLargest16BitCount) {
  // The values sit either side of 32767: 32766 counts itself, while 32768 and 40000 stop at 32767
  // without an error.
  for (int n : {32766, 32767, 32768, 40000}) {
    WriteFile("BIG.TXT", Lines(n));
    EXPECT_EQ(CONTARENTRADAS(std::string("BIG.TXT")), n < 32767 ? n : 32767) << n;
  }
  EXPECT_TRUE(console.errors.empty());
}

TEST_F(TextFilesTest, ReadingAFileShorterThanItsCountStopsAtItsEnd) {
  WriteFile("T.TXT", Lines(5));
  // Asking for 9 lines of a 5-line file gives 5 lines with their ends stripped; asking for 2 gives
  // 2.
  const TextLines lines = ReadTextLines("T.TXT", 9);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines.front(), "line 1");
  EXPECT_EQ(lines.back(), "line 5");
  EXPECT_TRUE(console.errors.empty());  // no read past the end
  EXPECT_EQ(ReadTextLines("T.TXT", 2).size(), 2u);
}

struct PresenceCase {
  std::string name;
  bool exists_before;
  std::string bytes;
  int result;
  bool exists_after;
};

TEST_F(TextFilesTest, FileExistsAsksWithoutCreatingAndDeletesOnlyZeroByteFiles) {
  const std::vector<PresenceCase> cases = {
      {"MISSING.TXT", false, "", 0, false},      // not created by the test
      {"EMPTY.TXT", true, "", 0, false},         // a 0-byte file is removed
      {"EOF.TXT", true, "\x1A" "data", -1, true},  // the line after a byte 26 counts
      {"MARK.TXT", true, "\x1A", 0, true},  // holds a byte: kept although it counts 0
      {"ONE.TXT", true, "\r\n", -1, true},       // one empty line is a line
      {"TWO.TXT", true, "a\r\nb", -1, true},
  };
  for (const PresenceCase& c : cases) {
    if (c.exists_before) WriteFile(c.name, c.bytes);
    // A routine name that does not start with "*" prints nothing.
    EXPECT_EQ(FileExists(std::string(c.name), std::string("Routine"), int16_t{12}), c.result)
        << c.name;
    EXPECT_EQ(Exists(c.name), c.exists_after) << c.name;
    if (c.exists_after) {
      EXPECT_EQ(ReadFile(c.name), c.bytes) << c.name;
    }
  }
  EXPECT_EQ(toolkit_testing::RowText(1), std::string(80, ' '));  // no routine marked "*"
  EXPECT_TRUE(console.errors.empty());
}

TEST_F(TextFilesTest, WildcardNamesDeleteNothing) {
  WriteFile("UNIT1", "");
  WriteFile("UNIT2", "");
  WriteFile("DATA.TXT", "");
  // Wildcard names are taken literally. No file has such a name, so each call returns 0, and the
  // empty files UNIT1, UNIT2 and DATA.TXT, which the patterns would match, are kept.
  for (const std::string& name : {std::string("UNIT?"), std::string("*"), std::string("*.TXT")}) {
    EXPECT_EQ(FileExists(std::string(name), std::string(""), int16_t{0}), 0) << name;
    EXPECT_FALSE(Exists(name)) << name;
  }
  EXPECT_TRUE(Exists("UNIT1"));
  EXPECT_TRUE(Exists("UNIT2"));
  EXPECT_TRUE(Exists("DATA.TXT"));
}

TEST_F(TextFilesTest, AMarkedRoutineNameReportsTheMissingFile) {
  con::screen_locate(3, 1);
  EXPECT_EQ(FileExists(std::string("NONE.TXT"), std::string("*Chooser"), int16_t{42}), 0);
  // A routine name marked with "*" prints the message and the line number; the second blank before
  // 42 comes from the number's text.
  const std::string shown = "File not found in procedure *Chooser Linea  42 ";
  EXPECT_EQ(TextAt(3, 1, static_cast<int>(shown.size()) + 1), shown + " ");
  // The second print ends the line, leaving the cursor at row 4, column 1.
  EXPECT_EQ(con::cursor_row(), 4);
  EXPECT_EQ(con::cursor_column(), 1);
}

}  // namespace
