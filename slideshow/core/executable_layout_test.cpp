/*
 * Tests the layout rules on byte strings built by hand, then reading and loading shows from files,
 * then ExecutableWriter against the probe program, which prints what slideshow it finds in itself.
 * Each test that takes the Layout fixture gets its own temporary folder, removed after the test
 * with everything in it. The helpers build Linux and Windows layouts byte by byte, independently
 * of the writer. The creation tests check that every refusal or failure leaves an earlier output
 * byte for byte, with no temporary file left beside it.
 */
#include "slideshow/core/executable_layout.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "slideshow/core/slideshow_rows.h"

namespace slideshow {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Little-endian bytes of value, built separately from the library's own writer so that the tests
// do not only check that code against itself; for example, le(512, 4) gives the bytes 00 02 00 00.
std::string le(uint64_t value, int width) {
  std::string out;
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  return out;
}

// Runs a program and returns what it printed, with its exit status.
std::pair<int, std::string> run(const std::string& program) {
  // The single quotes let a path with spaces reach the shell as one word, and 2>&1 puts error
  // messages into the returned text.
  std::FILE* pipe = popen(("'" + program + "' 2>&1").c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
  const int status = pclose(pipe);
  // A child that did not exit normally, for instance one killed by a signal, reports -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "layout.XXXXXX").string();
    // mkdtemp fills in the XXXXXX of pattern in place, so dir_ takes the path of the folder it
    // created.
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

std::string linux_file(const std::string& program, const std::string& text) {
  // The NUL is counted in the text length: for a 300-byte program and "<table/>" the trailer holds
  // 300 and 9, and the file is 300 + 9 + 24 = 333 bytes.
  return program + text + '\0' + layout_trailer(program.size(), text.size() + 1);
}

// Writes "MZ", padding up to offset 80, n as four little-endian bytes, then padding up to size; a
// size below 84 cuts into the length field. first_of_length_field overwrites the lowest byte of n.
std::string windows_file(uint32_t n, size_t size, char first_of_length_field = 0) {
  std::string bytes = "MZ";
  bytes.resize(80, 'p');
  bytes += le(n, 4);
  if (first_of_length_field != 0) bytes[80] = first_of_length_field;
  bytes.resize(size, 't');
  return bytes;
}

TEST(LayoutBytes, TrailerAndOffsetCases) {
  const std::string program(300, '\x7f');
  const std::string valid = linux_file(program, "<table/>");
  std::string bad_nul = valid;
  // valid.size() - 25 is the byte just before the 24-byte trailer, the NUL that must be there.
  bad_nul[valid.size() - 25] = 'x';
  std::string bad_magic = valid;
  bad_magic[valid.size() - 1] = '2';
  // No text and no NUL: the trailer claims a text of 0 bytes, which the reader refuses with text <
  // 1.
  std::string zero_text = program + layout_trailer(300, 0);
  // size is 300 + 1 + 24 = 325, so room is 301; a program length of all ones exceeds room and is
  // refused, where adding the lengths would wrap around.
  std::string overflow = program + '\0' + le(~uint64_t{0}, 8) + le(302, 8) + "TAVSHOW1";
  // The file is 329 bytes, so room is 305 and the true text is 5 bytes; the claimed 100 does not
  // match.
  std::string lying_long = program + "text" + '\0' + layout_trailer(300, 100) ;
  // 299 + 5 = 304, one short of room 305: lengths must fill the file exactly, not merely fit in
  // it.
  std::string lying_short = program + "text" + '\0' + layout_trailer(299, 5);
  // The file starts with "MZ", so only the offset rule applies; its length 0x54 has "T" as its low
  // byte and is refused, and the valid Linux trailer at the end is never read.
  std::string mz_and_trailer = windows_file(0x54, 100) + '\0' + layout_trailer(0, 101);

  struct Case {
    const char* name;
    std::string bytes;
    bool present;
    uint64_t offset, length;
  };
  const std::vector<Case> cases = {
      {"plain program", program, false, 0, 0},
      {"empty file", "", false, 0, 0},
      {"valid trailer", valid, true, 300, 9},
      {"byte before the trailer is not NUL", bad_nul, false, 0, 0},
      {"wrong magic", bad_magic, false, 0, 0},
      {"truncated by one byte", valid.substr(0, valid.size() - 1), false, 0, 0},
      {"only the trailer's end", valid.substr(valid.size() - 20), false, 0, 0},
      {"text length 0", zero_text, false, 0, 0},
      {"lengths overflow", overflow, false, 0, 0},
      {"lengths larger than the file", lying_long, false, 0, 0},
      {"lengths shorter than the file", lying_short, false, 0, 0},
      {"MZ: length at offset 80", windows_file(100, 200), true, 100, 100},
      {"MZ: small length", windows_file(85, 86), true, 85, 1},
      // 84 is 0x54, "T": it reads as the stub message of a program without a slideshow.
      {"MZ: length 84 looks like the stub message", windows_file(84, 200), false, 0, 0},
      {"MZ: length below 84", windows_file(83, 200), false, 0, 0},
      {"MZ: length 0", windows_file(0, 200), false, 0, 0},
      {"MZ: length equal to the size", windows_file(200, 200), false, 0, 0},
      {"MZ: length past the end", windows_file(5000, 200), false, 0, 0},
      {"MZ: length with the high bit set", windows_file(0x80000064u, 200), false, 0, 0},
      {"MZ: stub message at offset 80", windows_file(0x54, 200, 'T'), false, 0, 0},
      {"MZ: shorter than the length field", std::string("MZ") + std::string(60, 'x'), false, 0, 0},
      {"MZ: trailer is not looked at", mz_and_trailer, false, 0, 0},
  };
  // Whether or not a show is found, program_length must be the own length: the table offset when
  // present, the whole size when absent.
  for (const Case& c : cases) {
    const SlideshowSpan span = locate_slideshow(c.bytes);
    EXPECT_EQ(span.present, c.present) << c.name;
    if (c.present) {
      EXPECT_EQ(span.table_offset, c.offset) << c.name;
      EXPECT_EQ(span.table_length, c.length) << c.name;
      EXPECT_EQ(span.program_length, c.offset) << c.name;
      EXPECT_LE(span.table_offset + span.table_length, c.bytes.size()) << c.name;
    } else {
      EXPECT_EQ(span.program_length, c.bytes.size()) << c.name;
    }
  }
}

// The length field holds 512, whose low byte is 0 and so not "T". The text starts at 512 and ends
// at the first NUL, so the junk after it must not reach either reader.
TEST_F(Layout, HandMadeWindowsFileIsReadByTheOffsetRule) {
  class_table table;
  table.set_size(2, 1);
  table.set_cell_text(0, 0, "6000");
  table.set_cell_text(1, 0, "from windows");
  std::string bytes = "MZ";
  bytes.resize(80, '\x90');
  bytes += le(512, 4);
  bytes.resize(512, '\x90');
  bytes += table.to_xml();
  bytes += '\0';
  bytes += "junk after the NUL";
  write_file(file("show.exe"), bytes);

  class_table back;
  EXPECT_EQ(load_appended_slideshow(file("show.exe"), back), AppendedState::present);
  EXPECT_EQ(back.cell_text(1, 0), "from windows");
  std::string text;
  EXPECT_EQ(read_appended_text(file("show.exe"), text), AppendedState::present);
  EXPECT_EQ(text, table.to_xml());
}

TEST_F(Layout, MissingFileIsUnreadable) {
  class_table table;
  EXPECT_EQ(load_appended_slideshow(file("missing"), table), AppendedState::unreadable);
  SlideshowSpan span;
  EXPECT_EQ(read_layout(file("missing"), span), AppendedState::unreadable);
}

class ExecutableFromProbe : public Layout {
 protected:
  struct Picture {
    std::string name;
    std::string file;  // whose bytes the row stores
    std::string time = "2500";
  };

  static class_table settings_rows() {
    class_table table;
    ShowOptions options;
    options.display_time = "2500";
    start_show_table(table, options, "FrmMain.BtnOk=\"Ja\"\r\n", "");
    return table;
  }

  // Writes a show as the creators do: the program part, the settings rows, then one row per
  // picture whose bytes the writer reads from its file. stored: whether each picture got bytes.
  static bool write_show(const std::string& program, const std::vector<Picture>& pictures,
                         const std::string& out, std::string& error,
                         const class_table& settings = settings_rows(),
                         std::vector<bool>* stored = nullptr) {
    ExecutableWriter writer;
    bool ok = writer.begin(program, out) &&
              writer.begin_table(settings.column_count(),
                                 settings.row_count() + static_cast<int32_t>(pictures.size())) &&
              writer.add_table_rows(settings);
    std::vector<bool> got;
    for (const Picture& p : pictures) {
      // Four cells per row: the name, a file cell of p.file's bytes, the time and "0". With one
      // file cell per row, got.at(0) is that cell's stored flag.
      ok = ok && writer.add_row({{p.name}, {{}, &p.file}, {p.time}, {"0"}}, &got);
      if (stored && ok) stored->push_back(got.at(0));
    }
    ok = ok && writer.finish_table();
    error = writer.error();
    return ok;
  }

  Picture chart() {
    write_file(file("chart.gif"), std::string("GIF89a\0\x01\x02", 9));
    return {"chart.gif", file("chart.gif")};
  }

  // The probe program's path, given through the SLIDESHOW_PROBE macro.
  const std::string probe_ = SLIDESHOW_PROBE;
};

TEST_F(ExecutableFromProbe, WrittenExecutableStillRunsAndReadsItsSlideshow) {
  // Pictures larger than the writer's reading piece, empty and missing ones.
  std::string large(size_t{5} << 19, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 7919) >> 3);
  write_file(file("large.jpg"), large);
  write_file(file("empty.gif"), "");
  const std::vector<Picture> pictures = {chart(),
                                         {"large.jpg", file("large.jpg"), "abc"},
                                         {"empty.gif", file("empty.gif")},
                                         {"gone.jpg", file("gone.jpg")}};
  std::string error;
  std::vector<bool> stored;
  ASSERT_TRUE(write_show(probe_, pictures, file("show"), error, settings_rows(), &stored)) << error;
  EXPECT_EQ(error, "");
  // Only the first two pictures get bytes: the empty file is refused by its size of 0 and the
  // missing one by the failing open, and both give empty cells.
  EXPECT_EQ(stored, (std::vector<bool>{true, true, false, false}));

  // The same show as a table held whole gives the same table text.
  class_table expected = settings_rows();
  for (const Picture& p : pictures) {
    const int32_t row = expected.row_count();
    expected.set_cell_text(0, row, p.name);
    expected.set_cell_from_file(1, row, p.file);
    expected.set_cell_text(2, row, p.time);
    expected.set_cell_text(3, row, "0");
    expected.add_rows(1);
  }
  const std::string text = expected.to_xml();
  const std::string program = read_file(probe_);
  const std::string show = read_file(file("show"));
  // Program, table text, its NUL and the 24-byte trailer, with no other bytes.
  ASSERT_EQ(show.size(), program.size() + text.size() + 1 + 24);
  EXPECT_EQ(show.compare(0, program.size(), program), 0) << "program bytes changed";
  EXPECT_TRUE(show.compare(program.size(), text.size(), text) == 0) << "table text differs";
  // The last 45 bytes: the 20-byte closing tag line, the NUL and the trailer.
  EXPECT_EQ(show.substr(show.size() - 24 - 21), "</CLASS_TABLE_XML>\r\n" + std::string(1, '\0') +
                                                    layout_trailer(program.size(), text.size() + 1));
  struct stat info {};
  ASSERT_EQ(stat(file("show").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);

  class_table back;
  ASSERT_EQ(load_appended_slideshow(file("show"), back), AppendedState::present);
  // The large picture is the second picture row; its bytes must come back whole through the mapped
  // text.
  ASSERT_EQ(back.write_cell_to_file(1, kFirstPictureRow + 1, file("large.out")), 1);
  EXPECT_TRUE(read_file(file("large.out")) == large);

  const auto [status, output] = run(file("show"));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output,
            "slideshow 4x11 interval 2500\npicture chart.gif 2500\npicture large.jpg abc\n"
            "picture empty.gif 2500\npicture gone.jpg 2500\n");
  // The probe file itself has nothing appended.
  EXPECT_EQ(run(probe_).second, "no slideshow\n");
}

// The first show is the program of the second. begin copies only its own length, so the first
// show's table is dropped and the program part is again exactly the probe's size.
TEST_F(ExecutableFromProbe, SlideshowsNeverNest) {
  std::string error;
  ASSERT_TRUE(write_show(probe_, {chart()}, file("first"), error));
  class_table second;
  second.set_size(1, 1);
  second.set_cell_text(0, 0, "second");
  ASSERT_TRUE(write_show(file("first"), {}, file("second"), error, second));
  SlideshowSpan span;
  ASSERT_EQ(read_layout(file("second"), span), AppendedState::present);
  EXPECT_EQ(span.program_length, std::filesystem::file_size(probe_));
  class_table back;
  load_appended_slideshow(file("second"), back);
  EXPECT_EQ(back.cell_text(0, 0), "second");
  EXPECT_EQ(back.row_count(), 1);
}

// Neither a stripped show nor a stripped probe may seem to hold a slideshow: the loader must
// answer none and the program must print that it has none.
TEST_F(ExecutableFromProbe, StrippedCopiesReadAsNoSlideshow) {
  std::string error;
  ASSERT_TRUE(write_show(probe_, {chart()}, file("show"), error));
  for (const std::string& source : {file("show"), probe_}) {
    const std::string stripped = file("stripped");
    std::filesystem::remove(stripped);
    ASSERT_EQ(std::system(("strip -o '" + stripped + "' '" + source + "'").c_str()), 0);
    class_table back;
    EXPECT_EQ(load_appended_slideshow(stripped, back), AppendedState::none) << source;
    EXPECT_EQ(back.row_count(), 0);
    const auto [status, output] = run(stripped);
    EXPECT_EQ(output, "no slideshow\n") << source;
  }
}

// A damaged or cut show: a table text cut short inside a row (the trailer still well-formed)
// still counts as a slideshow with the complete rows before the cut; a NUL inside a picture's
// bytes ends the text there; a file cut short has lost its trailer and carries no slideshow.
TEST_F(ExecutableFromProbe, DamagedOrCutShows) {
  std::string large(size_t{3} << 18, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 7919) >> 3);
  write_file(file("large.jpg"), large);
  std::string error;
  ASSERT_TRUE(write_show(probe_, {chart(), {"large.jpg", file("large.jpg")}, chart()}, file("show"), error));
  const std::string show = read_file(file("show"));
  const uint64_t program = std::filesystem::file_size(probe_);
  const std::string part = show.substr(0, program);
  // The text without the 25-byte tail, that is, the NUL and the trailer.
  const std::string text = show.substr(program, show.size() - program - kLayoutTailSize);
  // Start of the large picture's byte stream: the first stream marker after its name.
  const size_t large_hex = text.find("<CT_STREAM>", text.find("large.jpg"));
  struct Case {
    const char* name;
    std::string bytes;
    AppendedState state;
    int32_t rows;
  };
  std::string nul_inside = text;
  // 300001 bytes into that stream lies inside its hex digits.
  nul_inside[large_hex + 300001] = '\0';
  const std::vector<Case> cases = {
      {"text cut inside the first picture row", linux_file(part, text.substr(0, text.find("chart.gif"))),
       AppendedState::present, 7},
      {"text cut inside the large picture's bytes", linux_file(part, text.substr(0, large_hex + 300001)),
       AppendedState::present, 8},
      {"a NUL inside the large picture's bytes", linux_file(part, nul_inside), AppendedState::present, 8},
      {"file cut short", show.substr(0, show.size() - 1000), AppendedState::none, 0},
  };
  for (const Case& c : cases) {
    write_file(file("damaged"), c.bytes);
    class_table back;
    EXPECT_EQ(load_appended_slideshow(file("damaged"), back), c.state) << c.name;
    EXPECT_EQ(back.row_count(), c.rows) << c.name;
    if (c.rows > 0) {
      EXPECT_EQ(read_show_settings(back).timer_interval, 2500) << c.name;
      EXPECT_EQ(show_language_text(back), "FrmMain.BtnOk=\"Ja\"\r\n") << c.name;
    }
    // Only when the cut falls after the first picture row must that row have come back whole,
    // bytes included.
    if (c.rows > kFirstPictureRow) {
      EXPECT_EQ(back.cell_text(0, kFirstPictureRow), "chart.gif") << c.name;
      EXPECT_EQ(back.write_cell_to_file(1, kFirstPictureRow, file("chart.out")), 1) << c.name;
      EXPECT_EQ(read_file(file("chart.out")), std::string("GIF89a\0\x01\x02", 9)) << c.name;
    }
  }
}

// The names in the test folder: an output must never leave a temporary file beside it.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ExecutableFromProbe, RefusedOrFailedCreationLeavesAnEarlierShowByteForByte) {
  const Picture good = chart();
  std::string error;
  ASSERT_TRUE(write_show(probe_, {good}, file("show"), error));
  const std::string earlier = read_file(file("show"));
  const std::vector<std::string> names = names_in(dir_);

  // A refused row (a name holding the table's tag text), and a program part that cannot be read.
  struct Case {
    const char* what;
    std::string program;
    Picture picture;
  };
  const Case cases[] = {
      {"tag text in a cell", probe_, {"name</CLASS_TABLE_COLUMN>trick", good.file}},
      {"no program part", file("no-program"), good},
  };
  for (const Case& c : cases) {
    // The tag text is refused by add_row before anything is written; the missing program fails in
    // begin's fopen. Either way fail() must drop the temporary file.
    EXPECT_FALSE(write_show(c.program, {c.picture}, file("show"), error)) << c.what;
    EXPECT_EQ(error, "File error with: " + file("show")) << c.what;
    EXPECT_EQ(read_file(file("show")), earlier) << c.what;
    EXPECT_EQ(names_in(dir_), names) << c.what;
  }

  // Rows that do not add up to the declared count.
  const class_table settings = settings_rows();
  // With two rows more than added, finish_table finds rows_left_ at 1. With one fewer,
  // add_table_rows already fails on the last settings row, when rows_left_ is 0.
  for (const int32_t declared : {settings.row_count() + 2, settings.row_count() - 1}) {
    ExecutableWriter writer;
    ASSERT_TRUE(writer.begin(probe_, file("show")));
    ASSERT_TRUE(writer.begin_table(settings.column_count(), declared));
    const bool rows = writer.add_table_rows(settings) &&
                      writer.add_row({{good.name}, {{}, &good.file}, {"6000"}, {"0"}});
    // Only one of the two steps has to fail, so both are checked together.
    EXPECT_FALSE(rows && writer.finish_table()) << declared;
    EXPECT_EQ(writer.error(), "File error with: " + file("show")) << declared;
    EXPECT_EQ(read_file(file("show")), earlier) << declared;
    EXPECT_EQ(names_in(dir_), names) << declared;
  }

  // A creation stopped after its program part.
  ExecutableWriter writer;
  ASSERT_TRUE(writer.begin(probe_, file("show")));
  writer.abandon();
  EXPECT_EQ(read_file(file("show")), earlier);
  EXPECT_EQ(names_in(dir_), names);

  // A writer dropped half-way (an exception unwinding the creation) leaves nothing behind.
  {
    ExecutableWriter dropped;
    ASSERT_TRUE(dropped.begin(probe_, file("show")));
  }
  EXPECT_EQ(names_in(dir_), names);
}

TEST_F(ExecutableFromProbe, FileFailuresAreReported) {
  const Picture picture = chart();
  std::string error;
  // The folder does not exist, so the temporary file beside the output cannot be opened.
  EXPECT_FALSE(write_show(probe_, {picture}, file("no/such/dir/show"), error));
  EXPECT_EQ(error, "File error with: " + file("no/such/dir/show"));
  EXPECT_FALSE(write_show(file("no-program"), {picture}, file("show"), error));
  EXPECT_EQ(error, "File error with: " + file("show"));
  EXPECT_FALSE(std::filesystem::exists(file("show")));
  // A device is never replaced by a file.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(write_show(probe_, {picture}, "/dev/full", error));
    EXPECT_EQ(error, "File error with: /dev/full");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  }
}

TEST_F(ExecutableFromProbe, StoppedCreationWritesNoOutput) {
  ExecutableWriter writer;
  ASSERT_TRUE(writer.begin(probe_, file("show")));
  // begin writes only to the temporary file; the output appears only at the commit in
  // finish_table.
  EXPECT_FALSE(std::filesystem::exists(file("show")));
  writer.abandon();
  EXPECT_FALSE(std::filesystem::exists(file("show")));
}

}  // namespace
}  // namespace slideshow
