// Tavrolin and its slideshow executables in a folder named in an 8-bit code page (Latin-1
// "café"): the program reads and copies its own file under the name's own bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/headless_run.h"

namespace {

TEST(EightBitFolder, TheProgramThereWritesAShowAndTheShowTherePlays) {
  headless::ProgramFolder folder;
  folder.copy_program("Tavrolin");
  folder.copy_from_suite("AUXFILES/SOUNDMAP.PNG");
  folder.make_folder("home");
  folder.write_file("show.lvfl", folder.path("AUXFILES/SOUNDMAP.PNG").string() + "\r\n");
  // The programs run through links, so the system names their files by the folder's bytes.
  folder.make_folder("caf\xe9");
  std::filesystem::rename(folder.path("Tavrolin"), folder.path("caf\xe9/Tavrolin"));
  std::filesystem::create_symlink("caf\xe9/Tavrolin", folder.path("Tavrolin"));

  headless::RunOptions options = headless::tavrolin_options(folder);
  options.arguments = {"show.lvfl", "300", "0", "0", "0", "0", "show.exe"};
  const headless::Result made = folder.run_script("Tavrolin", "", options);
  ASSERT_FALSE(made.timed_out);
  ASSERT_EQ(made.exit_code, 0) << made.stderr_text;
  ASSERT_TRUE(folder.exists("show.exe")) << made.stderr_text;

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

// The list and the output named on the command line in a folder named in Latin-1 bytes, as a
// shell passes them: absolutely, and relative to the starting folder.
TEST(EightBitFolder, AListAndAnOutputInSuchAFolderOnTheCommandLine) {
  headless::ProgramFolder folder;
  folder.copy_program("Tavrolin");
  folder.copy_from_suite("AUXFILES/SOUNDMAP.PNG");
  folder.make_folder("home");
  folder.make_folder("caf\xe9");
  folder.write_file("caf\xe9/list.lvfl", folder.path("AUXFILES/SOUNDMAP.PNG").string() + "\r\n");
  struct Case {
    std::string list, output;
  };
  const Case cases[] = {{folder.path("caf\xe9/list.lvfl").string(), folder.path("caf\xe9/out.gif").string()},
                        {"caf\xe9/list.lvfl", "caf\xe9/out.gif"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    headless::RunOptions options = headless::tavrolin_options(folder);
    options.arguments = {c.list, "300", "0", "0", "0", "0", c.output};
    const headless::Result r = folder.run_script("Tavrolin", "", options);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    ASSERT_TRUE(folder.exists("caf\xe9/out.gif")) << r.stderr_text;
    EXPECT_EQ(folder.read_file("caf\xe9/out.gif").substr(0, 6), "GIF89a");
    folder.remove("caf\xe9/out.gif");
  }
}

}  // namespace
