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

std::string le(uint64_t value, int width) {
  std::string out;
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  return out;
}

// Runs a program and returns what it printed, with its exit status.
std::pair<int, std::string> run(const std::string& program) {
  std::FILE* pipe = popen(("'" + program + "' 2>&1").c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "layout.XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

std::string linux_file(const std::string& program, const std::string& text) {
  return program + text + '\0' + layout_trailer(program.size(), text.size() + 1);
}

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
  bad_nul[valid.size() - 25] = 'x';
  std::string bad_magic = valid;
  bad_magic[valid.size() - 1] = '2';
  std::string zero_text = program + layout_trailer(300, 0);
  std::string overflow = program + '\0' + le(~uint64_t{0}, 8) + le(302, 8) + "TAVSHOW1";
  std::string lying_long = program + "text" + '\0' + layout_trailer(300, 100) ;
  std::string lying_short = program + "text" + '\0' + layout_trailer(299, 5);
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
  static class_table make_show() {
    class_table table;
    ShowOptions options;
    options.display_time = "2500";
    start_show_table(table, options, "FrmMain.BtnOk=\"Ja\"\r\n", "");
    table.set_cell_text(0, 7, "chart.gif");
    table.set_cell_text(2, 7, "2500");
    table.set_cell_text(3, 7, "0");
    table.add_rows(1);
    return table;
  }
  const std::string probe_ = SLIDESHOW_PROBE;
};

TEST_F(ExecutableFromProbe, WrittenExecutableStillRunsAndReadsItsSlideshow) {
  class_table table = make_show();
  std::string error;
  ASSERT_TRUE(write_slideshow_executable(probe_, table, file("show"), error)) << error;
  EXPECT_EQ(error, "");

  const std::string program = read_file(probe_);
  const std::string show = read_file(file("show"));
  const std::string text = table.to_xml();
  ASSERT_EQ(show.size(), program.size() + text.size() + 1 + 24);
  EXPECT_EQ(show.compare(0, program.size(), program), 0) << "program bytes changed";
  EXPECT_EQ(show.substr(program.size(), text.size()), text);
  EXPECT_EQ(show.substr(show.size() - 24 - 21), "</CLASS_TABLE_XML>\r\n" + std::string(1, '\0') +
                                                    layout_trailer(program.size(), text.size() + 1));
  struct stat info {};
  ASSERT_EQ(stat(file("show").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);

  const auto [status, output] = run(file("show"));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "slideshow 4x8 interval 2500\npicture chart.gif 2500\n");
  EXPECT_EQ(run(probe_).second, "no slideshow\n");
}

TEST_F(ExecutableFromProbe, SlideshowsNeverNest) {
  class_table first = make_show();
  std::string error;
  ASSERT_TRUE(write_slideshow_executable(probe_, first, file("first"), error));
  class_table second;
  second.set_size(1, 1);
  second.set_cell_text(0, 0, "second");
  ASSERT_TRUE(write_slideshow_executable(file("first"), second, file("second"), error));
  SlideshowSpan span;
  ASSERT_EQ(read_layout(file("second"), span), AppendedState::present);
  EXPECT_EQ(span.program_length, std::filesystem::file_size(probe_));
  class_table back;
  load_appended_slideshow(file("second"), back);
  EXPECT_EQ(back.cell_text(0, 0), "second");
  EXPECT_EQ(back.row_count(), 1);
}

TEST_F(ExecutableFromProbe, StrippedCopiesReadAsNoSlideshow) {
  class_table table = make_show();
  std::string error;
  ASSERT_TRUE(write_slideshow_executable(probe_, table, file("show"), error));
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

TEST_F(ExecutableFromProbe, DamagedTableStillCountsAsASlideshow) {
  class_table table = make_show();
  std::string error;
  ASSERT_TRUE(write_slideshow_executable(probe_, table, file("show"), error));
  // Cut the table text short inside the picture row, keeping a well-formed trailer.
  std::string show = read_file(file("show"));
  const uint64_t program = std::filesystem::file_size(probe_);
  std::string text = show.substr(program, show.find("chart.gif", program) - program);
  write_file(file("damaged"), linux_file(show.substr(0, program), text));
  class_table back;
  EXPECT_EQ(load_appended_slideshow(file("damaged"), back), AppendedState::present);
  EXPECT_EQ(back.row_count(), 7);
  EXPECT_EQ(read_show_settings(back).timer_interval, 2500);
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
  class_table good = make_show();
  std::string error;
  ASSERT_TRUE(write_slideshow_executable(probe_, good, file("show"), error));
  const std::string earlier = read_file(file("show"));
  const std::vector<std::string> names = names_in(dir_);

  // A refused table (a cell holding the table's tag text).
  class_table refused = make_show();
  refused.set_cell_text(0, 7, "name</CLASS_TABLE_COLUMN>trick");
  EXPECT_FALSE(write_slideshow_executable(probe_, refused, file("show"), error));
  EXPECT_EQ(error, "File error with: " + file("show"));
  EXPECT_EQ(read_file(file("show")), earlier);
  EXPECT_EQ(names_in(dir_), names);

  // A program part that cannot be read.
  EXPECT_FALSE(write_slideshow_executable(file("no-program"), good, file("show"), error));
  EXPECT_EQ(error, "File error with: " + file("show"));
  EXPECT_EQ(read_file(file("show")), earlier);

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
  class_table table = make_show();
  std::string error;
  EXPECT_FALSE(write_slideshow_executable(probe_, table, file("no/such/dir/show"), error));
  EXPECT_EQ(error, "File error with: " + file("no/such/dir/show"));
  EXPECT_FALSE(write_slideshow_executable(file("no-program"), table, file("show"), error));
  EXPECT_EQ(error, "File error with: " + file("show"));
  EXPECT_FALSE(std::filesystem::exists(file("show")));
  // A device is never replaced by a file.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(write_slideshow_executable(probe_, table, "/dev/full", error));
    EXPECT_EQ(error, "File error with: /dev/full");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  }
}

TEST_F(ExecutableFromProbe, StoppedCreationWritesNoOutput) {
  ExecutableWriter writer;
  ASSERT_TRUE(writer.begin(probe_, file("show")));
  EXPECT_FALSE(std::filesystem::exists(file("show")));
  writer.abandon();
  EXPECT_FALSE(std::filesystem::exists(file("show")));
}

}  // namespace
}  // namespace slideshow
