// tulko's start: the settings file, the title and licence notice with the licence texts, the
// greeting, and the exit confirmation with its clean-up.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tulko_folder.h"

namespace {

using tulko_test::Columns;
using tulko_test::Index;
using tulko_test::Settings;
using tulko_test::ToChooser;
using tulko_test::TulkoTest;

// Adds no members of its own: every test here works through the folder, Run, UseSettings and
// UseIndex of TulkoTest.
class TulkoStartTest : public TulkoTest {};

// The five settings lines that replace a missing or empty settings file: colour scheme, language,
// data folder ending in a backslash, user and system, each ended by CRLF.
const char kDefaults[] = "C\r\nEnglish\r\nDATA06\\\r\nNone\r\nLinux\r\n";

TEST_F(TulkoStartTest, FirstStartWritesTheDefaultSettingsAndShowsTheNotice) {
  // "missing" is a marker, not file content: that pass writes no file, while the "" pass writes an
  // empty one, and both must end with the defaults written.
  for (const char* existing : {"missing", ""}) {
    SCOPED_TRACE(existing);
    if (std::string(existing) != "missing") folder.write_file("AUXFILES/TULKO.INI", existing);
    const auto r = Run({"snap"});
    EXPECT_EQ(folder.read_file("AUXFILES/TULKO.INI"), kDefaults);
    ASSERT_FALSE(r.snapshots.empty());
    const auto& s = r.snapshots.front();
    // Banner in green with its frame and labels.
    EXPECT_EQ(Columns(s, 2, 1, 10), "       \u2554\u2550\u2550");
    EXPECT_EQ(s.foreground(2, 8), 2);
    EXPECT_NE(s.row(3).find("\u2588"), std::string::npos);
    EXPECT_NE(s.row(3).find("freeware"), std::string::npos);
    EXPECT_NE(s.row(4).find("VERSION 1.0.7"), std::string::npos);
    EXPECT_NE(s.row(5).find("for students"), std::string::npos);
    // Both boxes, framed from column 6 to 75, with the key names highlighted.
    EXPECT_EQ(Columns(s, 9, 6, 1), "\u250c");
    EXPECT_EQ(Columns(s, 9, 75, 1), "\u2510");
    EXPECT_EQ(s.foreground(10, 8), 3);
    EXPECT_EQ(s.foreground(15, 8), 2);
    struct Key {
      int row, column, colour;
      const char* name;
    } keys[] = {{10, 71, 11, "F1"}, {12, 41, 11, "F3"}, {15, 64, 10, "F2"}, {17, 52, 10, "F3"}};
    for (const Key& k : keys) {
      EXPECT_EQ(s.foreground(k.row, k.column), k.colour) << k.name;
      EXPECT_EQ(s.foreground(k.row, k.column + 1), k.colour) << k.name;
      EXPECT_EQ(s.foreground(k.row, k.column + 2), k.colour - 8) << k.name;
    }
    EXPECT_EQ(s.trimmed_row(24), "                            Press ENTER to continue");
    EXPECT_EQ(s.foreground(24, 30), 10);
  }
}

// Only an exact "C" gives the green banner, and "c" gives 7; only an exact "English" gives the
// English texts, so "english" falls to Spanish, as in the runner's page tests.
TEST_F(TulkoStartTest, SettingsDecideColoursAndLanguage) {
  struct Case {
    std::string settings;
    int banner_colour;
    const char* chooser_hint;
    const char* exit_question;
  } cases[] = {
      {Settings("C", "English"), 2, "Use the UP and DOWN arrows",
       "Do you want to exit the TULKO programme? (Y / N)"},
      {Settings("c", "English"), 7, "Use the UP and DOWN arrows",
       "Do you want to exit the TULKO programme? (Y / N)"},
      {Settings("C", "Spanish"), 2, "Usa las flechas ARRIBA y ABAJO",
       "\u00bfQuieres salir del programa TULKO? (S / N)"},
      {Settings("C", "english"), 2, "Usa las flechas ARRIBA y ABAJO",
       "\u00bfQuieres salir del programa TULKO? (S / N)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    UseSettings(c.settings);
    UseIndex(Index(2));
    // Three snaps but four snapshots: the last one is taken when the script runs out while the
    // program still waits for a key.
    const auto r = Run({"snap", "Enter", "snap", "Esc", "snap"});
    ASSERT_EQ(r.snapshots.size(), 4u);
    EXPECT_EQ(r.snapshots[0].foreground(2, 8), c.banner_colour);
    EXPECT_TRUE(r.snapshots[1].contains(c.chooser_hint));
    EXPECT_TRUE(r.snapshots[2].contains(c.exit_question));
    EXPECT_EQ(folder.read_file("AUXFILES/TULKO.INI"), c.settings);
  }
}

// Lines past the fifth are ignored, and the file is left byte for byte rather than rewritten with
// only five lines.
TEST_F(TulkoStartTest, OnlyTheFirstFiveSettingsLinesAreUsedAndTheFileIsKept) {
  const std::string seven = Settings("C", "Spanish") + "extra one\r\nextra two\r\n";
  UseSettings(seven);
  UseIndex(Index(1));
  const auto r = Run({"Enter", "snap"});
  // The exercise name is padded to eight columns before ".TUT", so "EX01" is followed by four
  // spaces.
  EXPECT_TRUE(r.last().contains("DATA\\EX01    .TUT"));
  EXPECT_TRUE(r.last().contains("Pulsa ESC para salir"));
  EXPECT_EQ(folder.read_file("AUXFILES/TULKO.INI"), seven);
}

// One error is expected for each of the five settings lines that is absent: two lines present give
// 3 errors, and the single empty line gives 4.
TEST_F(TulkoStartTest, ShortSettingsFileRaisesEndOfFileForEachMissingLine) {
  struct Case {
    std::string settings;
    std::size_t missing;
  } cases[] = {
      {"C\r\nEnglish\r\n", 3},
      {"\r\n", 4},  // one empty line is a line: the file is kept, not replaced by the defaults
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    UseSettings(c.settings);
    const auto r = Run({"Enter", "snap"});
    EXPECT_EQ(r.events_of("error"),
              (std::vector<std::string>(c.missing, "62 Input past end of file")));
    EXPECT_EQ(folder.read_file("AUXFILES/TULKO.INI"), c.settings);
  }
}

// F3 shows LICENCIA.GNU, F1 WARRANTY.TXT and F2 GNU_GPL.TXT; Esc on a text brings back the notice,
// from which the next function key opens another text.
TEST_F(TulkoStartTest, FunctionKeysOpenTheLicenceTextsAndComeBackToTheNotice) {
  UseSettings(Settings("C", "English"));
  folder.write_file("AUXFILES/WARRANTY.TXT", "warranty text\r\n");
  folder.write_file("AUXFILES/GNU_GPL.TXT", "gpl text\r\n");
  folder.write_file("AUXFILES/LICENCIA.GNU", "licencia\r\n");
  const auto r = Run({"F3", "snap", "Esc", "snap", "F1", "snap", "Esc", "F2", "snap", "Esc",
                      "F1", "snap", "Esc", "snap"});
  ASSERT_EQ(r.snapshots.size(), 7u);  // the last one when the script ran out
  struct Shown {
    int snapshot;
    const char* first_line;
    const char* name;
  } pages[] = {{0, "licencia", "AUXFILES\\LICENCIA.GNU"},
               {2, "warranty text", "AUXFILES\\WARRANTY.TXT"},
               {3, "gpl text", "AUXFILES\\GNU_GPL.TXT"},
               {4, "warranty text", "AUXFILES\\WARRANTY.TXT"}};
  for (const Shown& p : pages) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(r.snapshots[p.snapshot].trimmed_row(1), p.first_line);
    // The file name sits in a 30-column field on row 25 from column 32; "AUXFILES\WARRANTY.TXT" is
    // 21 characters, so 9 spaces follow it.
    EXPECT_EQ(Columns(r.snapshots[p.snapshot], 25, 32, 30), std::string(p.name) + std::string(30 - std::string(p.name).size(), ' '));
  }
  // Snapshots 1 and 5 are the ones taken right after Esc, so they must show the notice again.
  for (int back : {1, 5}) {
    EXPECT_TRUE(r.snapshots[back].contains("Press ENTER to continue"));
    EXPECT_TRUE(r.snapshots[back].contains("for details, F1"));
    EXPECT_TRUE(r.snapshots[back].contains("freeware"));
  }
}

// Every key tried here leaves the notice; the "ahead:" key is typed while the greeting shows and
// must be thrown away, so the chooser still starts on its first entry.
TEST_F(TulkoStartTest, AnyOtherKeyLeavesTheNoticeAndAKeyDuringTheGreetingIsDiscarded) {
  UseSettings(Settings("C", "English"));
  UseIndex(Index(3));
  for (const char* key : {"Esc", "q", "Enter"}) {
    SCOPED_TRACE(key);
    const auto r = Run({key, "ahead:Abajo", "snap"});
    ASSERT_EQ(r.snapshots.size(), 2u);
    EXPECT_TRUE(r.snapshots[0].contains("Use the UP and DOWN arrows"));
    // The Abajo typed during the greeting did not move the selection.
    EXPECT_TRUE(r.snapshots[0].contains("DATA\\EX01    .TUT"));
  }
}

// UseIndex is not called in this test, and the exit question is drawn while the greeting's
// "WELCOME TO" is still on screen in white.
TEST_F(TulkoStartTest, GreetingStaysUnderTheExitQuestionWhenTheIndexIsEmpty) {
  UseSettings(Settings("C", "English"));
  const auto r = Run({"Enter", "snap"});
  const auto& s = r.last();
  EXPECT_EQ(Columns(s, 4, 10, 10), "WELCOME TO");
  EXPECT_EQ(s.foreground(4, 10), 15);
  EXPECT_TRUE(s.contains("Do you want to exit the TULKO programme? (Y / N)"));
  EXPECT_TRUE(folder.exists("DATA/FILESTUT.IND"));
}

TEST_F(TulkoStartTest, ExitQuestionDeclinedGoesBackToTheChooser) {
  UseSettings(Settings("C", "English"));
  UseIndex(Index(3));
  // Esc at the chooser, a wrong key (tone), then each way of saying no.
  for (const char* no : {"n", "N", "Esc"}) {
    SCOPED_TRACE(no);
    // The one tone expected comes from "q", a key the exit question does not accept; after saying
    // no, the chooser starts from the first entry even though Abajo had moved it.
    const auto r = Run(ToChooser({"Abajo", "Esc", "q", "snap", no, "snap"}));
    ASSERT_EQ(r.snapshots.size(), 3u);
    EXPECT_EQ(r.events_of("tone").size(), 1u);
    EXPECT_TRUE(r.snapshots[0].contains("Do you want to exit"));
    EXPECT_FALSE(r.snapshots[0].contains("EX01"));  // drawn on the cleared screen
    // Back in the chooser, from the first entry again.
    EXPECT_TRUE(r.snapshots[1].contains("DATA\\EX01    .TUT"));
    EXPECT_FALSE(r.snapshots[1].contains("Do you want to exit"));
    EXPECT_FALSE(r.ended());
  }
}

// With Spanish settings, both the English y and Y and the Spanish s and S confirm the exit.
TEST_F(TulkoStartTest, ExitQuestionConfirmedRemovesTheWorkFilesAndEnds) {
  UseSettings(Settings("C", "Spanish"));
  UseIndex(Index(1));
  for (const char* yes : {"y", "Y", "s", "S"}) {
    SCOPED_TRACE(yes);
    folder.write_file("AUXFILES/TEMPINI.TMP", "Trampas = On\r\n");
    folder.write_file("AUXFILES/RANDOM.TMP", "");
    folder.write_file("AUXFILES/TEXT.TMP", "text\r\n");
    folder.write_file("AUXFILES/COMMENTS.TMP", " 1 \r\n#\r\n");
    folder.write_file("AUXFILES/KEEP.TMP", "");
    // The run must end with exit code 0 after the closing notice, whose Spanish prompt waits for
    // any key.
    const auto r = Run(ToChooser({"Esc", yes, "ahead:x", "snap", "Enter", "Enter"}));
    ASSERT_EQ(r.snapshots.size(), 1u);
    const auto& s = r.snapshots[0];
    EXPECT_TRUE(s.contains("freeware"));
    EXPECT_EQ(s.trimmed_row(23), "                            \u2502 Pulsa cualquier tecla \u2502");
    EXPECT_TRUE(r.ended());
    EXPECT_EQ(r.exit_code, 0);
    // ANSWERS.TMP was never written in this test but must still be absent; KEEP.TMP shows that
    // .TMP files other than the named work files stay.
    for (const char* gone : {"TEMPINI.TMP", "RANDOM.TMP", "ANSWERS.TMP", "TEXT.TMP",
                             "COMMENTS.TMP"})
      EXPECT_FALSE(folder.exists(std::string("AUXFILES/") + gone)) << gone;
    EXPECT_TRUE(folder.exists("AUXFILES/KEEP.TMP"));
    EXPECT_TRUE(folder.exists("AUXFILES/TULKO.INI"));
  }
}

TEST_F(TulkoStartTest, WorkFilesThatHoldNoLineAreRemovedAtTheEndToo) {
  UseSettings(Settings("C", "English"));
  UseIndex(Index(1));
  folder.write_file("AUXFILES/TEMPINI.TMP", "");
  // Files holding only 0x1A end marks, like the empty TEMPINI.TMP, hold no line, and are removed
  // all the same.
  folder.write_file("AUXFILES/RANDOM.TMP", "\x1A\x1A");  // only end marks: no line
  folder.write_file("AUXFILES/ANSWERS.TMP", "\x1A");
  folder.write_file("AUXFILES/COMMENTS.TMP", " 1 \r\n#\r\n");
  const auto r = Run(ToChooser({"Esc", "y", "Enter", "Enter"}));
  EXPECT_TRUE(r.ended());
  EXPECT_TRUE(r.events_of("error").empty());
  // The lock file that lets two runs share the folder stays for the next run.
  EXPECT_EQ(folder.list("AUXFILES"), (std::vector<std::string>{"TULKO.INI", "TULKO.LCK"}));
}

}  // namespace
