// Answering an exercise in the whole program: the line editor, the answer check, the hints and
// comments with their retry, the give-up and its switch-off, and the activity log of each run.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/tulko_folder.h"

namespace {

using Lines = std::vector<std::string>;

// Five questions on lines 20-24, each the last question of the page when the page starts one
// line above it: the first page shows question 1 and every Down brings in the next.
std::string FixtureExercise() {
  std::string tut;
  for (int i = 1; i <= 19; ++i) tut += "Text line " + std::to_string(i) + "\r\n";
  const Lines questions = {
      "@He has gone home.",
      "*He has went home.",
      "# The past participle of go is gone.",
      "#",
      "+He's gone home.",
      "#Also right.(c)",
      "#",
      "@",
      "# Look at the verb again.",
      "#",
      "@Yes, I do.",
      "@",
      "# Think of the comma.",
      "#",
      "@The cat sat.",
      "@",
      "#",
      "#",
      "@ice cream",
      "@",
      "# Two words.",
      "#",
      "@Paris",
      "@",
      "# The capital of France.",
      "#",
  };
  for (const std::string& l : questions) tut += l + "\r\n";
  for (int i = 20; i <= 44; ++i) tut += "Text line " + std::to_string(i) + "\r\n";
  return tut;
}

// From the licence notice through the chooser and the preparation to the first page.
const Lines kToFirstPage = {"Enter", "Enter", "Enter"};

Lines Then(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The log with every clock time written as hh:mm:ss, so records compare whatever time the
// pauses of the run reached.
Lines WithoutTimes(const Lines& lines) {
  static const std::regex time("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]");
  Lines out;
  for (const std::string& l : lines) out.push_back(std::regex_replace(l, time, "hh:mm:ss"));
  return out;
}

const std::string kTop = "\xE2\x94\x8C" + [] {
  std::string s;
  for (int i = 0; i < 78; ++i) s += "\xE2\x94\x80";
  return s;
}() + "\xE2\x94\x90";

// A comment box row as the snapshot shows it (UTF-8): frame, text from column 6, frame.
std::string BoxRow(const std::string& text) {
  int length = 0;  // characters, not bytes
  for (unsigned char c : text) length += (c & 0xC0) != 0x80;
  return "\xE2\x94\x82    " + text + std::string(static_cast<size_t>(74 - length), ' ') +
         "\xE2\x94\x82";
}

class TulkoAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.copy_program("tulko");
    folder.copy_from_suite("AUXFILES");
    folder.make_folder("DATA06");
    Settings("English");
    folder.write_file("DATA06/FILESTUT.IND", "TEST\r\nAnswers\r\n\r\n\r\n\r\n\r\n");
    folder.write_file("DATA06/TEST.TUT", FixtureExercise());
  }
  void Settings(const std::string& language) {
    folder.write_file("AUXFILES/TULKO.INI", "C\r\n" + language + "\r\nDATA06\\\r\nAna\r\nLinux\r\n");
  }
  headless::Result Run(const Lines& keys) {
    headless::Result r = folder.run("tulko", keys);
    EXPECT_EQ(r.exit_code, 3) << r.stderr_text;
    EXPECT_TRUE(r.events_of("error").empty()) << r.trace.substr(0, 2000);
    return r;
  }
  // The answer records of the log: everything after the column header.
  Lines Records() {
    const Lines log = WithoutTimes(tulko_test::LoggedLines(folder));
    Lines out;
    bool after_header = false;
    for (size_t i = 0; i < log.size(); ++i) {
      if (after_header) out.push_back(log[i]);
      if (log[i].rfind("_______________________", 0) == 0) {
        after_header = true;
        ++i;  // the header's empty line
      }
    }
    return out;
  }

  headless::ProgramFolder folder;
};

TEST_F(TulkoAnswers, RightAtFirstTry) {
  const headless::Result r =
      Run(Then(kToFirstPage, {"text:He  has gone home. ", "snap", "Enter", "snap"}));
  ASSERT_EQ(r.snapshots.size(), 3u);
  // While typing: the answer bar on row 22 from column 4, black on cyan.
  EXPECT_EQ(r.snapshots[0].trimmed_row(22), "   He  has gone home.");
  EXPECT_EQ(r.snapshots[0].background(22, 4), 3);
  EXPECT_EQ(r.snapshots[0].cursor_column, 4 + 19);
  // The page shows the accepted answer in place of the marker, and the score.
  EXPECT_EQ(r.snapshots[1].trimmed_row(20), "     He has gone home.");
  EXPECT_EQ(r.snapshots[1].foreground(20, 6), 4);
  EXPECT_TRUE(r.snapshots[1].contains("Score = 20 points"));
  EXPECT_EQ(Records(), (Lines{" 1)  20 points   hh:mm:ss", "  OK = He has gone home."}));
}

TEST_F(TulkoAnswers, AnticipatedAnswerShowsItsComment) {
  const headless::Result r =
      Run(Then(kToFirstPage, {"text:He has went home.", "Enter", "snap", "Esc", "snap"}));
  const headless::Snapshot& box = r.snapshots[0];
  EXPECT_EQ(box.row(1), kTop);
  EXPECT_EQ(box.row(2), BoxRow("The past participle of go is gone."));
  EXPECT_EQ(box.background(2, 10), 2);
  EXPECT_TRUE(box.contains("Press any key to try again."));
  // Esc at the prompt goes back to the page with the question still open.
  EXPECT_EQ(r.snapshots[1].trimmed_row(20), "   ?   1");
  // The diagnosis found a right beginning (3 points); the exercise's comment was shown instead.
  EXPECT_EQ(Records(), (Lines{" 1) -3 points   hh:mm:ss", "   *   He has went home.",
                              "  -->  He has gone home."}));
}

TEST_F(TulkoAnswers, GeneralCommentForAnUnforeseenAnswer) {
  const headless::Result r = Run(Then(kToFirstPage, {"text:She went.", "Enter", "snap"}));
  EXPECT_EQ(r.snapshots[0].row(2), BoxRow("Look at the verb again."));
  EXPECT_EQ(Records(),
            (Lines{" 1)  0 points   hh:mm:ss", "   *   She went.", "  -->  He has gone home."}));
}

TEST_F(TulkoAnswers, CommentAcceptanceScoresTheAnswer) {
  // The "(c)" line accepts the anticipated answer: the prompt asks for Enter, and the key
  // after it finds the question answered. The "partly right" charge of the diagnosis stays, as
  // the log's score line shows, and the acceptance adds 20.
  const headless::Result r = Run(Then(
      kToFirstPage, {"text:He's gone home.", "Enter", "snap", "Enter", "snap", "x", "snap"}));
  EXPECT_EQ(r.snapshots[0].row(2), BoxRow("Also right."));
  EXPECT_TRUE(r.snapshots[0].contains("Press ENTER to continue."));
  EXPECT_TRUE(r.snapshots[1].contains("You have already answered that question."));
  EXPECT_TRUE(r.snapshots[2].contains("Score = 17 points"));
  EXPECT_EQ(Records(), (Lines{" 1) -3 points   hh:mm:ss", "   *   He's gone home.",
                              "  -->  He has gone home."}));
}

TEST_F(TulkoAnswers, GiveUpBlinksOnce) {
  const headless::Result r =
      Run(Then(kToFirstPage, {"text:?", "Enter", "snap", "Arriba", "snap"}));
  EXPECT_EQ(r.snapshots[0].trimmed_row(20), "     He has gone home.");
  EXPECT_TRUE(r.snapshots[0].blinking(20, 6));
  EXPECT_EQ(r.snapshots[0].foreground(20, 6), 4);
  EXPECT_TRUE(r.snapshots[0].contains("Score =-20 points"));
  EXPECT_EQ(r.snapshots[1].trimmed_row(20), "   ?   1");
  EXPECT_FALSE(r.snapshots[1].blinking(20, 6));
  EXPECT_EQ(Records(), (Lines{" 1) -20 points   hh:mm:ss", "  OK = ?"}));
}

TEST_F(TulkoAnswers, SwitchOffCodeRefusesTheGiveUp) {
  const headless::Result r = Run(Then(
      kToFirstPage, {"text:~~", "Enter", "snap", "Esc", "text:?", "Enter", "snap", "Esc", "snap"}));
  EXPECT_EQ(r.snapshots[0].row(2), BoxRow("Look at the verb again."));
  EXPECT_EQ(r.snapshots[1].trimmed_row(22), "   Sorry, no cheating.");
  EXPECT_EQ(r.snapshots[1].row(2), BoxRow("Look at the verb again."));
  EXPECT_EQ(r.snapshots[2].trimmed_row(20), "   ?   1");
  EXPECT_TRUE(r.snapshots[2].contains("Score =-1 points"));
  EXPECT_EQ(folder.read_lines("AUXFILES/TEMPINI.TMP"), (Lines{"Trampas = On", "Trampas = Off"}));
  EXPECT_EQ(Records(),
            (Lines{" 1)  0 points   hh:mm:ss", "   *   ~~", "  -->  He has gone home.",
                   " 1) -1 points   hh:mm:ss", "   *   ?", "  -->  He has gone home."}));
}

// A whole run: every hint kind with its retry at the reopened cursor, a give-up, the summary
// at the end of the text, the exit question and the log of the run line by line.
TEST_F(TulkoAnswers, FullRunWithHintsRetriesAndSummary) {
  const Lines keys = Then(kToFirstPage, {
      // 1: right at once.
      "text:He has gone home.", "Enter",
      // 2: comma missing; any key reopens the editor with the cursor on the blank after "Yes".
      "Abajo", "text:Yes I do.", "Enter", "snap", "Enter", "snap", ",", "Enter",
      // 3: forgotten capital twice (retried unchanged), then mended at the reopened cursor.
      "Abajo", "text:the cat sat.", "Enter", "snap", "Enter", "Enter", "x", "snap", "Supr",
      "T", "Enter",
      // 4: blank missing.
      "Abajo", "text:icecream", "Enter", "snap", "Enter", "snap", "byte:32", "Enter",
      // 5: a right beginning, then given up.
      "Abajo", "text:Pari", "Enter", "snap", "Esc", "?", "Enter",
      // The end of the text shows the summary; then leave.
      "AvPag", "AvPag", "snap", "Esc", "snap", "Y", "snap"});
  const headless::Result r = Run(keys);
  ASSERT_EQ(r.snapshots.size(), 11u);

  // 2: the hint on two rows in cyan; the editor reopens at column 4 + 3.
  EXPECT_EQ(r.snapshots[0].row(2),
            BoxRow("Your answer is partially correct, but you need a comma there: "));
  EXPECT_EQ(r.snapshots[0].row(3), BoxRow("Yes"));
  EXPECT_EQ(r.snapshots[0].background(2, 10), 3);
  EXPECT_EQ(r.snapshots[1].trimmed_row(22), "   Yes I do.");
  EXPECT_EQ(r.snapshots[1].cursor_row, 22);
  EXPECT_EQ(r.snapshots[1].cursor_column, 7);
  // 3: the capital hint, then the editor on the first character.
  EXPECT_EQ(r.snapshots[2].row(2),
            BoxRow("Sorry I'm so fussy, but you forgot to start with a capital t"));
  EXPECT_EQ(r.snapshots[3].cursor_column, 4);
  // 4: the blank hint; the cursor on the "c" of "cream".
  EXPECT_EQ(r.snapshots[4].row(2),
            BoxRow("Your answer is partially correct, but you need a space here: "));
  EXPECT_EQ(r.snapshots[4].row(3), BoxRow("ice"));
  EXPECT_EQ(r.snapshots[5].cursor_column, 7);
  // 5: a right beginning.
  EXPECT_EQ(r.snapshots[6].row(2), BoxRow("Your answer is partially correct: "));
  EXPECT_EQ(r.snapshots[6].row(3), BoxRow("Pari"));

  // The summary: 53 of 100 points is 53 %.
  const headless::Snapshot& summary = r.snapshots[7];
  EXPECT_TRUE(summary.contains("Right answers on your first try: 1")) << summary.text();
  EXPECT_TRUE(summary.contains("Percentage: 53%")) << summary.text();
  EXPECT_TRUE(summary.contains("Score: 53 points")) << summary.text();
  EXPECT_TRUE(r.snapshots[8].contains("Do you want to exit this Tutorial? (Y/N)"));

  EXPECT_EQ(Records(), (Lines{
                           " 1)  20 points   hh:mm:ss",
                           "  OK = He has gone home.",
                           " 2)  19 points   hh:mm:ss",
                           "   *   Yes I do.",
                           "  -->  Yes, I do.",
                           " 2)  39 points   hh:mm:ss",
                           "  OK = Yes, I do.",
                           " 3)  38 points   hh:mm:ss",
                           "   *   the cat sat.",
                           "  -->  The cat sat.",
                           " 3)  37 points   hh:mm:ss",
                           "   *   the cat sat.",
                           "  -->  The cat sat.",
                           " 3)  57 points   hh:mm:ss",
                           "  OK = The cat sat.",
                           " 4)  56 points   hh:mm:ss",
                           "   *   icecream",
                           "  -->  ice cream",
                           " 4)  76 points   hh:mm:ss",
                           "  OK = ice cream",
                           " 5)  73 points   hh:mm:ss",
                           "   *   Pari",
                           "  -->  Paris",
                           " 5)  53 points   hh:mm:ss",
                           "  OK = ?",
                           "",
                           "Score = 53    Max score = 20 x  5 questions =  100",
                           "Percentage = 53%",
                           "",
                           " \\__________  Finishing time: hh:mm:ss  ___________/",
                           "",
                           std::string(75, '#'),
                       }));
  // The work files are gone after the exit question.
  EXPECT_FALSE(folder.exists("AUXFILES/COMMENTS.TMP"));
}

TEST_F(TulkoAnswers, NegativeScoreShowsZeroPercentOnScreenAndTheSignedValueInTheLog) {
  const headless::Result r = Run(Then(kToFirstPage, {"?", "Enter", "Abajo", "text:Yes", "Enter",
                                                     "Esc", "AvPag", "AvPag", "snap", "Esc", "Y"}));
  // A give-up (-20) and a right beginning (-3): -23 of 100 points.
  EXPECT_TRUE(r.snapshots[0].contains("Percentage: 0%")) << r.snapshots[0].text();
  EXPECT_TRUE(r.snapshots[0].contains("Score:-23 points")) << r.snapshots[0].text();
  const Lines records = Records();
  ASSERT_GE(records.size(), 9u);
  EXPECT_EQ(Lines(records.begin() + 5, records.begin() + 9),
            (Lines{"", "Score =-23    Max score = 20 x  5 questions =  100", "Percentage =-23%",
                   ""}));
}

TEST_F(TulkoAnswers, FullRunInSpanish) {
  Settings("Spanish");
  const Lines keys = Then(kToFirstPage, {
      "text:he has gone home.", "Enter", "snap", "Enter", "Supr", "H", "Enter",
      "Abajo", "text:Yes I do.", "Enter", "snap", "Esc",
      "Abajo", "text:The dog", "Enter", "snap", "Esc",
      "AvPag", "AvPag", "snap", "Esc", "S", "snap"});
  const headless::Result r = Run(keys);
  ASSERT_EQ(r.snapshots.size(), 6u);
  // UTF-8 of the code page 437 texts: u-acute, i-acute.
  EXPECT_EQ(r.snapshots[0].row(2),
            BoxRow("Siento ser tan quisquilloso: has olvidado empezar con una h may\xC3\xBA" "scula."));
  EXPECT_TRUE(r.snapshots[0].contains("Pulsa cualquier tecla para probar otra vez."));
  EXPECT_EQ(r.snapshots[1].row(2),
            BoxRow("Tu respuesta es parcialmente correcta, pero necesitas una coma ah\xC3\xAD: "));
  EXPECT_EQ(r.snapshots[2].row(2), BoxRow("Tu respuesta es correcta en parte: "));
  // 19 - 1 - 3 = 15 of 100 points: 15 %.
  EXPECT_TRUE(r.snapshots[3].contains("Porcentaje: 15%")) << r.snapshots[3].text();

  const Lines log = WithoutTimes(tulko_test::LoggedLines(folder));
  ASSERT_GE(log.size(), 12u);
  EXPECT_EQ(log[8], "PREGUNTA / PUNTOS / HORA     *  Respuesta dada --> Respuesta correcta");
  // The records and the summary are English in every language; the closing frame is not.
  EXPECT_EQ(Records(), (Lines{
                           " 1) -1 points   hh:mm:ss",
                           "   *   he has gone home.",
                           "  -->  He has gone home.",
                           " 1)  19 points   hh:mm:ss",
                           "  OK = He has gone home.",
                           " 2)  18 points   hh:mm:ss",
                           "   *   Yes I do.",
                           "  -->  Yes, I do.",
                           " 3)  15 points   hh:mm:ss",
                           "   *   The dog",
                           "  -->  The cat sat.",
                           "",
                           "Score = 15    Max score = 20 x  5 questions =  100",
                           "Percentage = 15%",
                           "",
                           " \\____________  Hora final: hh:mm:ss  _____________/",
                           "",
                           std::string(75, '#'),
                       }));
}

}  // namespace
