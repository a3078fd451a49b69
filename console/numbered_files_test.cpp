/*
 * Exercises NumberedFiles on files in a temporary folder. The tests cover reading lines with each
 * kind of line end, including ends that fall across the 64 KiB read blocks. They also cover the
 * error numbers of bad opens and of operations on numbers that are not open, output, append and
 * print zones, and the lowest free number. The rest covers wildcard matching and deleting,
 * renaming and whole-file replacement. Each test writes files through TempFolder or
 * std::filesystem, acts on them through NumberedFiles, and compares what was read or left on disk.
 */
#include "console/numbered_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/test_support.h"

namespace con {
namespace {

using testing::TempFolder;

// Reads a file the way programs do: check eof before each line_input, always through number 1,
// which must be free. most_lines caps the loop, so a reader that never reports its end cannot loop
// forever. Number 1 is closed afterwards.
std::vector<std::string> read_all(NumberedFiles& files, const std::string& name,
                                  int most_lines = 1000) {
  std::vector<std::string> lines;
  EXPECT_EQ(files.open(name, FileMode::Input, 1), 0);
  bool at_end = false;
  for (int guard = 0; guard < most_lines; ++guard) {
    EXPECT_EQ(files.eof(1, at_end), 0);
    if (at_end) break;
    std::string line;
    EXPECT_EQ(files.line_input(1, line), 0);
    lines.push_back(line);
  }
  files.close(1);
  return lines;
}

// An LF CR pair is one line end, like CR LF, yet CR LF CR LF is two ends. A last line without an
// end is still read, and an empty file gives no lines.
TEST(NumberedFiles, LineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty file", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR", "a\rb\r", {"a", "b"}},
      {"LF CR", "a\n\rb\n\r", {"a", "b"}},
      {"no end on the last line", "a\r\nb", {"a", "b"}},
      {"blank lines", "\r\n\r\n\n\n", {"", "", "", ""}},
      {"CR LF CR LF is two ends", "a\r\n\r\nb", {"a", "", "b"}},
      {"binary bytes pass", std::string("\x00\xFF\x01", 3) + "\n", {std::string("\x00\xFF\x01", 3)}},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    folder.write("F.TXT", c.bytes);
    NumberedFiles files;
    EXPECT_EQ(read_all(files, "F.TXT"), c.lines) << c.name;
  }
}

TEST(NumberedFiles, LinesLongerThanTheReadBlockAndLineEndsAcrossBlocks) {
  TempFolder folder;
  std::string big(70000, 'x');
  // The CR of this line end is the last byte of the first 64 KiB block.
  std::string first(65535, 'y');
  // first is 65535 bytes, so its CR is byte 65536, the last byte of the first block, and its LF
  // opens the next block. The 70000-byte line spans a block edge too.
  folder.write("F.TXT", first + "\r\n" + big + "\n\rz");
  NumberedFiles files;
  EXPECT_EQ(read_all(files, "F.TXT"), (std::vector<std::string>{first, big, "z"}));
}

TEST(NumberedFiles, ManyLinesOfEachLineEndKindAcrossBlocks) {
  // Lines of varied lengths, so that line ends fall on every side of the 64 KiB block edges,
  // with one kind of line end or several mixed; a byte 26 late in the file is dropped and the
  // lines after it are read. No line is empty: a lone LF then a lone CR around an empty line
  // would read as one LF CR end.
  std::vector<std::string> lines;
  for (int n = 0; n < 9000; ++n) {
    lines.push_back(std::string(static_cast<size_t>(n % 37 + 1), static_cast<char>('a' + n % 26)));
  }
  struct Case {
    const char* name;
    std::vector<std::string> ends;  // used in turn, line after line
  } cases[] = {
      {"CR only", {"\r"}},
      {"LF only", {"\n"}},
      {"CR LF", {"\r\n"}},
      {"LF CR", {"\n\r"}},
      {"mixed", {"\r\n", "\n", "\r", "\n\r", "\n"}},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + c.ends[i % c.ends.size()];
    // Each byte 26 is dropped: "tail" and "after" join into one line, and the byte before "more"
    // leaves it a line of its own.
    folder.write("F.TXT", bytes + "tail\x1A" + "after\r\n\x1A" + "more\r\n");
    std::vector<std::string> expected = lines;
    expected.push_back("tailafter");
    expected.push_back("more");
    NumberedFiles files;
    EXPECT_EQ(read_all(files, "F.TXT", 10000), expected) << c.name;
  }
}

// A read past the end returns 62 and clears the line rather than keeping its old text.
TEST(NumberedFiles, ReadingPastTheEndIsError62WithAnEmptyLine) {
  TempFolder folder;
  folder.write("F.TXT", "only\r\n");
  NumberedFiles files;
  ASSERT_EQ(files.open("F.TXT", FileMode::Input, 3), 0);
  std::string line;
  EXPECT_EQ(files.line_input(3, line), 0);
  EXPECT_EQ(line, "only");
  line = "stale";
  EXPECT_EQ(files.line_input(3, line), 62);
  EXPECT_EQ(line, "");
}

// A folder given as an input file is 53, like a missing file. Numbers outside 1-255 and an empty
// name are 52 before any file is touched, while 255 itself is accepted.
TEST(NumberedFiles, OpenAndNumberErrors) {
  TempFolder folder;
  folder.write("HERE.TXT", "x\r\n");
  std::filesystem::create_directory("FOLDER");
  struct Case {
    const char* name;
    std::string file;
    FileMode mode;
    int number;
    int error;
  } cases[] = {
      {"missing input", "NOPE.TXT", FileMode::Input, 1, 53},
      {"input in a missing folder", "NO\\NOPE.TXT", FileMode::Input, 1, 53},
      {"output in a missing folder", "NO\\NOPE.TXT", FileMode::Output, 1, 53},
      {"a folder", "FOLDER", FileMode::Input, 1, 53},
      {"number 0", "HERE.TXT", FileMode::Input, 0, 52},
      {"number 256", "HERE.TXT", FileMode::Input, 256, 52},
      {"empty name", "", FileMode::Input, 1, 52},
      {"number 255", "HERE.TXT", FileMode::Input, 255, 0},
  };
  for (const auto& c : cases) {
    NumberedFiles files;
    EXPECT_EQ(files.open(c.file, c.mode, c.number), c.error) << c.name;
  }
  NumberedFiles files;
  ASSERT_EQ(files.open("HERE.TXT", FileMode::Input, 4), 0);
  // Number 4 is already in use, so the output open fails with 55 before it creates the file.
  EXPECT_EQ(files.open("OTHER.TXT", FileMode::Output, 4), 55);
  EXPECT_FALSE(folder.exists("OTHER.TXT"));  // nothing created for the refused open
  std::string line;
  bool at_end;
  // Every operation on number 5, which was never opened, is 52. Closing number 4 a second time is
  // 52 as well.
  EXPECT_EQ(files.close(5), 52);
  EXPECT_EQ(files.eof(5, at_end), 52);
  EXPECT_EQ(files.line_input(5, line), 52);
  EXPECT_EQ(files.print(5, "x", PrintEnd::LineEnd), 52);
  EXPECT_EQ(files.print(4, "x", PrintEnd::LineEnd), 52);  // open for input
  EXPECT_EQ(files.close(4), 0);
  EXPECT_EQ(files.close(4), 52);
}

// Backslashes become slashes, so AUX\LOG.TXT names AUX/LOG.TXT. Append keeps the old contents or
// creates a missing file, and output empties an existing file as soon as it opens.
TEST(NumberedFiles, OutputEmptiesAppendCreatesOrAddsAndBackslashesAreSeparators) {
  TempFolder folder;
  std::filesystem::create_directory("AUX");
  folder.write("AUX/LOG.TXT", "old\r\n");
  NumberedFiles files;
  ASSERT_EQ(files.open("AUX\\LOG.TXT", FileMode::Append, 1), 0);
  ASSERT_EQ(files.open("AUX\\NEW.TXT", FileMode::Append, 2), 0);
  files.print(1, "more", PrintEnd::LineEnd);
  files.print(2, "first", PrintEnd::LineEnd);
  files.close_all();
  EXPECT_EQ(folder.read("AUX/LOG.TXT"), "old\r\nmore\r\n");
  EXPECT_EQ(folder.read("AUX/NEW.TXT"), "first\r\n");
  ASSERT_EQ(files.open("AUX\\LOG.TXT", FileMode::Output, 1), 0);
  EXPECT_EQ(folder.read("AUX/LOG.TXT"), "");
}

TEST(NumberedFiles, PrintEndsAndZones) {
  TempFolder folder;
  NumberedFiles files;
  ASSERT_EQ(files.open("Z.TXT", FileMode::Output, 1), 0);
  // "ab" ends at column 2, so the zone adds 14 - 2 % 14 = 12 blanks. A 14-character text then
  // reaches column 28, and 28 % 14 = 0 gives a whole 14 blanks more.
  files.print(1, "ab", PrintEnd::Zone);               // to column 14
  files.print(1, "12345678901234", PrintEnd::Zone);   // fills a zone: a whole one more
  files.print(1, "c", PrintEnd::Blank);
  files.print(1, "d", PrintEnd::None);
  // "c d" brings the column to 45, so the empty zone print adds 14 - 45 % 14 = 11 blanks.
  files.print(1, "", PrintEnd::Zone);                 // zones count from the line's start
  files.print(1, "e", PrintEnd::LineEnd);
  files.print(1, "f", PrintEnd::Zone);                // the count starts again after a line end
  files.print(1, "g", PrintEnd::LineEnd);
  files.close(1);
  std::string line1 = "ab" + std::string(12, ' ') + "12345678901234" + std::string(14, ' ') +
                      "c d" + std::string(11, ' ') + "e\r\n";
  EXPECT_EQ(folder.read("Z.TXT"), line1 + "f" + std::string(13, ' ') + "g\r\n");
  // Append mode counts from the opening, not from the old contents.
  ASSERT_EQ(files.open("Z.TXT", FileMode::Output, 1), 0);
  files.print(1, "abc", PrintEnd::None);
  files.close(1);
  ASSERT_EQ(files.open("Z.TXT", FileMode::Append, 1), 0);
  // The column starts at 0 although the file already holds "abc", so "x" is followed by 14 - 1 =
  // 13 blanks.
  files.print(1, "x", PrintEnd::Zone);
  files.print(1, "y", PrintEnd::None);
  files.close(1);
  EXPECT_EQ(folder.read("Z.TXT"), "abcx" + std::string(13, ' ') + "y");
}

TEST(NumberedFiles, WritesReachTheFileAtOnce) {
  TempFolder folder;
  NumberedFiles files;
  ASSERT_EQ(files.open("W.TXT", FileMode::Output, 1), 0);
  files.print(1, "written", PrintEnd::LineEnd);
  // Still open: a process ended now loses nothing.
  EXPECT_EQ(folder.read("W.TXT"), "written\r\n");
}

// With 1, 2 and 4 open, 3 is the lowest free number. Once 1 is closed, 1 is the lowest again.
TEST(NumberedFiles, FreeNumberIsTheLowestUnused) {
  TempFolder folder;
  folder.write("A", "");
  NumberedFiles files;
  EXPECT_EQ(files.free_number(), 1);
  files.open("A", FileMode::Input, 1);
  files.open("A", FileMode::Input, 2);
  files.open("A", FileMode::Input, 4);
  EXPECT_EQ(files.free_number(), 3);
  files.close(1);
  EXPECT_EQ(files.free_number(), 1);
}

TEST(Wildcards, MatchStarAndQuestionMarkOnly) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.TMP", "TEXT.TMP", true},   {"*.TMP", "TEXT.TMPX", false}, {"*.TMP", ".TMP", true},
      {"T?XT.TMP", "TEXT.TMP", true}, {"T?XT.TMP", "TXT.TMP", false}, {"*", "", true},
      {"A*B*C", "AxxBxxC", true},    {"A*B*C", "AxxCxxB", false},   {"[AB]", "A", false},
      {"[AB]", "[AB]", true},        {"a.tmp", "A.TMP", false},     {"**x", "x", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

// A wildcard kill removes matching files only in the named folder and skips folders. When nothing
// is left to match it is 53, as are a missing file, a folder named directly and a missing folder.
TEST(NumberedFiles, KillByNameAndWildcard) {
  TempFolder folder;
  std::filesystem::create_directories("AUX/SUB.TMP");
  folder.write("AUX/TEXT.TMP", "1");
  folder.write("AUX/ANSWERS.TMP", "2");
  folder.write("AUX/KEEP.LOG", "3");
  folder.write("TOP.TMP", "4");
  EXPECT_EQ(NumberedFiles::kill("AUX\\*.TMP"), 0);
  EXPECT_FALSE(folder.exists("AUX/TEXT.TMP"));
  EXPECT_FALSE(folder.exists("AUX/ANSWERS.TMP"));
  EXPECT_TRUE(folder.exists("AUX/KEEP.LOG"));
  EXPECT_TRUE(folder.exists("AUX/SUB.TMP"));  // folders are never deleted
  EXPECT_TRUE(folder.exists("TOP.TMP"));      // only in the named folder
  EXPECT_EQ(NumberedFiles::kill("AUX\\*.TMP"), 53);
  EXPECT_EQ(NumberedFiles::kill("AUX\\NONE.TXT"), 53);
  EXPECT_EQ(NumberedFiles::kill("AUX\\SUB.TMP"), 53);
  EXPECT_EQ(NumberedFiles::kill("NOFOLDER\\*"), 53);
  EXPECT_EQ(NumberedFiles::kill("TOP.TMP"), 0);
  EXPECT_FALSE(folder.exists("TOP.TMP"));
}

TEST(NumberedFiles, RenameNeverReplacesAFile) {
  TempFolder folder;
  std::filesystem::create_directory("AUX");
  folder.write("AUX/ACTIVITY.LOG", "new");
  folder.write("OLD.LOG", "old");
  // Renaming onto an existing file is 58 and leaves both files untouched. Renaming a file that no
  // longer exists is 53.
  EXPECT_EQ(NumberedFiles::rename("AUX\\ACTIVITY.LOG", "OLD.LOG"), 58);
  EXPECT_EQ(folder.read("OLD.LOG"), "old");
  EXPECT_EQ(folder.read("AUX/ACTIVITY.LOG"), "new");
  EXPECT_EQ(NumberedFiles::rename("AUX\\ACTIVITY.LOG", "12-31-26.LOG"), 0);
  EXPECT_EQ(folder.read("12-31-26.LOG"), "new");
  EXPECT_FALSE(folder.exists("AUX/ACTIVITY.LOG"));
  EXPECT_EQ(NumberedFiles::rename("AUX\\ACTIVITY.LOG", "X.LOG"), 53);
}

TEST(NumberedFiles, ReplaceWholeSwapsInACompleteFileOrLeavesTheOldOne) {
  TempFolder folder;
  folder.write("AUX/TULKO.INI", "old");
  std::filesystem::permissions("AUX/TULKO.INI", std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_write);
  EXPECT_EQ(NumberedFiles::replace_whole("AUX\\TULKO.INI", "new\r\n"), 0);
  EXPECT_EQ(folder.read("AUX/TULKO.INI"), "new\r\n");
  // The old file's permission bits stay; nothing else is left in the folder.
  EXPECT_EQ(std::filesystem::status("AUX/TULKO.INI").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("AUX"),
                          std::filesystem::directory_iterator()),
            1);
  // An empty byte text still creates the file.
  EXPECT_EQ(NumberedFiles::replace_whole("AUX\\NEW.TXT", ""), 0);
  EXPECT_EQ(folder.read("AUX/NEW.TXT"), "");
  // A folder in the file's place, or no folder for it: an error, and nothing changes.
  std::filesystem::create_directory("AUX/DIR");
  EXPECT_EQ(NumberedFiles::replace_whole("AUX\\DIR", "x"), 53);
  EXPECT_TRUE(std::filesystem::is_directory("AUX/DIR"));
  // With no MISSING folder the new file cannot be created beside the target, and that failure is
  // 53.
  EXPECT_EQ(NumberedFiles::replace_whole("MISSING\\X.TXT", "x"), 53);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("AUX"),
                          std::filesystem::directory_iterator()),
            3);
}

}  // namespace
}  // namespace con
