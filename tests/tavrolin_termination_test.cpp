// Tavrolin asked to end from outside (SIGTERM from `kill` or a logout, SIGINT or SIGQUIT from
// the terminal): the run ends as a close by the user would end it, with the settings written and
// the private folder of an appended slideshow removed.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <string>

#include "tests/support/headless_run.h"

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
