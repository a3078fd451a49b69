#include "exercise/runner/outside_programs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Argv = std::vector<std::string>;

TEST(OutsideProgramsTest, CommandTextsAndArgumentLists) {
  struct Case {
    OutsideCommand command;
    std::string text;
    Argv argv;
  } cases[] = {
      {DataFileBrowserCommand("DATA06\\", "UNIT01.PNG", true), "firefox DATA06/UNIT01.PNG",
       {"firefox", "DATA06/UNIT01.PNG"}},
      {DataFileBrowserCommand("DATA06\\", "UNIT01.HTM", false), "firefox DATA06\\UNIT01.HTM",
       {"firefox", "DATA06/UNIT01.HTM"}},
      {AuxPictureBrowserCommand("NOPIC.PNG", true), "firefox AUXFILES/NOPIC.PNG",
       {"firefox", "AUXFILES/NOPIC.PNG"}},
      {AuxPictureBrowserCommand("PHONEMES.PNG", false), "firefox AUXFILES\\PHONEMES.PNG",
       {"firefox", "AUXFILES/PHONEMES.PNG"}},
      {EditCommand("DATA06\\", "UNIT01.TUT"), "EDIT DATA06\\UNIT01.TUT",
       {"EDIT", "DATA06/UNIT01.TUT"}},
      {SoundMapCommand(), "AUXFILES\\SOUNDMAP.EXE", {"AUXFILES/SOUNDMAP.EXE"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.command.text, c.text);
    EXPECT_EQ(c.command.argv, c.argv) << c.text;
  }
}

// Shell syntax in a folder or file name stays inside the one file argument.
TEST(OutsideProgramsTest, ShellSyntaxStaysOneArgument) {
  const std::string folder = "D; touch /tmp/x $(rm -rf ~) 'q\" `id`\\";
  OutsideCommand browser = DataFileBrowserCommand(folder, "A B.PNG", true);
  EXPECT_EQ(browser.text, "firefox D; touch /tmp/x $(rm -rf ~) 'q\" `id`/A B.PNG");
  EXPECT_EQ(browser.argv, (Argv{"firefox", "D; touch /tmp/x $(rm -rf ~) 'q\" `id`/A B.PNG"}));

  OutsideCommand edit = EditCommand(folder, "X;Y.TUT");
  EXPECT_EQ(edit.argv, (Argv{"EDIT", "D; touch /tmp/x $(rm -rf ~) 'q\" `id`/X;Y.TUT"}));
}

TEST(OutsideProgramsTest, FallsBackToXdgOpenOnlyWhenMissing) {
  auto nothing = [](const std::string&) { return false; };
  auto everything = [](const std::string&) { return true; };
  OutsideCommand browser = BrowserCommand("AUXFILES\\NOHTM.PNG");
  EXPECT_EQ(WithOpenFallback(browser, nothing).argv, (Argv{"xdg-open", "AUXFILES/NOHTM.PNG"}));
  EXPECT_EQ(WithOpenFallback(browser, nothing).text, "firefox AUXFILES\\NOHTM.PNG");
  EXPECT_EQ(WithOpenFallback(browser, everything).argv, browser.argv);
  OutsideCommand edit = EditCommand("DATA06\\", "U.TUT");
  EXPECT_EQ(WithOpenFallback(edit, nothing).argv, (Argv{"xdg-open", "DATA06/U.TUT"}));
  // The slideshow is a file of the program folder, never replaced.
  EXPECT_EQ(WithOpenFallback(SoundMapCommand(), nothing).argv, SoundMapCommand().argv);
}

}  // namespace
