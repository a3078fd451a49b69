#include "console/text_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/numbered_files.h"
#include "console/test_support.h"

namespace con {
namespace {

using Lines = std::vector<std::string>;

// Every way the programs read text lines: the split of bytes in memory, the count, the
// numbered files' line input (the runtime's file_line_input) and the reader fed one byte at a
// time, so that every line end and byte 26 also falls on the edge of a block.
struct Reader {
  const char* name;
  Lines (*read)(const std::string& bytes);
};

Lines Split(const std::string& bytes) { return split_text_lines(bytes); }

Lines Counted(const std::string& bytes) {
  // Only the number is compared: the lines stand in as empty ones.
  return Lines(count_text_lines(bytes));
}

Lines NumberedFileLines(const std::string& bytes) {
  testing::TempFolder folder;
  folder.write("F.TXT", bytes);
  NumberedFiles files;
  Lines lines;
  EXPECT_EQ(files.open("F.TXT", FileMode::Input, 1), 0);
  bool at_end = false;
  while (files.eof(1, at_end) == 0 && !at_end && lines.size() < 100) {
    std::string line;
    EXPECT_EQ(files.line_input(1, line), 0);
    lines.push_back(line);
  }
  std::string past;
  EXPECT_EQ(files.line_input(1, past), 62);
  files.close(1);
  return lines;
}

Lines ByteAtATime(const std::string& bytes) {
  std::size_t next = 0;
  TextLineReader reader([&]() -> std::string_view {
    if (next == bytes.size()) return {};
    return std::string_view(bytes).substr(next++, 1);
  });
  Lines lines;
  std::string line;
  while (reader.next_line(line)) lines.push_back(line);
  EXPECT_TRUE(reader.at_end());
  return lines;
}

TEST(TextLineReader, AByte26IsDroppedWhereItStandsByEveryReader) {
  struct Case {
    const char* place;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"no byte 26", "one\r\ntwo\nthree\rfour\n\rfive", {"one", "two", "three", "four", "five"}},
      {"no byte 26, empty lines", "a\n\r\nb\r\r\nc\r\n\r\n", {"a", "", "b", "", "c", ""}},
      {"start of the file", "\x1A" "one\r\ntwo\r\n", {"one", "two"}},
      {"start of a line", "one\r\n\x1A" "two\r\n", {"one", "two"}},
      {"inside a line", "1. My sis\x1A" "ter\r\n2. end\r\n", {"1. My sister", "2. end"}},
      {"end of a line", "one\x1A\r\ntwo\r\n", {"one", "two"}},
      {"alone on a line: an empty line", "one\r\n\x1A\r\ntwo\r\n", {"one", "", "two"}},
      {"end of the file", "one\r\ntwo\r\n\x1A", {"one", "two"}},
      {"end of the file, no line end", "one\r\ntwo\x1A", {"one", "two"}},
      {"lines appended after it", "one\r\n\x1A" "two\r\nthree\r\n", {"one", "two", "three"}},
      {"between CR and LF", "one\r\x1A\ntwo", {"one", "two"}},
      {"between LF and CR", "one\n\x1A\rtwo", {"one", "two"}},
      {"between two CRs", "one\r\x1A\rtwo", {"one", "", "two"}},
      {"several together", "o\x1A\x1A" "ne\r\n\x1A\x1A", {"one"}},
      {"only byte 26", "\x1A", {}},
      {"only byte 26 and a line end", "\x1A\r\n\x1A", {""}},
      {"empty file", "", {}},
  };
  const Reader readers[] = {
      {"split", Split},
      {"count", Counted},
      {"numbered file", NumberedFileLines},
      {"one byte at a time", ByteAtATime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    // The rule in one line: the lines of the same bytes without their byte 26.
    std::string without = c.bytes;
    std::erase(without, '\x1A');
    EXPECT_EQ(split_text_lines(without), c.lines);
    for (const Reader& reader : readers) {
      const Lines expected = reader.read == Counted ? Lines(c.lines.size()) : c.lines;
      EXPECT_EQ(reader.read(c.bytes), expected) << reader.name;
    }
  }
}

}  // namespace
}  // namespace con
