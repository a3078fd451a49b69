// The exercise runner through the headless backend: preparation and its work files, pages in both
// languages and colour schemes, moves, help screens, the picture and page keys, the edit key, the
// exit question and the clean-up, and an exercise file that is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/tulko_folder.h"

namespace {

using tulko_test::Crlf;

using Lines = std::vector<std::string>;

// 22 text lines, a question, one line, a question with an anticipated answer, one last line:
// TEXT.TMP holds 26 lines.
Lines FixtureExercise() {
  Lines lines = {"Title <4red> plain", "Second <zletter> end"};
  for (int i = 3; i <= 22; ++i) lines.push_back("Line " + std::to_string(i));
  Lines rest = {"@  He has gone home.  ",
                "*He has went home.",
                "# The past participle of go is gone.",
                "#",
                " @ ",
                "# Look at the verb again.",
                "#",
                "Line 23",
                "@She is here.",
                "@",
                "#",
                "#",
                "Line 24"};
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

struct Settings {
  std::string colour = "C";
  std::string language = "English";
  std::string folder = "TEST";
  std::string user = "None";
  std::string system = "Linux";
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.copy_program("tulko");
    folder.make_folder("AUXFILES");
    for (const char* picture : {"NOPIC.PNG", "NOHTM.PNG", "NOVOCAB.PNG"}) {
      folder.write_file(std::string("AUXFILES/") + picture, "png\r\n");
    }
  }

  // The settings, an index of one exercise and its file (none when `exercise` is empty).
  void Prepare(const Settings& settings, const Lines& exercise, bool write_exercise = true) {
    settings_ = settings;
    folder.write_file("AUXFILES/TULKO.INI",
                      Crlf({settings.colour, settings.language, settings.folder + "\\",
                            settings.user, settings.system}));
    folder.make_folder(settings.folder);
    folder.write_file(settings.folder + "/FILESTUT.IND",
                      Crlf({"RUN01", "A test exercise", "", "", "", ""}));
    if (write_exercise) folder.write_file(settings.folder + "/RUN01.TUT", Crlf(exercise));
  }

  // Runs the runner: the licence notice, the chooser's first entry, the preparation's key, then
  // `keys`.
  headless::Result Run(const Lines& keys, const headless::RunOptions& options = {}) {
    Lines script = {"Enter", "Enter", "Enter"};
    script.insert(script.end(), keys.begin(), keys.end());
    return folder.run("tulko", script, options);
  }

  // Runs with a PATH that holds only stand-ins of the given programs.
  // Every program started reports shell_status as its exit status.
  headless::Result RunWithPrograms(const Lines& programs, const Lines& keys, int shell_status = 0) {
    headless::RunOptions options;
    options.environment["PATH"] = tulko_test::StubPrograms(folder, "stub-bin", programs);
    options.environment["TEXTCON_SHELL_STATUS"] = std::to_string(shell_status);
    return Run(keys, options);
  }

  headless::ProgramFolder folder;
  Settings settings_;
};

TEST_F(RunnerTest, PreparationWritesTheWorkFilesAndTheOpeningRecords) {
  Prepare({}, FixtureExercise());
  auto r = Run({"snap"});
  ASSERT_EQ(r.exit_code, 3) << r.stderr_text;
  EXPECT_TRUE(r.events_of("error").empty());

  Lines text = {"Title <4red> plain", "Second <zletter> end"};
  for (int i = 3; i <= 22; ++i) text.push_back("Line " + std::to_string(i));
  text.insert(text.end(), {"@ 1 ", "Line 23", "@ 2 ", "Line 24"});
  EXPECT_EQ(folder.read_file("AUXFILES/TEXT.TMP"), Crlf(text));
  EXPECT_EQ(folder.read_file("AUXFILES/ANSWERS.TMP"), Crlf({"He has gone home.", "She is here."}));
  EXPECT_EQ(folder.read_file("AUXFILES/COMMENTS.TMP"),
            Crlf({" 1 ", "*He has went home.", "# The past participle of go is gone.", "#", "@",
                  "# Look at the verb again.", "#", " 2 ", "@",
                  "# Sorry, wrong answer. Try again, please.", "#", "#"}));
  EXPECT_EQ(folder.read_file("AUXFILES/TEMPINI.TMP"), "Trampas = On\r\n");

  Lines log = tulko_test::LoggedLines(folder);
  ASSERT_EQ(log.size(), 11u);
  EXPECT_EQ(log[0], " " + std::string(44, '_'));
  EXPECT_EQ(log[2], " Data file:       TEST\\RUN01.TUT");
  EXPECT_EQ(log[5].substr(0, 28), "Date: 01-15-2026            ");
  EXPECT_EQ(log[8], "QUESTION / SCORE / TIME      *  Answer given   --> Correct answer");
}

// The work files of unusual exercise files, byte for byte.
TEST_F(RunnerTest, PreparationOfUnusualExercises) {
  const std::string kDefault = "# Sorry, wrong answer. Try again, please.";
  struct Case {
    const char* name;
    Lines exercise;
    Lines text;
    Lines answers;
    Lines comments;
  } cases[] = {
      {"NoQuestions", {"Just text", " @ not a question"}, {"Just text", " @ not a question"}, {},
       {}},
      {"CutShortInsideAnticipatedAnswers", {"Text", "@a", "*b"}, {"Text", "@ 1 "}, {"a"},
       {" 1 ", "*b", "@", kDefault, "#", "#"}},
      // A general comment ending in "#", then a question whose comment is the two-"#" form.
      {"CommentEndingInHash",
       {"@a", "@", "# Look again #", "@b", "@", "#", "#", "After"},
       {"@ 1 ", "@ 2 ", "After"},
       {"a", "b"},
       {" 1 ", "@", "# Look again #", "#", " 2 ", "@", kDefault, "#", "#"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare({}, c.exercise);
    auto r = Run({});
    EXPECT_TRUE(r.events_of("error").empty());
    EXPECT_EQ(folder.read_file("AUXFILES/TEXT.TMP"), Crlf(c.text));
    EXPECT_EQ(folder.read_file("AUXFILES/ANSWERS.TMP"), Crlf(c.answers));
    EXPECT_EQ(folder.read_file("AUXFILES/COMMENTS.TMP"), Crlf(c.comments));
  }
}

TEST_F(RunnerTest, PreparationScreenShowsHelpProgressAndKeyPrompt) {
  Prepare({}, FixtureExercise());
  auto r = folder.run("tulko", {"Enter", "Enter", "snap"});
  ASSERT_FALSE(r.snapshots.empty());
  const auto& snap = r.snapshots[0];
  EXPECT_EQ(snap.trimmed_row(3), "        \xe2\x94\x82                      GENERAL INSTRUCTIONS"
                                 "                     \xe2\x94\x82");
  EXPECT_NE(snap.row(21).find("Preparing questions ... \xe2\x96\x84\xe2\x96\x84\xe2\x96\x84"
                              "\xe2\x96\x84\xe2\x96\x84"),
            std::string::npos);
  // The five progress blocks ended green.
  for (int column = 51; column <= 55; ++column) EXPECT_EQ(snap.foreground(21, column), 2);
  EXPECT_TRUE(snap.contains("Press any key to continue"));
  // The help's highlights: light green on black over the key names.
  EXPECT_EQ(snap.foreground(12, 21), 10);
  EXPECT_EQ(snap.background(12, 21), 0);
}

struct PageCase {
  const char* name;
  Settings settings;
  int highlight;
  std::string prompt;
  std::string end_mark;
};

class RunnerPageTest : public RunnerTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(RunnerPageTest, FirstPageAndLastPage) {
  const PageCase& c = GetParam();
  Prepare(c.settings, FixtureExercise());
  auto r = Run({"snap", "AvPag", "snap"});
  ASSERT_EQ(r.snapshots.size(), 3u);

  const auto& first = r.snapshots[0];
  EXPECT_EQ(first.trimmed_row(1), "     Title red plain");
  EXPECT_EQ(first.trimmed_row(2), "     Second zletter end");
  EXPECT_EQ(first.foreground(1, 12), 4);   // "red" in red on grey
  EXPECT_EQ(first.background(1, 12), 7);
  EXPECT_EQ(first.foreground(1, 16), 0);   // ">" back to black on grey
  EXPECT_EQ(first.foreground(2, 13), 15);  // "<z": no code, white on grey, z shown
  EXPECT_EQ(first.trimmed_row(20), "     Line 20");
  EXPECT_EQ(first.trimmed_row(21), "");
  EXPECT_NE(first.row(24).find(c.prompt), std::string::npos) << first.row(24);
  EXPECT_NE(first.row(23).find(" 20 "), std::string::npos);
  EXPECT_NE(first.row(25).find(" 26 "), std::string::npos);
  EXPECT_NE(first.row(23).find("Score = 0 points"), std::string::npos);
  EXPECT_NE(first.row(25).find(" RUN01.TUT "), std::string::npos);
  EXPECT_EQ(first.foreground(23, 76), 0);
  EXPECT_EQ(first.foreground(24, 77), 4);  // the page height in red

  // PgDn from the first page: the last page (lines 7-26), the end mark and the summary.
  const auto& last = r.snapshots[1];
  EXPECT_EQ(last.trimmed_row(1), "     Line 7");
  EXPECT_EQ(last.trimmed_row(17), "   ?   1");
  EXPECT_EQ(last.foreground(17, 4), c.highlight);
  EXPECT_EQ(last.background(17, 4), 7);
  EXPECT_EQ(last.trimmed_row(18), "     Line 23");
  EXPECT_EQ(last.trimmed_row(19), "   ?   2");
  EXPECT_EQ(last.trimmed_row(20), "     Line 24");
  EXPECT_EQ(last.trimmed_row(21), "    " + c.end_mark);
  EXPECT_EQ(last.foreground(21, 6), 7);
  EXPECT_EQ(last.background(21, 6), 0);
  EXPECT_NE(last.row(24).find("0%"), std::string::npos) << last.row(24);
  // The prompt's question number: the last marker of the page.
  EXPECT_FALSE(last.contains(c.prompt));
}

INSTANTIATE_TEST_SUITE_P(
    LanguagesAndSchemes, RunnerPageTest,
    ::testing::Values(
        PageCase{"EnglishColour", {"C", "English"}, 4,
                 "Question number:   0 ", " <End of file>"},
        PageCase{"EnglishMono", {"B", "English"}, 15,
                 "Question number:   0 ", " <End of file>"},
        PageCase{"SpanishColour", {"C", "Spanish"}, 4,
                 "Pregunta n\xc3\xbamero:  0 ",
                 " <Fin del archivo>"},
        PageCase{"SpanishOtherValue", {"C", "english"}, 4,
                 "Pregunta n\xc3\xbamero:  0 ",
                 " <Fin del archivo>"}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// Markup colours carry over to the next text lines until ">" or a question marker line; a "<" at
// the end of a line switches to white on grey; a line too long for its row starts on the next.
TEST_F(RunnerTest, MarkupCarriesOverLinesAndLongLinesMoveDown) {
  Lines exercise = {"a <4red", "still red", "x<", "white goes on", "@q", "@", "#", "#", "plain",
                    std::string(90, 'y'), "after the long line"};
  for (int i = 1; i <= 20; ++i) exercise.push_back("Filler " + std::to_string(i));
  Prepare({"B", "English"}, exercise);
  auto r = Run({"snap"});
  ASSERT_EQ(r.snapshots.size(), 2u);
  const auto& page = r.snapshots[0];
  struct Cell {
    int row, column, foreground, background;
  } cells[] = {
      {1, 6, 0, 7},    // "a" before the markup
      {1, 8, 4, 7},    // "red"
      {2, 6, 4, 7},    // the next line goes on in red
      {3, 6, 4, 7},    // "x", then the closing "<"
      {4, 6, 15, 7},   // ... left white on grey for the following line
      {5, 4, 15, 7},   // the question marker in the highlight colour
      {6, 6, 0, 7},    // after the marker line: black on grey again
      {8, 1, 0, 7},    // the long line, cut to 80, fills the next row from column 1
      {9, 6, 0, 7},
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(page.foreground(c.row, c.column), c.foreground) << c.row << "," << c.column;
    EXPECT_EQ(page.background(c.row, c.column), c.background) << c.row << "," << c.column;
  }
  EXPECT_EQ(page.trimmed_row(1), "     a red");
  EXPECT_EQ(page.trimmed_row(3), "     x");
  EXPECT_EQ(page.trimmed_row(5), "   ?   1");
  EXPECT_EQ(page.trimmed_row(7), "");
  EXPECT_EQ(page.row(8), std::string(80, 'y'));
  EXPECT_EQ(page.trimmed_row(9), "     after the long line");
  EXPECT_TRUE(r.events_of("error").empty());
}

TEST_F(RunnerTest, SummaryRowsAtTheEnd) {
  Prepare({"C", "English"}, FixtureExercise());
  auto r = Run({"Fin", "snap"});
  ASSERT_GE(r.snapshots.size(), 1u);
  const auto& snap = r.snapshots[0];
  EXPECT_EQ(snap.trimmed_row(23).substr(0, 58),
            "                        Right answers on your first try: 0");
  EXPECT_NE(snap.row(24).find("Start: 10:30:01"), std::string::npos) << snap.row(24);
  EXPECT_NE(snap.row(24).find("Percentage: 0% "), std::string::npos);
  EXPECT_NE(snap.row(25).find("Score: 0 points"), std::string::npos);
  EXPECT_EQ(snap.foreground(23, 25), 4);
  EXPECT_EQ(snap.foreground(23, 58), 1);
}

TEST_F(RunnerTest, MovesStopAtBothEnds) {
  Prepare({}, FixtureExercise());
  auto r = Run({"Arriba", "snap", "RePag", "snap", "Abajo", "snap", "Fin", "snap", "Abajo", "snap",
                "AvPag", "snap", "Arriba", "snap", "Inicio", "snap"});
  ASSERT_EQ(r.snapshots.size(), 9u);
  auto first_row = [&](std::size_t i) { return r.snapshots[i].trimmed_row(1); };
  EXPECT_EQ(first_row(0), "     Title red plain");
  EXPECT_EQ(first_row(1), "     Title red plain");
  EXPECT_EQ(first_row(2), "     Second zletter end");
  EXPECT_EQ(first_row(3), "     Line 7");  // End: the last page, TopLine then 6
  EXPECT_EQ(first_row(4), "     Line 7");  // Down brings the last page back
  EXPECT_EQ(first_row(5), "     Line 7");  // PgDn at the end stays on the last page
  EXPECT_EQ(first_row(6), "     Line 5");  // Up shows the page two lines higher
  EXPECT_EQ(first_row(7), "     Title red plain");
}

TEST_F(RunnerTest, HelpScreensAndBack) {
  Prepare({}, FixtureExercise());
  auto r = Run({"F1", "snap", "F2", "snap", "F3", "snap", "Esc", "snap"});
  ASSERT_EQ(r.snapshots.size(), 5u);
  EXPECT_TRUE(r.snapshots[0].contains("GENERAL INSTRUCTIONS"));
  EXPECT_EQ(r.snapshots[0].trimmed_row(21), "");
  EXPECT_EQ(r.snapshots[0].background(21, 1), 7);
  EXPECT_TRUE(r.snapshots[1].contains("The  line editor  is the coloured line that appears"));
  EXPECT_EQ(r.snapshots[1].foreground(2, 15), 10);
  EXPECT_EQ(r.snapshots[1].foreground(2, 27), 10);
  EXPECT_EQ(r.snapshots[1].foreground(2, 28), 0);
  EXPECT_EQ(r.snapshots[1].foreground(24, 26), 10);
  EXPECT_TRUE(r.snapshots[2].contains("Read carefully the lines"));
  EXPECT_EQ(r.snapshots[2].row(25).substr(0, 18), "         \xe2\x94\x94\xe2\x94\x80\xe2\x94\x80");
  // Esc ends the help without the exit question: the page again.
  EXPECT_EQ(r.snapshots[3].trimmed_row(1), "     Title red plain");
  EXPECT_FALSE(r.snapshots[3].contains("Do you want to exit"));
}

TEST_F(RunnerTest, SpanishHelpScreens) {
  Prepare({"C", "Spanish"}, FixtureExercise());
  auto r = Run({"F1", "snap", "F2", "snap", "F3", "snap"});
  ASSERT_GE(r.snapshots.size(), 3u);
  EXPECT_TRUE(r.snapshots[0].contains("INSTRUCCIONES GENERALES"));
  EXPECT_TRUE(r.snapshots[1].contains("El  editor de l\xc3\xadneas  es la l\xc3\xadnea"));
  EXPECT_EQ(r.snapshots[1].foreground(2, 14), 10);
  const auto& detailed = r.snapshots[2];
  // Lines 1-4 are 58 wide, lines 5-23 59: their right bars stand one column apart.
  EXPECT_EQ(detailed.row(2).substr(0, 0), "");
  auto bar_column = [&](int row) {
    const std::string& text = detailed.row(row);
    std::size_t column = 0;
    int last = 0;
    for (std::size_t i = 0; i < text.size(); ++column) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (text.compare(i, length, "\xe2\x94\x82") == 0) last = static_cast<int>(column) + 1;
      i += length;
    }
    return last;
  };
  EXPECT_EQ(bar_column(3), 71);
  EXPECT_EQ(bar_column(6), 72);
}

struct KeyCase {
  const char* name;
  Settings settings;
  bool files_present;
  Lines keys;
  Lines shells;
  Lines tones;
};

class RunnerKeyTest : public RunnerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(RunnerKeyTest, PictureAndPageKeys) {
  const KeyCase& c = GetParam();
  Prepare(c.settings, FixtureExercise());
  const std::string data = c.settings.folder + "/";
  if (c.files_present) {
    folder.write_file(data + "RUN01.PNG", "png\r\n");
    folder.write_file(data + "RUN01.HTM", "<html>\r\n");
    folder.write_file(data + "VOCAB.HTM", "<html>\r\n");
    folder.write_file("AUXFILES/PHONEMES.PNG", "png\r\n");
    folder.write_file("AUXFILES/SOUNDMAP.PNG", "png\r\n");
    folder.write_file("AUXFILES/SOUNDMAP.EXE", "#!/bin/sh\n");
    std::filesystem::permissions(folder.path("AUXFILES/SOUNDMAP.EXE"),
                                 std::filesystem::perms::owner_all);
  }
  auto r = RunWithPrograms({"firefox", "EDIT"}, c.keys);
  EXPECT_EQ(r.events_of("shell"), c.shells);
  Lines tones;
  for (const std::string& tone : r.events_of("tone")) {
    if (tone.rfind("100 ", 0) == 0) tones.push_back(tone);
  }
  EXPECT_EQ(tones, c.tones);
  EXPECT_TRUE(r.events_of("error").empty());
}

const Lines kPictureKeys = {"F4", "F5", "F6", "F7", "F8", "F10"};

INSTANTIATE_TEST_SUITE_P(
    Keys, RunnerKeyTest,
    ::testing::Values(
        KeyCase{"LinuxWithFiles", {}, true, kPictureKeys,
                {"firefox TEST/RUN01.PNG", "firefox TEST/RUN01.HTM", "firefox TEST/VOCAB.HTM",
                 "firefox AUXFILES/PHONEMES.PNG", "firefox AUXFILES/SOUNDMAP.PNG"},
                {}},
        KeyCase{"LinuxWithoutFiles", {}, false, kPictureKeys,
                {"firefox AUXFILES/NOPIC.PNG", "firefox AUXFILES/NOHTM.PNG",
                 "firefox AUXFILES/NOVOCAB.PNG"},
                {"100 1", "100 1"}},
        KeyCase{"OtherSystemWithFiles", {"C", "English", "TEST", "None", "DOS"}, true,
                kPictureKeys,
                {"firefox TEST\\RUN01.PNG", "firefox TEST\\RUN01.HTM", "firefox TEST\\VOCAB.HTM",
                 "firefox AUXFILES\\PHONEMES.PNG", "AUXFILES\\SOUNDMAP.EXE"},
                {}},
        KeyCase{"OtherSystemWithoutFiles", {"C", "English", "TEST", "None", "DOS"}, false,
                kPictureKeys,
                {"firefox AUXFILES\\NOPIC.PNG", "firefox AUXFILES\\NOHTM.PNG",
                 "firefox AUXFILES\\NOVOCAB.PNG"},
                {"100 1", "100 1"}},
        KeyCase{"EditKeyForMentors", {"C", "English", "TEST", "Mentors", "Linux"}, false,
                {"F10"}, {"EDIT TEST\\RUN01.TUT"}, {}},
        KeyCase{"EditKeyForOthersDoesNothing", {"C", "English", "TEST", "mentors", "Linux"},
                false, {"F10"}, {}, {}},
        // Shell syntax in the folder name is only part of the recorded command text.
        KeyCase{"FolderNameWithShellSyntax",
                {"C", "English", "T;touch PWNED $(touch PWNED2) 'q", "Mentors", "Linux"}, true,
                {"F4", "F10"},
                {"firefox T;touch PWNED $(touch PWNED2) 'q/RUN01.PNG",
                 "EDIT T;touch PWNED $(touch PWNED2) 'q\\RUN01.TUT"},
                {}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Without the browser and the editor the files go to xdg-open, and the recorded command names
// the program that is started.
TEST_F(RunnerTest, OpenerTakesTheFilesWhenBrowserAndEditorAreMissing) {
  Prepare({"C", "English", "TEST", "Mentors", "Linux"}, FixtureExercise());
  folder.write_file("TEST/RUN01.PNG", "png\r\n");
  auto r = RunWithPrograms({"xdg-open"}, {"F4", "F5", "F10"});
  EXPECT_EQ(r.events_of("shell"), (Lines{"xdg-open TEST/RUN01.PNG", "xdg-open AUXFILES/NOHTM.PNG",
                                         "xdg-open TEST\\RUN01.TUT"}));
  EXPECT_TRUE(r.events_of("error").empty());
}

// F10 for mentors on a machine without a desktop: the opener starts, finds no program for the
// file and fails, and the mentor is told so in the same framed message as when it is missing.
// The editor's own status and an opener that succeeds tell nothing.
TEST_F(RunnerTest, AnOpenerThatFailsIsTold) {
  struct Case {
    const char* name;
    Lines programs;
    int status;
    bool told;
  };
  const std::string told = "The program xdg-open cannot be started,";
  for (const Case& c : {Case{"opener fails", {"xdg-open"}, 3, true},
                        Case{"opener succeeds", {"xdg-open"}, 0, false},
                        Case{"editor fails", {"EDIT", "xdg-open"}, 1, false}}) {
    SCOPED_TRACE(c.name);
    Prepare({"C", "English", "TEST", "Mentors", "Linux"}, FixtureExercise());
    auto r = RunWithPrograms(c.programs, {"F10", "snap", "Enter", "snap"}, c.status);
    ASSERT_GE(r.snapshots.size(), 2u) << r.stderr_text;
    EXPECT_EQ(r.events_of("shell").size(), 1u);
    EXPECT_EQ(r.snapshots[0].contains(told), c.told) << r.snapshots[0].text();
    EXPECT_EQ(r.snapshots[0].contains("so this file cannot be shown."), c.told);
    if (c.told) {
      // The key goes back to the page.
      EXPECT_FALSE(r.snapshots[1].contains(told));
      EXPECT_EQ(r.snapshots[1].trimmed_row(1), "     Title red plain");
    }
  }
}

// With no program to show the file, the student is told so instead of nothing happening.
TEST_F(RunnerTest, NoProgramToShowTheFileIsTold) {
  for (const char* language : {"English", "Spanish"}) {
    SCOPED_TRACE(language);
    Prepare({"C", language}, FixtureExercise());
    auto r = RunWithPrograms({}, {"F4", "snap", "Enter", "snap"});
    ASSERT_GE(r.snapshots.size(), 2u);
    EXPECT_TRUE(r.events_of("shell").empty());
    const std::string told = std::string(language) == "English"
                                 ? "The program xdg-open cannot be started,"
                                 : "No se puede iniciar el programa xdg-open,";
    EXPECT_TRUE(r.snapshots[0].contains(told)) << r.snapshots[0].text();
    // The key goes back to the page.
    EXPECT_FALSE(r.snapshots[1].contains(told));
    EXPECT_EQ(r.snapshots[1].trimmed_row(1), "     Title red plain");
  }
}

TEST_F(RunnerTest, PictureKeyOffersThePictureAfterwards) {
  Prepare({}, FixtureExercise());
  auto r = Run({"snap", "F4", "snap"});
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_TRUE(r.snapshots[0].contains("F1 = help  ESC = exit"));
  EXPECT_TRUE(r.snapshots[1].contains("F1 = help  F4 = picture  ESC = exit"));
  EXPECT_FALSE(folder.exists("PWNED"));
}

TEST_F(RunnerTest, ExitQuestionNoThenYes) {
  Prepare({}, FixtureExercise());
  auto r = Run({"Esc", "snap", "N", "snap", "Esc", "Esc", "snap", "Esc", "Y", "snap"});
  ASSERT_GE(r.snapshots.size(), 4u);
  EXPECT_NE(r.snapshots[0].row(24).find("\xe2\x94\x82  Do you want to exit this Tutorial? (Y/N)  "
                                        "\xe2\x94\x82"),
            std::string::npos);
  EXPECT_EQ(r.snapshots[0].background(24, 20), 2);
  // No: the exercise goes on.
  EXPECT_EQ(r.snapshots[1].trimmed_row(1), "     Title red plain");
  EXPECT_TRUE(r.snapshots[1].contains("Question number:"));
  EXPECT_TRUE(r.snapshots[2].contains("Question number:"));
  // Yes: the chooser again, the log closed, the work files gone.
  EXPECT_FALSE(r.snapshots[3].contains("Question number:"));
  for (const char* name : {"AUXFILES/TEXT.TMP", "AUXFILES/ANSWERS.TMP", "AUXFILES/COMMENTS.TMP"}) {
    EXPECT_FALSE(folder.exists(name)) << name;
  }
  EXPECT_TRUE(folder.exists("AUXFILES/TEMPINI.TMP"));
  Lines log = folder.read_lines("AUXFILES/ACTIVITY.LOG");
  ASSERT_GE(log.size(), 18u);
  Lines tail(log.end() - 7, log.end());
  EXPECT_EQ(tail[0], "");
  EXPECT_EQ(tail[1], "Score = 0     Max score = 20 x  2 questions =  40");
  EXPECT_EQ(tail[2], "Percentage = 0%");
  EXPECT_EQ(tail[3], "");
  EXPECT_EQ(tail[4].substr(0, 30), " \\__________  Finishing time: ");
  EXPECT_EQ(tail[5], "");
  EXPECT_EQ(tail[6], std::string(75, '#'));
}

TEST_F(RunnerTest, MissingExerciseGoesBackToTheChooser) {
  for (const char* language : {"English", "Spanish"}) {
    SCOPED_TRACE(language);
    Prepare({"C", language}, {}, false);
    auto r = Run({"snap"});
    ASSERT_GE(r.snapshots.size(), 2u);
    // The framed message waits for one key (the preparation's Enter), then the chooser shows.
    const std::string message = std::string(language) == "English"
                                    ? "The exercise file is missing or empty:"
                                    : "El archivo del ejercicio no existe o est\xc3\xa1 vac\xc3\xado:";
    EXPECT_FALSE(r.snapshots[0].contains("Question number"));
    EXPECT_TRUE(r.events_of("error").empty());
    for (const char* name : {"AUXFILES/TEXT.TMP", "AUXFILES/ANSWERS.TMP", "AUXFILES/COMMENTS.TMP",
                             "AUXFILES/ACTIVITY.LOG"}) {
      EXPECT_FALSE(folder.exists(name)) << name;
    }
    auto shown = folder.run("tulko", {"Enter", "Enter", "snap"});
    ASSERT_FALSE(shown.snapshots.empty());
    EXPECT_TRUE(shown.snapshots[0].contains(message)) << shown.snapshots[0].text();
    EXPECT_TRUE(shown.snapshots[0].contains("TEST\\RUN01.TUT"));
  }
}

TEST_F(RunnerTest, EmptyExerciseFileCountsAsMissing) {
  Prepare({}, {}, false);
  folder.write_file("TEST/RUN01.TUT", "");
  auto r = folder.run("tulko", {"Enter", "Enter", "snap"});
  ASSERT_FALSE(r.snapshots.empty());
  EXPECT_TRUE(r.snapshots[0].contains("The exercise file is missing or empty:"));
  EXPECT_FALSE(folder.exists("AUXFILES/TEXT.TMP"));
}

TEST_F(RunnerTest, ShortExerciseShowsBlankRowsAndSummary) {
  Prepare({}, {"Only line", "@yes", "@", "#", "#"});
  auto r = Run({"snap", "Abajo", "snap", "Esc", "N", "snap"});
  ASSERT_GE(r.snapshots.size(), 3u);
  for (const auto& snap : r.snapshots) {
    EXPECT_EQ(snap.trimmed_row(1), "     Only line");
    EXPECT_EQ(snap.trimmed_row(2), "   ?   1");
    EXPECT_EQ(snap.trimmed_row(3), "");
    EXPECT_EQ(snap.trimmed_row(21), "     <End of file>");
    EXPECT_TRUE(snap.contains("Right answers on your first try:"));
  }
  EXPECT_TRUE(r.events_of("error").empty());
}

TEST_F(RunnerTest, LetterWithoutQuestionOnThePageMovesDown) {
  Prepare({}, FixtureExercise());
  auto r = Run({"x", "snap"});
  ASSERT_FALSE(r.snapshots.empty());
  EXPECT_EQ(r.snapshots[0].trimmed_row(1), "     Second zletter end");
  EXPECT_EQ(r.events_of("tone"), Lines{"300 0.3"});
}

TEST_F(RunnerTest, RightAnswerShowsInPlaceOfTheMarker) {
  Prepare({}, FixtureExercise());
  auto r = Run({"Fin", "text:She is here.", "Enter", "snap", "text:x", "snap"});
  ASSERT_GE(r.snapshots.size(), 2u);
  const auto& snap = r.snapshots[0];
  // The page after an answer starts one line higher (TopLine 6): question 2 on row 20.
  EXPECT_EQ(snap.trimmed_row(20), "     She is here.");
  EXPECT_EQ(snap.foreground(20, 6), 4);
  // The page's last question is answered: the message waits for a key.
  EXPECT_TRUE(r.snapshots[1].contains("You have already answered that question."));
}

TEST_F(RunnerTest, GivenUpAnswerBlinksOnce) {
  Prepare({}, FixtureExercise());
  auto r = Run({"Fin", "text:?", "Enter", "snap", "Abajo", "snap"});
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_EQ(r.snapshots[0].trimmed_row(20), "     She is here.");
  EXPECT_TRUE(r.snapshots[0].blinking(20, 6));
  EXPECT_EQ(r.snapshots[1].trimmed_row(19), "   ?   2");
}

}  // namespace
