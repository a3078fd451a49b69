/*
 * Tests class_table as a whole: the exact bytes of its table text, the declared size against the
 * stored cells, the integer, boolean and text readers, the lock states, byte cells in memory and
 * through files, and the reader of the table text run both on a copy and in place. The in-place
 * cases compare against reading a copy cut at the first NUL, so both readers must agree wherever a
 * NUL or the search window falls. File tests work in a directory that TempDir creates and removes.
 */
#include "slideshow/core/table.h"
#include "slideshow/core/table_text_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace slideshow {
namespace {

// Reads the whole file as raw bytes.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Makes a fresh directory under the system temporary path on construction and removes it with all
// its contents on destruction, so no test leaves files behind.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tabletest.XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Text of a table never sized: both counts read 0 and no row element follows. Its 166 bytes are 41
// for the declaration line, 19 for the root, 40 for the rows line, 46 for the columns line and 20
// for the closing root, each line ending CR LF.
const std::string kEmptyTableText =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"
    "<CLASS_TABLE_XML>\r\n"
    "<CLASS_TABLE_ROWS>0</CLASS_TABLE_ROWS>\r\n"
    "<CLASS_TABLE_COLUMNS>0</CLASS_TABLE_COLUMNS>\r\n"
    "</CLASS_TABLE_XML>\r\n";

// One row of two cells, the second not stored and so written as an empty element. Over the same
// 166-byte frame it adds 20 for the row open line, 46 and 45 for the two cells and 21 for the row
// close, 298 in all.
const std::string kTwoByOneText =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"
    "<CLASS_TABLE_XML>\r\n"
    "<CLASS_TABLE_ROWS>1</CLASS_TABLE_ROWS>\r\n"
    "<CLASS_TABLE_COLUMNS>2</CLASS_TABLE_COLUMNS>\r\n"
    " <CLASS_TABLE_ROW>\r\n"
    "  <CLASS_TABLE_COLUMN>0</CLASS_TABLE_COLUMN>\r\n"
    "  <CLASS_TABLE_COLUMN></CLASS_TABLE_COLUMN>\r\n"
    " </CLASS_TABLE_ROW>\r\n"
    "</CLASS_TABLE_XML>\r\n";

TEST(TableText, NewTableIsEmptyAndWritesTheBareText) {
  // An unsized table has nothing inside its declared size, so every reader gives its empty value
  // and to_xml gives the bare frame.
  class_table table;
  EXPECT_EQ(table.row_count(), 0);
  EXPECT_EQ(table.column_count(), 0);
  EXPECT_EQ(table.cell_length(0, 0), -1);
  EXPECT_EQ(table.get_int(0, 0), 0);
  EXPECT_EQ(table.get_bool(0, 0), 0);
  EXPECT_EQ(table.get_string(0, 0), "");
  EXPECT_EQ(table.to_xml(), kEmptyTableText);
  EXPECT_EQ(table.to_xml().size(), 166u);
}

TEST(TableText, TwoByOneExampleWithBufferCountingTheNul) {
  class_table table;
  table.set_size(2, 1);
  table.set_cell_text(0, 0, "0");
  EXPECT_EQ(table.to_xml(), kTwoByOneText);
  EXPECT_EQ(kTwoByOneText.size(), 298u);

  // get_xml_buffer's length counts the appended NUL: 298 + 1 = 299.
  std::vector<char> buffer;
  int64_t length = 0;
  EXPECT_EQ(table.get_xml_buffer(buffer, length), 1);
  EXPECT_EQ(length, 299);
  ASSERT_EQ(buffer.size(), 299u);
  EXPECT_EQ(buffer.back(), '\0');
  EXPECT_EQ(std::string(buffer.data()), kTwoByOneText);
}

TEST(TableText, RoundTripKeepsSizeAndCellsIncludingOddText) {
  // Markup characters, quotes, CR LF, blanks at both ends and high bytes must all come back
  // unchanged, since the writer puts cell text in as it is. The bytes 00 47 ff 10 are stored as
  // the marker and their hex text.
  class_table table;
  table.set_size(4, 3);
  const std::string language = "[TAVROLIN_ENGLISH_MAINFORM]\r\nFrmMain.BtnOk=\"OK\"\r\n";
  table.set_cell_text(0, 0, language);
  table.set_cell_text(1, 0, "a < b > c \"quoted\" & 'single'");
  table.set_cell_text(3, 1, " leading and trailing blanks ");
  table.set_cell_text(2, 2, "\x01\xff\x80 bytes");
  const uint8_t bytes[] = {0x00, 0x47, 0xff, 0x10};
  table.set_cell_stream(1, 2, bytes, 4);

  class_table back;
  ASSERT_EQ(back.parse_xml(table.to_xml()), 1);
  EXPECT_EQ(back.column_count(), 4);
  EXPECT_EQ(back.row_count(), 3);
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t c = 0; c < 4; ++c) {
      EXPECT_EQ(back.cell_text(c, r), table.cell_text(c, r)) << c << "," << r;
    }
  }
  EXPECT_EQ(back.cell_text(0, 0), language);
  EXPECT_EQ(back.cell_text(1, 2), "<CT_STREAM>0047ff10");
  // A cell that was not stored comes back stored and empty.
  EXPECT_EQ(table.cell_length(2, 0), -1);
  EXPECT_EQ(back.cell_length(2, 0), 0);
  // Writing the table read back gives the same text, because stored-empty and unstored cells are
  // both written empty.
  EXPECT_EQ(back.to_xml(), table.to_xml());
}

TEST(TableText, OnlyTheDeclaredSizeIsWritten) {
  // Cells stored outside the declared size are kept but never written.
  class_table table;
  table.set_size(1, 1);
  table.set_cell_text(0, 0, "in");
  table.set_cell_text(1, 0, "column outside");
  table.set_cell_text(0, 1, "row outside");
  const std::string text = table.to_xml();
  EXPECT_NE(text.find(">in<"), std::string::npos);
  EXPECT_EQ(text.find("outside"), std::string::npos);
}

// Declared-size rules: each case runs a few operations from a new table.
struct SizeStep {
  enum Kind { set_size, add_rows, resize, clear, reset } kind;
  int32_t a = 0, b = 0;
  int expected = 1;
};
struct SizeCase {
  const char* name;
  std::vector<SizeStep> steps;
  int32_t columns, rows;
};

TEST(TableSize, DeclaredSizeRules) {
  using S = SizeStep;
  // set_size(3, 0) sizes the table with no rows and so blocks the later set_size(5, 5). resize
  // refuses bad sizes with 0 instead of ignoring them, and it replaces a size set earlier.
  // add_rows adds to the current count: 7 + 1 + 2 = 10.
  const std::vector<SizeCase> cases = {
      {"set once", {{S::set_size, 4, 7}}, 4, 7},
      {"second set is a quiet no-op", {{S::set_size, 4, 7}, {S::set_size, 2, 2}}, 4, 7},
      {"zero columns change nothing", {{S::set_size, 0, 5}}, 0, 0},
      {"negative rows change nothing", {{S::set_size, 3, -1}}, 0, 0},
      {"zero rows size the table", {{S::set_size, 3, 0}, {S::set_size, 5, 5}}, 3, 0},
      {"resize refuses zero columns", {{S::resize, 0, 5, 0}}, 0, 0},
      {"resize refuses negative rows", {{S::set_size, 2, 2}, {S::resize, 2, -1, 0}}, 2, 2},
      {"resize sizes a new table", {{S::resize, 3, 2}}, 3, 2},
      {"resize changes a sized table", {{S::set_size, 4, 7}, {S::resize, 2, 9}}, 2, 9},
      {"add rows to a sized table", {{S::set_size, 4, 7}, {S::add_rows, 1}, {S::add_rows, 2}}, 4, 10},
      {"add rows ignores a new table", {{S::add_rows, 3}}, 0, 0},
      {"add rows ignores n <= 0", {{S::set_size, 4, 7}, {S::add_rows, 0}, {S::add_rows, -3}}, 4, 7},
      {"clear forgets the size", {{S::set_size, 4, 7}, {S::clear}, {S::set_size, 2, 3}}, 2, 3},
      {"reset forgets the size", {{S::set_size, 4, 7}, {S::reset}}, 0, 0},
  };
  for (const SizeCase& c : cases) {
    class_table table;
    for (const SizeStep& step : c.steps) {
      int result = 1;
      switch (step.kind) {
        case S::set_size: result = table.set_size(step.a, step.b); break;
        case S::add_rows: result = table.add_rows(step.a); break;
        case S::resize: result = table.resize(step.a, step.b); break;
        case S::clear: result = table.clear(); break;
        case S::reset: table.reset(); break;
      }
      EXPECT_EQ(result, step.expected) << c.name;
    }
    EXPECT_EQ(table.column_count(), c.columns) << c.name;
    EXPECT_EQ(table.row_count(), c.rows) << c.name;
  }
}

TEST(TableSize, CellsOutsideTheDeclaredSizeAreInvisibleUntilItGrows) {
  // Storing (0, 7) appends rows 0 to 6 one cell wide, so (0, 3) is stored empty while (1, 3) is
  // not stored, though both lie inside the declared 4 columns. The cell shows once add_rows(1)
  // makes 8 rows.
  class_table table;
  table.set_size(4, 7);
  EXPECT_EQ(table.set_cell_text(0, 7, "picture.gif"), 1);
  EXPECT_EQ(table.cell_length(0, 7), -1);
  EXPECT_EQ(table.get_string(0, 7), "");
  table.add_rows(1);
  EXPECT_EQ(table.row_count(), 8);
  EXPECT_EQ(table.get_string(0, 7), "picture.gif");
  // Rows appended on the way were filled with empty cells, up to the cell's column.
  EXPECT_EQ(table.cell_length(0, 3), 0);
  EXPECT_EQ(table.cell_length(1, 3), -1);
  // reset keeps the cells but hides them all.
  table.reset();
  EXPECT_EQ(table.cell_length(0, 7), -1);
  table.set_size(1, 8);
  EXPECT_EQ(table.cell_text(0, 7), "picture.gif");
}

TEST(TableCells, IntAndBoolReading) {
  struct Case {
    const char* text;
    int32_t as_int;
    int as_bool;
  };
  // The integer cases pin leading whitespace (blanks, tabs, line ends), a sign only when digits
  // follow it at once, text after the number ignored, and saturation at the int32 limits. The
  // boolean looks at the first character alone.
  const Case cases[] = {
      {" 42", 42, 0},          {"42abc", 42, 0},        {"abc", 0, 0},
      {"", 0, 0},              {"-17", -17, 0},         {"+8", 8, 0},
      {"1", 1, 1},             {"10", 10, 1},           {"1x", 1, 1},
      {"0", 0, 0},             {" 1", 1, 0},            {"true", 0, 0},
      {"\t\r\n 7", 7, 0},      {"99999999999", 2147483647, 0},
      {"-99999999999", -2147483647 - 1, 0},             {"2147483648", 2147483647, 0},
      {"-2147483648", -2147483647 - 1, 0},              {"- 5", 0, 0},
  };
  for (const Case& c : cases) {
    class_table table;
    table.set_size(1, 1);
    table.set_cell_text(0, 0, c.text);
    EXPECT_EQ(table.get_int(0, 0), c.as_int) << '"' << c.text << '"';
    EXPECT_EQ(table.get_bool(0, 0), c.as_bool) << '"' << c.text << '"';
  }
  class_table missing;
  missing.set_size(1, 1);
  EXPECT_EQ(missing.get_int(0, 0), 0);
  EXPECT_EQ(missing.get_bool(0, 0), 0);
}

TEST(TableCells, GetCellTextFitsOrGivesEmptyAndNeverOverruns) {
  // The text must be strictly shorter than the size for the NUL to fit. With size 3 only buffer[0]
  // becomes NUL, as the 'x' left at buffer[1] shows; size 0 or no buffer writes nothing and still
  // answers 1.
  class_table table;
  table.set_size(1, 1);
  table.set_cell_text(0, 0, "abc");
  char buffer[8];

  std::fill(std::begin(buffer), std::end(buffer), 'x');
  EXPECT_EQ(table.get_cell_text(0, 0, buffer, 4), 1);
  EXPECT_STREQ(buffer, "abc");

  std::fill(std::begin(buffer), std::end(buffer), 'x');
  EXPECT_EQ(table.get_cell_text(0, 0, buffer, 3), 1);  // no room for the NUL
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], 'x');

  std::fill(std::begin(buffer), std::end(buffer), 'x');
  EXPECT_EQ(table.get_cell_text(0, 0, buffer, 0), 1);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(table.get_cell_text(0, 0, nullptr, 8), 1);
}

TEST(TableCells, WriteLockRefusesOtherOperations) {
  // While the write lock is held, readers give their refusal values (an empty string, or 0 with
  // the buffer untouched) and writers answer 0; after release the stored cell is unchanged.
  class_table table;
  table.set_size(1, 1);
  table.set_cell_text(0, 0, "kept");
  ASSERT_EQ(table.lock(2), 1);
  EXPECT_EQ(table.lock(1), 0);
  EXPECT_EQ(table.lock(2), 0);
  EXPECT_EQ(table.set_cell_text(0, 0, "changed"), 0);
  EXPECT_EQ(table.set_size(3, 3), 0);
  EXPECT_EQ(table.clear(), 0);
  EXPECT_EQ(table.get_string(0, 0), "");
  char buffer[8] = "zzzzzzz";
  EXPECT_EQ(table.get_cell_text(0, 0, buffer, 8), 0);
  EXPECT_EQ(buffer[0], 'z');
  EXPECT_EQ(table.lock(0), 1);
  EXPECT_EQ(table.get_string(0, 0), "kept");

  // Read locks count; the state frees when the count drops to 0.
  EXPECT_EQ(table.lock(1), 1);
  EXPECT_EQ(table.lock(1), 1);
  EXPECT_EQ(table.lock(2), 0);
  table.lock(0);
  EXPECT_EQ(table.lock(2), 0);
  table.lock(0);
  EXPECT_EQ(table.lock(2), 1);
  table.lock(0);
  // An unknown kind changes nothing and answers 1.
  EXPECT_EQ(table.lock(7), 1);
}

TEST(ByteCells, EncodingIsMarkerAndLowercaseHex) {
  // Bytes become lowercase hex after the 11-character marker, so three bytes give 11 + 6 = 17
  // characters. No bytes at all answer 0; zero bytes answer 1 and leave the bare marker.
  class_table table;
  table.set_size(2, 1);
  const uint8_t gif[] = {0x47, 0x49, 0x46};
  EXPECT_EQ(table.set_cell_stream(0, 0, gif, 3), 1);
  EXPECT_EQ(table.cell_text(0, 0), "<CT_STREAM>474946");
  EXPECT_EQ(table.cell_length(0, 0), 11 + 2 * 3);
  const uint8_t high[] = {0xab, 0xcd, 0xef, 0x0a};
  table.set_cell_stream(1, 0, high, 4);
  EXPECT_EQ(table.cell_text(1, 0), "<CT_STREAM>abcdef0a");
  EXPECT_EQ(table.set_cell_stream(0, 0, nullptr, 3), 0);
  EXPECT_EQ(table.set_cell_stream(0, 0, gif, 0), 1);
  EXPECT_EQ(table.cell_text(0, 0), "<CT_STREAM>");
}

// Decoding a cell into a buffer with guard bytes after the given size.
struct DecodeCase {
  const char* name;
  std::string cell;
  // The room passed to get_cell_stream; the buffer carries four guard bytes after it.
  int64_t size;
  int answer;
  int64_t reported;            // size after the call
  std::vector<uint8_t> bytes;  // what the buffer starts with after the call
};

TEST(ByteCells, DecodingCases) {
  // With room 4, "474946" decodes three bytes and the closing 0; with room 3 the count is not
  // below the room, so only buffer[0] is zeroed. "4749a" has five digits, count 2, and the lone
  // "a" gives 0x0a. In "xx<CT_STREAM>41" decoding starts 11 characters in, at "M>41": "M>" gives 0
  // and "41" gives 0x41. Without a marker the answer is 0 and size keeps 4.
  const std::vector<DecodeCase> cases = {
      {"three bytes and the closing 0", "<CT_STREAM>474946", 4, 1, 3, {0x47, 0x49, 0x46, 0}},
      {"roomy buffer", "<CT_STREAM>00ff", 10, 1, 2, {0x00, 0xff, 0}},
      {"buffer equal to the count gets one 0", "<CT_STREAM>474946", 3, 1, 3, {0}},
      {"bare marker gives one 0 byte", "<CT_STREAM>", 1, 1, 0, {0}},
      {"odd digit count ends with the single digit", "<CT_STREAM>4749a", 4, 1, 2, {0x47, 0x49, 0x0a}},
      {"upper case digits decode too", "<CT_STREAM>ABcd", 3, 1, 2, {0xab, 0xcd, 0}},
      {"pair not starting with a digit gives 0", "<CT_STREAM>zz4g", 3, 1, 2, {0x00, 0x04, 0}},
      {"marker elsewhere: decoding still starts at 11", "xx<CT_STREAM>41", 4, 1, 2, {0x00, 0x41, 0}},
      {"no marker", "474946", 4, 0, 4, {0xee}},
      {"empty cell", "", 4, 0, 4, {0xee}},
  };
  for (const DecodeCase& c : cases) {
    class_table table;
    table.set_size(1, 1);
    table.set_cell_text(0, 0, c.cell);
    std::vector<uint8_t> buffer(static_cast<size_t>(c.size) + 4, 0xee);
    int64_t size = c.size;
    EXPECT_EQ(table.get_cell_stream(0, 0, buffer.data(), size), c.answer) << c.name;
    EXPECT_EQ(size, c.reported) << c.name;
    for (size_t i = 0; i < c.bytes.size(); ++i) {
      EXPECT_EQ(buffer[i], c.bytes[i]) << c.name << " byte " << i;
    }
    for (size_t i = static_cast<size_t>(c.size); i < buffer.size(); ++i) {
      EXPECT_EQ(buffer[i], 0xee) << c.name << ": written past the buffer at " << i;
    }
  }
}

TEST(ByteCells, ZeroSizedBufferIsNeverWritten) {
  // Room 0, from size 0 or from a null buffer, writes nothing but still reports the two bytes. A
  // cell outside the declared 1 × 1 is missing and leaves size alone.
  class_table table;
  table.set_size(1, 1);
  table.set_cell_text(0, 0, "<CT_STREAM>4142");
  uint8_t guard = 0xee;
  int64_t size = 0;
  EXPECT_EQ(table.get_cell_stream(0, 0, &guard, size), 1);
  EXPECT_EQ(guard, 0xee);
  EXPECT_EQ(size, 2);
  size = 5;
  EXPECT_EQ(table.get_cell_stream(0, 0, nullptr, size), 1);
  EXPECT_EQ(size, 2);
  int64_t untouched = 9;
  EXPECT_EQ(table.get_cell_stream(0, 1, &guard, untouched), 0);  // outside: missing
  EXPECT_EQ(untouched, 9);
}

TEST(ByteCells, FilesInAndOut) {
  TempDir dir;
  const std::string source = dir.file("source.bin");
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>(i * 7));
  write_file(source, bytes);
  write_file(dir.file("empty.bin"), "");

  class_table table;
  table.set_size(2, 2);
  // 1000 bytes become 11 + 2 × 1000 characters. Missing and empty files both answer -1 and store
  // no cell.
  EXPECT_EQ(table.set_cell_from_file(0, 0, source), 1000);
  EXPECT_EQ(table.cell_length(0, 0), 11 + 2000);
  EXPECT_EQ(table.set_cell_from_file(1, 0, dir.file("missing.bin")), -1);
  EXPECT_EQ(table.set_cell_from_file(1, 1, dir.file("empty.bin")), -1);
  EXPECT_EQ(table.cell_length(1, 0), -1);
  EXPECT_EQ(table.cell_length(1, 1), -1);

  struct Case {
    int32_t column, row;
    std::string cell;  // stored first when not empty
    int answer;
    std::string file;
  };
  // out.bin is refilled before each case. A bare marker writes an empty file and succeeds; a text
  // cell or a missing cell fails, yet the file is still emptied, because it is opened for writing
  // before the cell is read.
  const std::vector<Case> cases = {
      {0, 0, "", 1, bytes},
      {0, 1, "<CT_STREAM>", 1, ""},
      {1, 0, "not a byte cell", 0, ""},
      {1, 1, "", 0, ""},  // missing cell
  };
  for (const Case& c : cases) {
    if (!c.cell.empty()) table.set_cell_text(c.column, c.row, c.cell);
    const std::string out = dir.file("out.bin");
    write_file(out, "previous content");
    EXPECT_EQ(table.write_cell_to_file(c.column, c.row, out), c.answer) << c.cell;
    EXPECT_EQ(read_file(out), c.file) << c.cell;
  }
  // A directory that does not exist makes the open fail, so the answer is 0.
  EXPECT_EQ(table.write_cell_to_file(0, 0, dir.file("no/such/folder/out.bin")), 0);
}

// Each text is read from a copy and in place (ending at a NUL, junk after it).
TEST(TableParse, ReadingCases) {
  // Declares 3 rows of 2 columns with nothing between the tags: the reader needs no line ends or
  // indentation.
  const std::string head =
      "<CLASS_TABLE_ROWS>3</CLASS_TABLE_ROWS><CLASS_TABLE_COLUMNS>2</CLASS_TABLE_COLUMNS>";
  const std::string cell_a = "<CLASS_TABLE_COLUMN>a</CLASS_TABLE_COLUMN>";
  const std::string cell_b = "<CLASS_TABLE_COLUMN>b</CLASS_TABLE_COLUMN>";
  const std::string row = "<CLASS_TABLE_ROW>";
  // Takes rows before columns, the reverse of set_size's order.
  const auto sized = [](int rows, int columns) {
    return "<CLASS_TABLE_ROWS>" + std::to_string(rows) + "</CLASS_TABLE_ROWS><CLASS_TABLE_COLUMNS>" +
           std::to_string(columns) + "</CLASS_TABLE_COLUMNS>";
  };
  const auto cell = [](const std::string& text) {
    return "  <CLASS_TABLE_COLUMN>" + text + "</CLASS_TABLE_COLUMN>\r\n";
  };
  struct Case {
    const char* name;
    std::string text;
    int answer;
    int32_t columns, rows;
    std::vector<std::string> cells;  // row by row, column by column
  };
  // In the short-row case, row 0 takes "b" from the second row's first cell; row 1 then starts at
  // the third row tag, giving a b / b a, and the missing fourth row tag ends the read with 2 rows.
  // In the byte-cell case without an end tag, row 0 is incomplete, so the table keeps its 2
  // columns but 0 rows.
  const std::vector<Case> cases = {
      {"whole", head + row + cell_a + cell_b + row + cell_b + cell_a + row + cell_a + cell_a, 1, 2,
       3, {"a", "b", "b", "a", "a", "a"}},
      {"fewer rows than declared is a success", head + row + cell_a + cell_b, 1, 2, 1, {"a", "b"}},
      {"last row without its column end tag fails and keeps the rows before",
       head + row + cell_a + cell_b + row + cell_a + "<CLASS_TABLE_COLUMN>b", 0, 2, 1, {"a", "b"}},
      {"last row short of columns", head + row + cell_a + cell_b + row + cell_a, 0, 2, 1,
       {"a", "b"}},
      {"extra columns in a row are skipped",
       head + row + cell_a + cell_b + cell_a + cell_a + row + cell_b + cell_b + row + cell_a +
           cell_b, 1, 2, 3, {"a", "b", "b", "b", "a", "b"}},
      // The next row search starts inside the borrowed row, so that row's rest is skipped.
      {"a short row takes cells from the following row",
       head + row + cell_a + row + cell_b + cell_a + cell_b + row + cell_b + cell_a, 1, 2, 2,
       {"a", "b", "b", "a"}},
      {"no rows element", "<CLASS_TABLE_COLUMNS>2</CLASS_TABLE_COLUMNS>", 0, 0, 0, {}},
      {"no columns element", "<CLASS_TABLE_ROWS>1</CLASS_TABLE_ROWS>", 0, 0, 0, {}},
      {"columns element before the rows end is not seen",
       "<CLASS_TABLE_COLUMNS>2</CLASS_TABLE_COLUMNS><CLASS_TABLE_ROWS>1</CLASS_TABLE_ROWS>", 0, 0,
       0, {}},
      {"zero columns leave the table unsized",
       "<CLASS_TABLE_ROWS>2</CLASS_TABLE_ROWS><CLASS_TABLE_COLUMNS>0</CLASS_TABLE_COLUMNS>", 1, 0,
       0, {}},
      {"counts that are not numbers read as 0",
       "<CLASS_TABLE_ROWS>x</CLASS_TABLE_ROWS><CLASS_TABLE_COLUMNS>1</CLASS_TABLE_COLUMNS>", 1, 1,
       0, {}},
      {"huge row count stops at the rows present",
       "<CLASS_TABLE_ROWS>99999999999</CLASS_TABLE_ROWS><CLASS_TABLE_COLUMNS>1</CLASS_TABLE_COLUMNS>" +
           row + cell_a, 1, 1, 1, {"a"}},
      // A cell ends at the first column end tag after its start, and the next search starts at
      // the cell's start again: tag texts inside a cell are taken as markup.
      {"byte cells and a lone <", sized(2, 2) + row + cell("<CT_STREAM>6869") + cell("a < b") + row +
           cell("<CT_STREAM>") + cell("<"), 1, 2, 2, {"<CT_STREAM>6869", "a < b", "<CT_STREAM>", "<"}},
      {"quotes, line ends and an end tag without its >",
       sized(1, 2) + row + cell("say \"hi\"\r\n'x'") + cell("</CLASS_TABLE_COLUMN </CLASS_TABLE_COLUMNX"),
       1, 2, 1, {"say \"hi\"\r\n'x'", "</CLASS_TABLE_COLUMN </CLASS_TABLE_COLUMNX"}},
      {"a column tag inside a cell starts the next cell",
       sized(1, 2) + row + cell("a<CLASS_TABLE_COLUMN>b") + cell("c"), 1, 2, 1, {"a<CLASS_TABLE_COLUMN>b", "b"}},
      {"a row tag inside a cell starts the next row",
       sized(2, 1) + row + cell("<CT_STREAM>00<CLASS_TABLE_ROW>" + cell("b")) + row + cell("c"), 1, 1, 2,
       {"<CT_STREAM>00<CLASS_TABLE_ROW>  <CLASS_TABLE_COLUMN>b", "b"}},
      {"other tag texts inside a cell are text",
       sized(2, 1) + row + cell("<CLASS_TABLE_XML>x</CLASS_TABLE_ROW>") + row + cell("<CLASS_TABLE_ROWS>"), 1,
       1, 2, {"<CLASS_TABLE_XML>x</CLASS_TABLE_ROW>", "<CLASS_TABLE_ROWS>"}},
      {"a byte cell without its end tag",
       sized(1, 2) + row + cell("a") + "  <CLASS_TABLE_COLUMN><CT_STREAM>00ff<", 0, 2, 0, {}},
  };
  for (const Case& c : cases) {
    for (bool in_place : {false, true}) {
      class_table table;
      // A NUL, then a row tag, are appended for the in-place read; a reader that went past the NUL
      // would find an extra row in the cases with fewer rows than declared and change their
      // result.
      const int answer = in_place ? table.parse_xml_in_place(c.text + std::string("\0<CLASS_TABLE_ROW>", 18),
                                                             std::make_shared<TextBacking>())
                                  : table.parse_xml(c.text);
      const std::string name = std::string(c.name) + (in_place ? ", in place" : "");
      EXPECT_EQ(answer, c.answer) << name;
      EXPECT_EQ(table.column_count(), c.columns) << name;
      EXPECT_EQ(table.row_count(), c.rows) << name;
      for (size_t i = 0; i < c.cells.size(); ++i) {
        // Expected cells are listed row by row: index i is column i % columns of row i / columns.
        const int32_t column = static_cast<int32_t>(i % size_t(c.columns));
        const int32_t r = static_cast<int32_t>(i / size_t(c.columns));
        EXPECT_EQ(table.cell_text(column, r), c.cells[i]) << name << " cell " << i;
      }
    }
  }
}

TEST(TableParse, FailedReadLeavesAnEarlierTableUntouched) {
  class_table table;
  table.set_size(1, 1);
  table.set_cell_text(0, 0, "kept");
  // The text has no rows element, so parse answers 0 before resizing or storing anything.
  EXPECT_EQ(table.parse_xml("no table here"), 0);
  EXPECT_EQ(table.cell_text(0, 0), "kept");
  EXPECT_EQ(table.row_count(), 1);
}

TEST(TableParse, LoadXmlTextStopsAtNulAndRefusesNoText) {
  class_table table;
  EXPECT_EQ(table.load_xml_text(nullptr), 0);
  std::string text = kTwoByOneText;
  // The search from 100, where the columns line starts, passes the "1.0" of the declaration and
  // lands on the first cell's "0".
  text.replace(text.find('0', 100), 1, std::string("\0", 1));
  // The NUL cuts the text inside the first cell: its end tag is never seen.
  EXPECT_EQ(table.load_xml_text(text.c_str()), 0);
  // The counts were read and the size set before the cell failed, so the table keeps 2 columns but
  // shrinks to its 0 complete rows.
  EXPECT_EQ(table.column_count(), 2);
  EXPECT_EQ(table.row_count(), 0);
  class_table whole;
  EXPECT_EQ(whole.load_xml_text(kTwoByOneText.c_str()), 1);
  EXPECT_EQ(whole.cell_text(0, 0), "0");
  EXPECT_EQ(whole.cell_length(1, 0), 0);
}

// Reading in place (large cells pointing into the text, the text ending at its first NUL) gives
// what reading a copy of the text cut at its first NUL gives, wherever the NUL stands; the backing
// is told where the read has got, when it has ended and which cell was decoded.
TEST(TableParse, InPlaceReadMatchesACopyCutAtTheFirstNul) {
  // Records the furthest point passed, how often the read ended and each cell reported as decoded;
  // the fields are mutable because the hooks are const.
  struct Recorder : TextBacking {
    mutable size_t furthest = 0;
    mutable int ended = 0;
    mutable std::vector<std::string> decoded;
    void passed(std::string_view, size_t upto) const override { furthest = std::max(furthest, upto); }
    void done_with(std::string_view cell) const override { decoded.emplace_back(cell); }
    void read_done() const override { ++ended; }
  };
  class_table source;
  source.set_size(2, 3);
  source.set_cell_text(0, 0, "name.gif");
  // A picture large enough to stay in the text.
  std::string bytes(kInPlaceCellMinimum, '\x5a');
  bytes.replace(0, 5, std::string("GIF\0\xff", 5));
  source.set_cell_stream(1, 0, reinterpret_cast<const uint8_t*>(bytes.data()), int64_t(bytes.size()));
  source.set_cell_text(0, 1, "a <b> c");
  source.set_cell_text(1, 2, "6000");
  const std::string text = source.to_xml();
  std::vector<std::string> texts = {text, text + std::string(1, '\0') + "<CLASS_TABLE_ROW>junk"};
  // A NUL at every place of interest: in the counts, in a tag, in a cell, between rows.
  for (const char* at : {"3</CLASS_TABLE_ROWS>", "_COLUMNS>", "CT_STREAM>4", "a <b", "</CLASS_TABLE_ROW>", "6000"}) {
    std::string cut = text;
    cut[cut.find(at) + 2] = '\0';
    texts.push_back(cut);
  }
  for (const std::string& t : texts) {
    class_table copy, in_place;
    // The copy is read only up to the first NUL, through c_str.
    const int copied = copy.parse_xml(std::string_view(t.c_str()));
    auto backing = std::make_shared<Recorder>();
    EXPECT_EQ(in_place.parse_xml_in_place(t, backing), copied) << t.substr(0, 200);
    EXPECT_EQ(in_place.to_xml(), copy.to_xml()) << t.substr(0, 200);
    // The backing is never told of a point past the text, and read_done arrives once per read.
    EXPECT_LE(backing->furthest, t.size());
    EXPECT_EQ(backing->ended, 1);
  }
  std::string mapped = text;
  class_table table;
  auto backing = std::make_shared<Recorder>();
  ASSERT_EQ(table.parse_xml_in_place(mapped, backing), 1);
  TempDir dir;
  // Writing the large cell out decodes it and must report that one cell, with its own text, to
  // done_with.
  ASSERT_EQ(table.write_cell_to_file(1, 0, dir.file("out.bin")), 1);
  EXPECT_EQ(read_file(dir.file("out.bin")), bytes);
  ASSERT_EQ(backing->decoded.size(), 1u);
  EXPECT_EQ(backing->decoded[0], table.cell_text(1, 0));
  // The small cells were copied: reading them never touches the text again (a mapped text's
  // pages would come back into the process with each of them).
  mapped.replace(mapped.find("name.gif"), 8, "gone.gif");
  mapped.replace(mapped.find("6000"), 4, "9999");
  EXPECT_EQ(table.cell_text(0, 0), "name.gif");
  EXPECT_EQ(table.cell_text(1, 2), "6000");
  // A cell written over is the table's own again.
  table.set_cell_text(0, 0, "other.gif");
  EXPECT_EQ(table.cell_text(0, 0), "other.gif");
  EXPECT_EQ(table.cell_text(0, 1), "a <b> c");
}

// The in-place reader looks at the text a window at a time: wherever a window ends (inside a
// tag, a count, a cell, between rows) and wherever a NUL cuts the text near that end, it reads
// what a copy of the text cut at its NUL reads.
TEST(TableParse, InPlaceReadIsTheSameWhereverItsWindowEnds) {
  class_table source;
  source.set_size(3, 2);
  source.set_cell_text(0, 0, "first.jpg");
  source.set_cell_text(1, 0, "pad");
  source.set_cell_text(2, 0, "6000");
  source.set_cell_text(0, 1, "a <b> \"c\"");
  const uint8_t bytes[] = {0x00, 0x47, 0xff, 0x10};
  source.set_cell_stream(1, 1, bytes, 4);
  source.set_cell_text(2, 1, "0");
  const size_t window = TableTextSearch::kDefaultWindow;
  const std::string plain = source.to_xml();
  // The padding cell moves everything after it across the end of the first window, one byte a
  // step, so that every byte of the second row's markup and cells meets that end.
  const size_t tail = plain.size() - plain.find("pad") - 3;
  for (size_t shift = 0; shift <= tail + 1; ++shift) {
    // The text is then window + shift characters long: the part before the padding, pad bytes,
    // then the tail. At shift 0 the text ends at the window's end; as shift grows, the tail's
    // start moves from window − tail to one past the window, a byte per step.
    const size_t pad = window - plain.find("pad") - tail + shift;
    source.set_cell_text(1, 0, std::string(pad, 'p'));
    const std::string text = source.to_xml();
    std::vector<std::string> texts = {text};
    // A NUL at the window's last byte, at its end and just after it checks that both readers treat
    // a cut near that boundary alike.
    for (size_t at : {window - 1, window, window + 1}) {
      if (at >= text.size()) continue;
      std::string cut = text;
      cut[at] = '\0';
      texts.push_back(cut);
    }
    for (const std::string& t : texts) {
      class_table copy, in_place;
      const int copied = copy.parse_xml(std::string_view(t.c_str()));
      ASSERT_EQ(in_place.parse_xml_in_place(t, std::make_shared<TextBacking>()), copied) << "shift " << shift;
      ASSERT_EQ(in_place.to_xml(), copy.to_xml()) << "shift " << shift;
    }
    class_table whole;
    // A text without a NUL must give back every cell of the source, the byte cell included.
    ASSERT_EQ(whole.parse_xml_in_place(text, std::make_shared<TextBacking>()), 1) << "shift " << shift;
    for (int32_t r = 0; r < 2; ++r)
      for (int32_t c = 0; c < 3; ++c) ASSERT_EQ(whole.cell_text(c, r), source.cell_text(c, r)) << "shift " << shift;
  }
}

TEST(TableParse, CellsBreakingTheTextAreFound) {
  // A cell breaks the text only with a complete tag text, brackets included, or a NUL; a missing
  // bracket or an extra letter keeps it fine. The breaking cell sits at (1, 1) after a fine (0,
  // 0), so the answer must name (1, 1).
  struct Case {
    std::string cell;
    bool breaks;
  };
  const std::vector<Case> cases = {
      {"plain text", false},
      {"CLASS_TABLE_COLUMN without brackets", false},
      {"<CLASS_TABLE_ROWSX>", false},
      {"x</CLASS_TABLE_COLUMN>y", true},
      {"<CLASS_TABLE_COLUMN>", true},
      {"<CLASS_TABLE_ROW>", true},
      {"</CLASS_TABLE_ROW>", true},
      {"<CLASS_TABLE_ROWS>", true},
      {"<CLASS_TABLE_XML>", true},
      {"</CLASS_TABLE_COLUMNS>", true},
      {std::string("nul\0inside", 10), true},
  };
  for (const Case& c : cases) {
    class_table table;
    table.set_size(2, 2);
    table.set_cell_text(0, 0, "fine");
    table.set_cell_text(1, 1, c.cell);
    const auto found = find_cell_breaking_text(table);
    EXPECT_EQ(found.has_value(), c.breaks) << c.cell;
    if (found) {
      EXPECT_EQ(found->first, 1);
      EXPECT_EQ(found->second, 1);
    }
  }
}

}  // namespace
}  // namespace slideshow
