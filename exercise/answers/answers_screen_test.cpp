// The answer routines on the console runtime: what the editor and the comment box draw, which
// records the answer check writes to the activity log, with keys fed by a fake console.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "console/internal.h"
#include "console/runtime.h"
#include "exercise/answers/answers.h"
#include "exercise/settings.h"
#include "toolkit/testing/fake_console.h"
#include "toolkit/toolkit.h"

namespace {

namespace fs = std::filesystem;
using toolkit_testing::CellAt;
using toolkit_testing::KeysUsedUp;

// Key texts as the keyboard delivers them.
std::string Key(const std::string& name) {
  static const std::map<std::string, int> scan = {
      {"Izquierda", 75}, {"Derecha", 77},  {"Inicio", 71},    {"Fin", 79},
      {"Abajo", 80},     {"Arriba", 72},   {"Insert", 82},    {"Supr", 83},
      {"Ctrl+Izda", 115}, {"Ctrl+Dcha", 116}, {"Ctrl+Fin", 117}, {"F1", 59},
      {"F4", 62}};
  static const std::map<std::string, char> bytes = {
      {"Enter", 13}, {"Esc", 27}, {"Retroceso", 8}, {"Tab", 9}};
  if (auto s = scan.find(name); s != scan.end()) return std::string(1, '\0') + char(s->second);
  if (auto b = bytes.find(name); b != bytes.end()) return std::string(1, b->second);
  return name;
}

std::vector<std::string> Keys(std::initializer_list<std::string> names) {
  std::vector<std::string> out;
  for (const auto& n : names) {
    if (n.rfind("text:", 0) == 0) {
      for (char c : n.substr(5)) out.push_back(std::string(1, c));
    } else {
      out.push_back(Key(n));
    }
  }
  return out;
}

class AnswersScreen : public toolkit_testing::ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    fs::create_directories("AUXFILES");
    console.clock.tm_year = 126;
    console.clock.tm_mon = 11;
    console.clock.tm_mday = 12;
    console.clock.tm_hour = 10;
    console.clock.tm_min = 20;
    console.clock.tm_sec = 30;
    LanguageSetting = "English";
    UserName = "Ana";
    DataFolder = "DATA06\\";
    ExerciseFile = "TEST.TUT";
  }
  void TearDown() override {
    con::file_close();
    ConsoleTest::TearDown();
  }

  void Script(const std::vector<std::string>& keys) {
    console.ClearKeys();
    for (const std::string& key : keys) console.Type(key);
  }

  static std::string Row(int row) { return toolkit_testing::RowText(row); }
  // The row without its trailing blanks.
  static std::string RowText(int row) {
    std::string r = Row(row);
    r.erase(r.find_last_not_of(' ') + 1);
    return r;
  }
  // A comment box row: frame, text from column 6, frame.
  static std::string BoxRow(const std::string& text) {
    std::string row = "\xB3    " + text;
    row.resize(79, ' ');
    return row + "\xB3";
  }
  // After a script ran out inside a key read, the runtime starts afresh for the next one.
  void Restart() { con::detail::install_backend(&console); }

  static void WriteLines(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(name, std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
  }
  static std::vector<std::string> ReadLines(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

// ---- the line editor on the screen ----

std::string Edit(const std::string& start_text, int16_t& position) {
  con::screen_color(0, 3);
  con::screen_locate(22, 4);
  std::string text = start_text;
  return LineEditor(text, position);
}

TEST_F(AnswersScreen, EditorDrawsOnTheBarAndWritesBack) {
  Script(Keys({"text:at", "Inicio", "text:C", "Enter"}));
  std::string text = "H";
  int16_t position = 0;
  con::screen_locate(22, 4);
  const std::string result = LineEditor(text, position);
  EXPECT_EQ(result, "CHat");
  EXPECT_EQ(text, "CHat");
  EXPECT_EQ(position, 1);
  EXPECT_EQ(Row(22).substr(3, 5), "CHat ");
  const con::ScreenSnapshot snap = con::detail::snapshot();
  EXPECT_FALSE(snap.cursor_visible);
  EXPECT_EQ(snap.cursor_row, 22);
  EXPECT_EQ(snap.cursor_column, 4);
}

TEST_F(AnswersScreen, EditorEscTurnsTheCallersTextIntoEsc) {
  Script(Keys({"text:xyz", "Esc"}));
  std::string text = "abc";
  int16_t position = 2;
  con::screen_locate(22, 4);
  EXPECT_EQ(LineEditor(text, position), "Esc");
  EXPECT_EQ(text, "Esc");
  EXPECT_EQ(position, 2);
}

TEST_F(AnswersScreen, EditorCursorShapeShowsTheMode) {
  struct Step {
    std::vector<std::string> keys;
    int first_scan_line;
  } steps[] = {{{}, 6}, {Keys({"Insert"}), 5}, {Keys({"Insert", "Insert"}), 7}};
  for (const Step& s : steps) {
    std::vector<std::string> keys = s.keys;
    keys.push_back(Key("F1"));  // ignored; the snapshot is taken while waiting for it
    Script(keys);
    int16_t position = 1;
    try {
      Edit("abc", position);
      FAIL() << "the editor left without Enter";
    } catch (const KeysUsedUp&) {
    }
    const con::ScreenSnapshot snap = con::detail::snapshot();
    EXPECT_TRUE(snap.cursor_visible);
    EXPECT_EQ(snap.first_scan_line, s.first_scan_line) << s.keys.size();
    EXPECT_EQ(snap.last_scan_line, 8);
    Restart();
  }
}

TEST_F(AnswersScreen, EditorCtrlEndWipesTheRestOfTheBar) {
  Script(Keys({"Ctrl+Fin", "Enter"}));
  int16_t position = 3;
  EXPECT_EQ(Edit("abcdef", position), "ab");
  EXPECT_EQ(RowText(22), "   ab");
  // The wipe stays inside the bar: columns 4 to 78 in the bar's colours.
  EXPECT_EQ(CellAt(22, 78).bg, 3);
  EXPECT_EQ(CellAt(22, 80).bg, 0);
  EXPECT_TRUE(console.errors.empty());
}

TEST_F(AnswersScreen, EditorCtrlEndFromAFarPositionStaysOnTheLine) {
  // A starting position far past the bar is kept at its right end, so the cut keeps the
  // whole text and the blanks that follow it never go negative.
  Script(Keys({"Ctrl+Fin", "Enter"}));
  int16_t position = 300;
  const std::string text(76, 'x');
  EXPECT_EQ(Edit(text, position), std::string(75, 'x'));
  EXPECT_TRUE(console.errors.empty());
}

TEST_F(AnswersScreen, EditorRefusesThePictureKeyAndGoesOn) {
  Script(Keys({"text:ab", "F4"}));
  int16_t position = 0;
  try {
    Edit("", position);
    FAIL();
  } catch (const KeysUsedUp&) {
  }
  EXPECT_NE(RowText(2).find("You cannot see the picture when you are on the line editor"),
            std::string::npos);
  EXPECT_EQ(CellAt(2, 40).bg, 4);
  Restart();

  // Any key ends the message (it is not typed), rows 1-3 are cleared and editing goes on.
  Script(Keys({"text:a", "F4", "text:z", "text:b", "Enter"}));
  position = 0;
  EXPECT_EQ(Edit("", position), "ab");
  EXPECT_EQ(RowText(1), "");
  EXPECT_EQ(RowText(2), "");
  EXPECT_EQ(RowText(3), "");
  EXPECT_EQ(CellAt(22, 4).bg, 7);  // editing goes on in black on grey
}

// ---- the answer check with its records and comment box ----

class AnswerCheck : public AnswersScreen {
 protected:
  void SetUp() override {
    AnswersScreen::SetUp();
    WriteLines("AUXFILES/COMMENTS.TMP",
               {" 1 ", "*He has went home.", "# The past participle of go is gone.", "#",
                "+He's gone home.", "#That is right too.(C)", "#", "@",
                "# Look at the verb again.", "#", "#",
                " 2 ", "@", "# Sorry, wrong answer. Try again, please.", "#", "#",
                " 3 ", "*0", "#zero", "#", "@", "#General.", "#", "#"});
    NewRun();
  }
  void NewRun() {
    s_ = RunnerState();
    s_.CorrectAnswers = {"", "He has gone home.", "Yes, I do.", "1"};
    s_.QuestionStatus = {0, 0, 0, 0};
    s_.QuestionCount = 3;
  }
  // One answer through the check; the keys answer the comment box's prompt.
  void Answer(int16_t q, const std::string& line, const std::vector<std::string>& keys = {}) {
    Script(keys);
    s_.CurrentQuestion = q;
    s_.AnswerLine = line;
    CheckAnswer(s_);
  }
  // What the run logged: the log, then the lines it still gathers in its record work file.
  std::vector<std::string> Log() {
    std::vector<std::string> lines = ReadLines("AUXFILES/ACTIVITY.LOG");
    for (std::string& line : ReadLines("AUXFILES/RECORD.TMP")) lines.push_back(std::move(line));
    return lines;
  }

  RunnerState s_;
};

TEST_F(AnswerCheck, RightAnswerAtFirstTry) {
  Answer(1, "  He  has   gone home.  ");
  EXPECT_EQ(s_.QuestionStatus[1], -1);
  EXPECT_EQ(s_.Score, 20);
  EXPECT_EQ(s_.FirstTryCount, 1);
  EXPECT_EQ(s_.AnswerLine, "");
  EXPECT_EQ(Log(), (std::vector<std::string>{" 1)  20 points   10:20:30", "  OK = He has gone home."}));
}

TEST_F(AnswerCheck, CasesOfOneAnswer) {
  struct Case {
    const char* name;
    int16_t q;
    std::string line;
    std::string give_up_switch;
    int status, score, first_try, wrong_flag;
    std::vector<std::string> log;
  } cases[] = {
      {"empty", 1, "    ", "On", -3, 0, 0, 0,
       {" 1)  0 points   10:20:30", "   *   ", "  -->  He has gone home."}},
      {"give-up", 1, " ? ", "On", -2, -20, 0, 0, {" 1) -20 points   10:20:30", "  OK = ?"}},
      {"refused give-up", 1, "?", "Off", 0, -1, 0, 0,
       {" 1) -1 points   10:20:30", "   *   ?", "  -->  He has gone home."}},
      {"switch-off code", 1, "~~", "On", 0, 0, 0, 0,
       {" 1)  0 points   10:20:30", "   *   ~~", "  -->  He has gone home."}},
      {"wrong", 1, "She went.", "On", 0, 0, 0, -1,
       {" 1)  0 points   10:20:30", "   *   She went.", "  -->  He has gone home."}},
      {"right beginning", 1, "He has went", "On", 0, -3, 0, -1,
       {" 1) -3 points   10:20:30", "   *   He has went", "  -->  He has gone home."}},
      // Typed answers and stored answers ending in "," or ";" are logged whole, each on its line.
      {"answer ending in a comma", 2, "Yes, I do,", "On", -3, -1, 0, -1,
       {" 2) -1 points   10:20:30", "   *   Yes, I do,", "  -->  Yes, I do."}},
      {"answer ending in a semicolon", 2, "No;", "On", 0, 0, 0, -1,
       {" 2)  0 points   10:20:30", "   *   No;", "  -->  Yes, I do."}},
  };
  for (const Case& c : cases) {
    fs::remove("AUXFILES/ACTIVITY.LOG");
    fs::remove("AUXFILES/RECORD.TMP");
    NewRun();
    s_.GiveUpSwitch = c.give_up_switch;
    Answer(c.q, c.line, Keys({"Esc"}));
    EXPECT_EQ(s_.QuestionStatus[c.q], c.status) << c.name;
    EXPECT_EQ(s_.Score, c.score) << c.name;
    EXPECT_EQ(s_.FirstTryCount, c.first_try) << c.name;
    EXPECT_EQ(s_.WrongFlag, c.wrong_flag) << c.name;
    EXPECT_EQ(Log(), c.log) << c.name;
    // Only answers that were neither accepted nor given up get the box and its prompt.
    const bool box = c.status != -1 && c.status != -2;
    EXPECT_EQ(console.KeysLeft() == 0, box) << c.name;
    EXPECT_EQ(s_.PendingKey, "") << c.name;
  }
}

TEST_F(AnswerCheck, RefusedGiveUpSaysSoAtTheCursor) {
  s_.GiveUpSwitch = "Off";
  con::screen_locate(22, 4);
  Answer(1, "?", Keys({"Esc"}));
  EXPECT_EQ(RowText(22), "   Sorry, no cheating.");
  LanguageSetting = "Spanish";
  con::screen_locate(22, 4);
  Answer(1, "?", Keys({"Esc"}));
  EXPECT_EQ(RowText(22), "   Lo siento, no vale hacer trampas.");
  EXPECT_EQ(s_.Score, -2);
}

TEST_F(AnswerCheck, SwitchOffCodeTurnsTheGiveUpOffForTheRun) {
  Answer(1, "~~", Keys({"Esc"}));
  Answer(1, "~~", Keys({"Esc"}));
  EXPECT_EQ(s_.GiveUpSwitch, "Off");
  EXPECT_EQ(ReadLines("AUXFILES/TEMPINI.TMP"),
            (std::vector<std::string>{"Trampas = Off", "Trampas = Off"}));
  Answer(1, "?", Keys({"Esc"}));
  EXPECT_EQ(s_.QuestionStatus[1], 0);
  EXPECT_EQ(s_.Score, -1);
  // "~" alone, or the code with other text, is an ordinary wrong answer.
  Answer(1, "~", Keys({"Esc"}));
  EXPECT_EQ(s_.WrongFlag, -1);
}

TEST_F(AnswerCheck, FirstTryBookkeeping) {
  Answer(1, "She went.", Keys({"Esc"}));
  Answer(1, "He has gone home.");
  EXPECT_EQ(s_.FirstTryCount, 0);
  EXPECT_EQ(s_.WrongFlag, 0);
  Answer(2, "Yes, I do.");
  EXPECT_EQ(s_.FirstTryCount, 1);
  // Wrong, then given up: the next right answer, on any question, is not a first try.
  Answer(3, "2", Keys({"Esc"}));
  Answer(3, "?");
  EXPECT_EQ(s_.WrongFlag, -1);
  s_.QuestionStatus[1] = 0;
  Answer(1, "He has gone home.");
  EXPECT_EQ(s_.FirstTryCount, 1);
  EXPECT_EQ(s_.WrongFlag, 0);
  EXPECT_EQ(s_.Score, 20 + 20 - 20 + 20);
}

TEST_F(AnswerCheck, GeneralCommentBoxAndRetryPrompt) {
  Answer(1, "Completely wrong", Keys({"text:x"}));
  EXPECT_EQ(RowText(1), "\xDA" + std::string(78, '\xC4') + "\xBF");
  EXPECT_EQ(Row(2), BoxRow("Look at the verb again."));
  EXPECT_EQ(RowText(3), "\xC0" + std::string(78, '\xC4') + "\xD9");
  EXPECT_EQ(CellAt(2, 10).fg, 0);
  EXPECT_EQ(CellAt(2, 10).bg, 2);
  EXPECT_NE(RowText(24).find("Press any key to try again."), std::string::npos);
  EXPECT_EQ(s_.PendingKey, "x");
}

TEST_F(AnswerCheck, HintBoxInCyanOnTwoRows) {
  Answer(2, "Yes I do.", Keys({"Enter"}));
  EXPECT_EQ(Row(2), BoxRow("Your answer is partially correct, but you need a comma there: "));
  EXPECT_EQ(Row(3), BoxRow("Yes"));
  EXPECT_EQ(RowText(4), "\xC0" + std::string(78, '\xC4') + "\xD9");
  EXPECT_EQ(CellAt(2, 10).bg, 3);
  EXPECT_EQ(s_.DiagnosisMessage, "");
  EXPECT_EQ(s_.EditCursor, 4);
  EXPECT_EQ(s_.PendingKey, "Enter");
}

TEST_F(AnswerCheck, AnticipatedAnswerWithAcceptance) {
  // The exact anticipated answer shows its comment although the diagnosis had a hint (and its
  // cost of 3, which stays, as the log's score line shows); the "(C)" line accepts the answer
  // with 20 points.
  Answer(1, "He's gone home.", Keys({"Enter"}));
  EXPECT_EQ(Row(2), BoxRow("That is right too."));
  EXPECT_EQ(RowText(3), "\xC0" + std::string(78, '\xC4') + "\xD9");
  EXPECT_EQ(s_.QuestionStatus[1], -1);
  EXPECT_EQ(s_.Score, 17);
  EXPECT_NE(RowText(24).find("Press ENTER to continue."), std::string::npos);
  // The log has the answer as tried: the acceptance comes after the records.
  EXPECT_EQ(Log(), (std::vector<std::string>{" 1) -3 points   10:20:30", "   *   He's gone home.",
                                             "  -->  He has gone home."}));
}

TEST_F(AnswerCheck, AcceptanceLineAloneStartsTheBoxAgain) {
  // A comment line that is only "(c)" draws the box afresh: the standard sentence stands on the
  // first box row, over the comment row printed before it, and the box closes right below.
  WriteLines("AUXFILES/COMMENTS.TMP",
             {" 1 ", "*He go home.", "#First remark.", "#(c)", "#", "@", "#General.", "#", "#"});
  Answer(1, "He go home.", Keys({"Enter"}));
  EXPECT_EQ(RowText(1), "\xDA" + std::string(78, '\xC4') + "\xBF");
  EXPECT_EQ(Row(2), BoxRow("Your answer is correct, although there is another correct answer."));
  EXPECT_EQ(RowText(3), "\xC0" + std::string(78, '\xC4') + "\xD9");
  EXPECT_EQ(s_.QuestionStatus[1], -1);
  EXPECT_EQ(s_.Score, 20 - 3);  // the right beginning's cost, then the acceptance
  EXPECT_NE(RowText(24).find("Press ENTER to continue."), std::string::npos);
}

TEST_F(AnswerCheck, ExactAnticipatedAnswerShowsItsCommentOverTheHint) {
  Answer(1, "He has went home.", Keys({"Esc"}));
  // The diagnosis finds a right beginning (3 points), the exercise's own comment is shown.
  EXPECT_EQ(s_.Score, -3);
  EXPECT_EQ(Row(2), BoxRow("The past participle of go is gone."));
  EXPECT_EQ(CellAt(2, 10).bg, 2);
  EXPECT_EQ(s_.DiagnosisMessage, "");
}

TEST_F(AnswerCheck, ZeroAcceptedSilentlyOnlyByItsOwnBlock) {
  // Question 3 anticipates "0": accepted at once, no box, no key read, hint gone.
  Answer(3, "0");
  EXPECT_EQ(s_.QuestionStatus[3], -1);
  EXPECT_EQ(s_.Score, 0);
  EXPECT_EQ(s_.DiagnosisMessage, "");
  EXPECT_EQ(RowText(1), "");
  // Question 2's block is empty: the "0" of question 3 must not accept it.
  Answer(2, "0", Keys({"Esc"}));
  EXPECT_EQ(s_.QuestionStatus[2], 0);
  EXPECT_EQ(RowText(2).substr(0, 20), "\xB3    Sorry, wrong an");
}

TEST_F(AnswerCheck, BrokenCommentsFileEndsTheBoxCleanly) {
  WriteLines("AUXFILES/COMMENTS.TMP", {" 1 ", "*x"});
  Answer(1, "wrong", Keys({"Esc"}));
  EXPECT_TRUE(console.errors.empty());
  EXPECT_EQ(RowText(2), "\xC0" + std::string(78, '\xC4') + "\xD9");

  fs::remove("AUXFILES/COMMENTS.TMP");
  Answer(2, "wrong", Keys({"Esc"}));
  EXPECT_EQ(console.errors, (std::vector<int>{53}));  // reported once, then the box
  EXPECT_NE(RowText(24).find("Press any key to try again."), std::string::npos);
}

TEST_F(AnswerCheck, SpanishTexts) {
  LanguageSetting = "Spanish";
  Answer(1, "He has went home.", Keys({"Esc"}));
  EXPECT_NE(RowText(24).find("Pulsa cualquier tecla para probar otra vez."), std::string::npos);
  Answer(1, "He's gone home.", Keys({"Esc"}));
  EXPECT_NE(RowText(24).find("Pulsa ENTER para continuar."), std::string::npos);
}

}  // namespace
