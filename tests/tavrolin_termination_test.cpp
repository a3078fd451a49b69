// Tavrolin asked to end from outside (SIGTERM from `kill` or a logout, SIGINT or SIGQUIT from
// the terminal): the run ends as a close by the user would end it, with the settings written and
// the private folder of an appended slideshow removed.
#include <gtest/gtest.h>

#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fixture_file.h"
#include "tests/support/headless_run.h"
#include "tests/support/wait_until.h"

namespace {

namespace fs = std::filesystem;

// A 24-bit BMP of w × h pixels in one grey.
std::string GreyBmp(int w, int h, unsigned char v) {
  const int row = ((w * 3) + 3) / 4 * 4;
  std::string out;
  auto u16 = [&out](unsigned x) { out += char(x & 0xFF); out += char((x >> 8) & 0xFF); };
  auto u32 = [&u16](unsigned x) { u16(x & 0xFFFF); u16(x >> 16); };
  out += "BM";
  u32(54 + row * h); u16(0); u16(0); u32(54);
  u32(40); u32(w); u32(h); u16(1); u16(24); u32(0); u32(row * h); u32(2835); u32(2835); u32(0); u32(0);
  out.append(size_t(row * h), char(v));
  return out;
}

class TavrolinTermination : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(headless::suite_dir() / "Tavrolin")) GTEST_SKIP() << "Tavrolin is not built";
    folder.copy_program("Tavrolin");
    for (const char* sub : {"home", "runtime", "tmp"}) folder.make_folder(sub);
    fs::permissions(folder.path("runtime"), fs::perms::owner_all, fs::perm_options::replace);
  }

  headless::RunOptions Options() const {
    headless::RunOptions options = headless::tavrolin_options(folder);
    options.environment["XDG_RUNTIME_DIR"] = folder.path("runtime").string();
    options.environment["TMPDIR"] = folder.path("tmp").string();
    return options;
  }

  static bool AnyEntry(const fs::path& dir) {
    std::error_code ec;
    return fs::exists(dir, ec) && !fs::is_empty(dir, ec);
  }

  headless::ProgramFolder folder;
};

TEST_F(TavrolinTermination, TheEditorWritesItsSettingsAndEnds) {
  headless::RunOptions options = Options();
  // The settings folder exists once the window is made; the signal is handled after start-up.
  const fs::path settings = folder.path("home/data/Korvana/Tavrolin");
  options.on_start = headless::terminate_when([settings] { return fs::exists(settings); });
  const headless::Result r = folder.run("Tavrolin", {}, options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(fs::exists(settings / "Tavrolin.ini"));
}

// Whether the process catches SIGTERM by now (its handler is in place): a signal sent then reaches
// the program, not the system's default action.
bool CatchesTerm(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
  return false;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A logout or shutdown while the settings cannot be saved: nobody is there to click a message,
// so the run ends at once, says on standard error what it could not save and leaves the old
// settings as they were.
TEST_F(TavrolinTermination, SettingsThatCannotBeSavedAreReportedOnStandardErrorAndTheRunEnds) {
  const fs::path settings = folder.path("home/data/Korvana/Tavrolin");
  const std::string old_settings =
      "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <WindowPos>10;20;800;600</WindowPos>\r\n  "
      "<BrowserWidth>300</BrowserWidth>\r\n</InitFile>\r\n";
  struct Case {
    const char* name;
    bool ini_is_folder;
    // A full disk: no file grows past this size (room for the message on standard error, not
    // for the settings).
    long long file_size_limit;
  };
  for (const Case& c : {Case{"Tavrolin.ini is a folder", true, -1}, Case{"the disk is full", false, 400}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(settings);
    fs::create_directories(settings);
    if (c.ini_is_folder)
      fs::create_directory(settings / "Tavrolin.ini");
    else
      ASSERT_TRUE(fixture_file::write_whole(settings / "Tavrolin.ini", old_settings));
    headless::RunOptions options = Options();
    options.file_size_limit = c.file_size_limit;
    options.write_trace = c.file_size_limit < 0;
    options.time_limit_seconds = 60;
    auto caught = std::make_shared<bool>(false);
    options.on_start = [caught](int pid) {
      *caught = test_support::WaitUntil([pid] { return CatchesTerm(pid); });
      kill(pid, SIGTERM);
    };
    const headless::Result r = folder.run("Tavrolin", {}, options);
    EXPECT_TRUE(*caught);
    EXPECT_FALSE(r.timed_out) << "the run waited for a click";
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("Could not save the settings to '" + (settings / "Tavrolin.ini").string() + "'"),
              std::string::npos)
        << r.stderr_text;
    if (c.ini_is_folder)
      EXPECT_TRUE(fs::is_directory(settings / "Tavrolin.ini"));
    else
      EXPECT_EQ(ReadAll(settings / "Tavrolin.ini"), old_settings);
  }
}

TEST_F(TavrolinTermination, APlayingAppendedSlideshowRemovesItsPrivateFolder) {
  folder.write_file("a.bmp", GreyBmp(40, 30, 60));
  folder.write_file("b.bmp", GreyBmp(40, 30, 200));
  folder.write_file("show.lvfl", folder.path("a.bmp").string() + "\r\n" + folder.path("b.bmp").string() + "\r\n");
  headless::RunOptions make = Options();
  make.arguments = {folder.path("show.lvfl").string(), "30000", "0", "0", "0", "0",
                    folder.path("show.exe").string()};
  const headless::Result made = folder.run("Tavrolin", {}, make);
  ASSERT_EQ(made.exit_code, 0) << made.stderr_text;

  // `kill`, a logout, Ctrl+C and Ctrl+\ at the terminal: each ends the show as a close does.
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signal_number);
    headless::RunOptions play = Options();
    const fs::path tmp = folder.path("tmp");
    auto came = std::make_shared<bool>(false);
    play.on_start = headless::signal_when(signal_number, [tmp] { return AnyEntry(tmp); }, came);
    const headless::Result r = folder.run("show.exe", {}, play);
    EXPECT_TRUE(*came);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_FALSE(AnyEntry(tmp));
  }
}

}  // namespace
