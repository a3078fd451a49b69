// A slideshow executable that lies in a folder named in an 8-bit code page (Latin-1 "café") finds
// its own slideshow: the program reads its file under the name's own bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/headless_run.h"

namespace {

TEST(EightBitFolder, ASlideshowExecutableThereStillPlaysItsShow) {
  headless::ProgramFolder folder;
  folder.copy_program("Tavrolin");
  folder.copy_from_suite("AUXFILES/SOUNDMAP.PNG");
  folder.make_folder("home");
  folder.write_file("show.lvfl", folder.path("AUXFILES/SOUNDMAP.PNG").string() + "\r\n");
  headless::RunOptions options = headless::tavrolin_options(folder);
  options.arguments = {"show.lvfl", "300", "0", "0", "0", "0", "show.exe"};
  const headless::Result made = folder.run_script("Tavrolin", "", options);
  ASSERT_FALSE(made.timed_out);
  ASSERT_EQ(made.exit_code, 0) << made.stderr_text;

  // The program runs through a link, so the system names its file by the folder's bytes.
  folder.make_folder("caf\xe9");
  std::filesystem::rename(folder.path("show.exe"), folder.path("caf\xe9/show.exe"));
  std::filesystem::create_symlink("caf\xe9/show.exe", folder.path("play.exe"));

  // The show's one picture is shown for 300 ms and the show ends by itself. A program that did
  // not find its show would open its main window and wait for its user.
  headless::RunOptions play = headless::tavrolin_options(folder);
  play.time_limit_seconds = 30;
  const headless::Result r = folder.run_script("play.exe", "", play);
  EXPECT_FALSE(r.timed_out) << "the show did not play: " << r.stderr_text;
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
}

}  // namespace
