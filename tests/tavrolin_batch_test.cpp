// Whole-program tests of Tavrolin's command line: the unattended creation of an output from a
// file list (files written, exit code, no settings read or written) and the "/s" switch.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// A 24-bit BMP of w × h pixels in one colour.
std::string Bmp(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  const int row = ((w * 3) + 3) / 4 * 4;
  const int data = row * h;
  std::string out;
  auto u16 = [&out](unsigned v) { out += char(v & 0xFF); out += char((v >> 8) & 0xFF); };
  auto u32 = [&u16](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
  out += "BM";
  u32(54 + data); u16(0); u16(0); u32(54);
  u32(40); u32(w); u32(h); u16(1); u16(24); u32(0); u32(data); u32(2835); u32(2835); u32(0); u32(0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) { out += char(b); out += char(g); out += char(r); }
    out.append(row - w * 3, '\0');
  }
  return out;
}

class TavrolinBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(headless::suite_dir() / "Tavrolin")) GTEST_SKIP() << "Tavrolin is not built";
    folder.copy_program("Tavrolin");
    for (const char* tool : {"jpeg2swf", "bmp2avi"})
      if (fs::exists(headless::suite_dir() / tool)) folder.copy_program(tool);
    folder.make_folder("home");
    folder.make_folder("runtime");
    fs::permissions(folder.path("runtime"), fs::perms::owner_all, fs::perm_options::replace);
    // The child inherits these: its per-user folders live in the test's folder.
    Set("XDG_DATA_HOME", folder.path("home").string());
    Set("XDG_CONFIG_HOME", folder.path("home/config").string());
    Set("XDG_CACHE_HOME", folder.path("home/cache").string());
    Set("XDG_RUNTIME_DIR", folder.path("runtime").string());
    Set("QT_QPA_PLATFORM", "offscreen");
    folder.write_file("pics/red.bmp", Bmp(8, 6, 255, 0, 0));
    folder.write_file("pics/green.bmp", Bmp(8, 6, 0, 255, 0));
    folder.write_file("list.lvfl", folder.path("pics/red.bmp").string() + "\r\n" +
                                       folder.path("pics/missing.bmp").string() + "\r\n" +
                                       folder.path("pics/green.bmp").string() + "\r\n");
  }
  void TearDown() override {
    for (auto& [name, value] : saved) {
      if (value.has_value())
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  headless::Result Run(const std::vector<std::string>& arguments) {
    headless::RunOptions options;
    options.arguments = arguments;
    options.time_limit_seconds = 120;
    return folder.run("Tavrolin", {}, options);
  }
  bool AnySettingsFile() const {
    for (const auto& e : fs::recursive_directory_iterator(folder.path("home")))
      if (e.path().filename() == "Tavrolin.ini") return true;
    return false;
  }

  headless::ProgramFolder folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(TavrolinBatchTest, AFileListWithItsValuesWritesTheOutputAndEnds) {
  struct Case {
    const char* output;
    const char* tool;       // converter the output needs, or ""
    std::string signature;  // the output's first bytes
  };
  const Case cases[] = {
      {"show.GIF", "", "GIF89a"},  // the extension is compared in lower case
      {"show.exe", "", "\x7F" "ELF"},
      {"show.swf", "jpeg2swf", "FWS"},
      {"clip.avi", "bmp2avi", "RIFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    if (*c.tool && !folder.exists(c.tool)) continue;
    const std::string out = folder.path(c.output).string();
    const headless::Result r =
        Run({folder.path("list.lvfl").string(), "3000", "255", "0", "0", "0", out});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    ASSERT_TRUE(folder.exists(c.output));
    const std::string bytes = folder.read_file(c.output);
    EXPECT_EQ(bytes.substr(0, c.signature.size()), c.signature);
  }
  // Unattended creation reads and writes no settings.
  EXPECT_FALSE(AnySettingsFile());
}

TEST_F(TavrolinBatchTest, TheSlideshowExecutableCarriesTheListsTimeAndColour) {
  const std::string out = folder.path("show.exe").string();
  const headless::Result r = Run({folder.path("list.lvfl").string(), "3000", "255", "0", "0", "0", out});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string bytes = folder.read_file("show.exe");
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "TAVSHOW1");
  // Both pictures that exist, each with the display time and colour given.
  EXPECT_NE(bytes.find("red.bmp"), std::string::npos);
  EXPECT_NE(bytes.find("green.bmp"), std::string::npos);
  EXPECT_EQ(bytes.find("missing.bmp"), std::string::npos);
  EXPECT_NE(bytes.find(">3000<"), std::string::npos);
  EXPECT_NE(bytes.find(">255<"), std::string::npos);
  EXPECT_TRUE((fs::status(folder.path("show.exe")).permissions() & fs::perms::owner_exec) != fs::perms::none);
}

TEST_F(TavrolinBatchTest, AnOutputThatCannotBeWrittenEndsWithExitCodeOneAndAMessage) {
  const std::string out = folder.path("no/such/folder/show.gif").string();
  const headless::Result r = Run({folder.path("list.lvfl").string(), "3000", "0", "0", "0", "0", out});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(r.stderr_text.empty());
  EXPECT_FALSE(AnySettingsFile());
}

TEST_F(TavrolinBatchTest, AFileListThatIsMissingOrCannotBeReadEndsWithExitCodeOneAndAMessage) {
  folder.make_folder("folder.lvfl");  // exists, but is no file
  for (const char* list : {"missing.lvfl", "folder.lvfl"}) {
    SCOPED_TRACE(list);
    const std::string out = folder.path("show.gif").string();
    const headless::Result r = Run({folder.path(list).string(), "3000", "0", "0", "0", "0", out});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.stderr_text.find(list), std::string::npos) << r.stderr_text;
    EXPECT_FALSE(folder.exists("show.gif"));
  }
  EXPECT_FALSE(AnySettingsFile());
}

TEST_F(TavrolinBatchTest, TheSingleInstanceSwitchEndsASecondStartAtOnce) {
  // Another instance: it holds the per-user lock in the runtime folder.
  const std::string lock = folder.path("runtime").string() + "/Tavrolin-" + std::to_string(getuid()) + ".lock";
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_SH), 0);
  headless::RunOptions options;
  options.arguments = {"/S"};
  options.time_limit_seconds = 30;
  const headless::Result r = folder.run("Tavrolin", {}, options);
  close(fd);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(AnySettingsFile());
}

}  // namespace
