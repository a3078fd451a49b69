/*
 * Checks the commands for outside programs without starting any. The recorded text keeps the
 * folder as given, with the separator of the chosen system. The argument list is expected to hold
 * the program and the file as an absolute path with "/" separators. The opener fallback is
 * expected to change only the program, never the file argument.
 */
#include "exercise/runner/outside_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Argv = std::vector<std::string>;

// Files reach the programs as absolute paths, from the working folder (the program folder).
std::string Here(const std::string& relative) {
  return (std::filesystem::current_path() / relative).string();
}

// Each case pairs a built command with its expected text and argv. For example, the folder
// "DATA06\\" loses its last character, so on Linux the text is "firefox DATA06/UNIT01.PNG" and on
// other systems it keeps "\\", while both argv forms carry the same Here path.
TEST(OutsideProgramsTest, CommandTextsAndArgumentLists) {
  struct Case {
    OutsideCommand command;
    std::string text;
    Argv argv;
  } cases[] = {
      {DataFileBrowserCommand("DATA06\\", "UNIT01.PNG", true), "firefox DATA06/UNIT01.PNG",
       {"firefox", Here("DATA06/UNIT01.PNG")}},
      {DataFileBrowserCommand("DATA06\\", "UNIT01.HTM", false), "firefox DATA06\\UNIT01.HTM",
       {"firefox", Here("DATA06/UNIT01.HTM")}},
      {AuxPictureBrowserCommand("NOPIC.PNG", true), "firefox AUXFILES/NOPIC.PNG",
       {"firefox", Here("AUXFILES/NOPIC.PNG")}},
      {AuxPictureBrowserCommand("PHONEMES.PNG", false), "firefox AUXFILES\\PHONEMES.PNG",
       {"firefox", Here("AUXFILES/PHONEMES.PNG")}},
      {EditCommand("DATA06\\", "UNIT01.TUT"), "EDIT DATA06\\UNIT01.TUT",
       {"EDIT", Here("DATA06/UNIT01.TUT")}},
      {DataFileBrowserCommand("/srv/DATA\\", "A.PNG", true), "firefox /srv/DATA/A.PNG",
       {"firefox", "/srv/DATA/A.PNG"}},
      {SoundMapCommand(), "AUXFILES\\SOUNDMAP.EXE", {"AUXFILES/SOUNDMAP.EXE"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.command.text, c.text);
    // The case's text follows a failing argv comparison so that the case can be identified.
    EXPECT_EQ(c.command.argv, c.argv) << c.text;
  }
}

// Shell syntax in a folder or file name stays inside the one file argument.
TEST(OutsideProgramsTest, ShellSyntaxStaysOneArgument) {
  // The folder ends in the one character DataFileBrowserCommand drops, so every quote, semicolon
  // and substitution before it must reach the argument unchanged.
  const std::string folder = "D; touch /tmp/x $(rm -rf ~) 'q\" `id`\\";
  OutsideCommand browser = DataFileBrowserCommand(folder, "A B.PNG", true);
  EXPECT_EQ(browser.text, "firefox D; touch /tmp/x $(rm -rf ~) 'q\" `id`/A B.PNG");
  EXPECT_EQ(browser.argv,
            (Argv{"firefox", Here("D; touch /tmp/x $(rm -rf ~) 'q\" `id`/A B.PNG")}));

  OutsideCommand edit = EditCommand(folder, "X;Y.TUT");
  EXPECT_EQ(edit.argv, (Argv{"EDIT", Here("D; touch /tmp/x $(rm -rf ~) 'q\" `id`/X;Y.TUT")}));
}

// A data folder whose name begins with "-" is never taken for an option of the program started.
TEST(OutsideProgramsTest, NoArgumentStartsWithAHyphen) {
  // The last command is the editor with the opener fallback forced, so the xdg-open argument list
  // is checked too.
  for (const OutsideCommand& command :
       {DataFileBrowserCommand("-new-window\\", "A.PNG", true),
        DataFileBrowserCommand("--help\\", "A.HTM", false), EditCommand("-x\\", "A.TUT"),
        WithOpenFallback(EditCommand("-x\\", "A.TUT"), [](const std::string&) { return false; })}) {
    for (const std::string& argument : command.argv) {
      // front() needs a non-empty argument; each argv here holds a program name and a path.
      EXPECT_NE(argument.front(), '-') << command.text;
    }
  }
}

TEST(OutsideProgramsTest, FallsBackToXdgOpenOnlyWhenMissing) {
  // The two lambdas answer the PATH question: one finds no program, the other finds every program,
  // so the result does not depend on this machine's PATH.
  auto nothing = [](const std::string&) { return false; };
  auto everything = [](const std::string&) { return true; };
  OutsideCommand browser = BrowserCommand("AUXFILES\\NOHTM.PNG");
  EXPECT_EQ(WithOpenFallback(browser, nothing).argv,
            (Argv{"xdg-open", Here("AUXFILES/NOHTM.PNG")}));
  // The recorded command names the program that is started.
  EXPECT_EQ(WithOpenFallback(browser, nothing).text, "xdg-open AUXFILES\\NOHTM.PNG");
  // When the program is found, the command comes back unchanged, text included.
  EXPECT_EQ(WithOpenFallback(browser, everything).argv, browser.argv);
  EXPECT_EQ(WithOpenFallback(browser, everything).text, browser.text);
  OutsideCommand edit = EditCommand("DATA06\\", "U.TUT");
  EXPECT_EQ(WithOpenFallback(edit, nothing).argv, (Argv{"xdg-open", Here("DATA06/U.TUT")}));
  EXPECT_EQ(WithOpenFallback(edit, nothing).text, "xdg-open DATA06\\U.TUT");
  // The slideshow is a file of the program folder, never replaced.
  EXPECT_EQ(WithOpenFallback(SoundMapCommand(), nothing).argv, SoundMapCommand().argv);
}

}  // namespace
