/*
 * Runs DiagnoseWrongAnswer on a table of given and stored answers in both languages. After each it
 * checks the hint, the score charged, the question's status and the edit cursor. Every row starts
 * from the same state, so any change in those four comes from the diagnosis alone.
 */
#include <gtest/gtest.h>

#include "exercise/answers/answers.h"
#include "toolkit/toolkit.h"

namespace {

// One wrong answer together with everything the diagnosis should leave behind for it.
struct Case {
  const char* given;
  const char* stored;
  const char* language;
  std::string message;  // "\x9F" splits the hint over two rows
  int cost;
  int status;  // of the question after the diagnosis (it starts at 0)
  // Expected EditCursor: 0 for case-only slips, otherwise the walk's 1-based stop. For example, it
  // is 12 for "The cat sat" against "The cat sat.", where the answer runs out.
  int cursor;
};

// Rows follow the branches in their order. The "the dog sat." rows show the first-letter message
// replacing the partial hint while its cost of 3 stays.
const Case kCases[] = {
    // Letter case only.
    {"the cat sat.", "The cat sat.", "English",
     "Sorry I'm so fussy, but you forgot to start with a capital t", 1, -3, 0},
    {"the cat sat.", "The cat sat.", "Spanish",
     "Siento ser tan quisquilloso: has olvidado empezar con una t may\xA3scula.", 1, -3, 0},
    {"The cat", "the cat", "English", "Sorry, but you are using an unnecessary capital T.", 0, -3, 0},
    {"The cat", "the cat", "Spanish", "Lo siento, pero has puesto una T may\xA3scula innecesaria.", 0,
     -3, 0},
    {"THE CAT SAT.", "The cat sat.", "English",
     "You are using CAPITALS. Press the key to the left of A.", 0, -3, 0},
    {"THE CAT SAT.", "The cat sat.", "Spanish",
     "Est\xA0s usando MAY\xE9SCULAS. Pulsa la tecla a la izquierda de la A.", 0, -3, 0},
    {"The Cat sat.", "The cat sat.", "English",
     "Sorry, but there is a mistake in the use of capital letters.", 1, -3, 0},
    {"The Cat sat.", "The cat sat.", "Spanish", "Lo siento, pero hay un error con las may\xA3sculas.", 1,
     -3, 0},
    // Punctuation and blanks only.
    {"Yes I do.", "Yes, I do.", "English",
     "Your answer is partially correct, but you need a comma there: \x9FYes", 1, 0, 4},
    {"Yes I do.", "Yes, I do.", "Spanish",
     "Tu respuesta es parcialmente correcta, pero necesitas una coma ah\xA1: \x9FYes", 1, 0, 4},
    {"dont", "don't", "English",
     "Your answer is partially correct, but you need an apostrophe: \x9F" "don", 1, 0, 4},
    {"dont", "don't", "Spanish",
     "Tu respuesta es parcialmente correcta, pero necesitas un ap\xA2strofe: \x9F" "don", 1, 0, 4},
    {"thecat", "The cat", "English",
     "Your answer is partially correct, but you need a space here: \x9FThe", 1, 0, 4},
    {"thecat", "The cat", "Spanish",
     "Tu respuesta es parcialmente correcta, pero necesitas un espacio ah\xA1: \x9FThe", 1, 0, 4},
    {"The cat sat", "The cat sat.", "English", "You forgot a punctuation mark at the end:  .", 1, -3,
     12},
    {"The cat sat", "The cat sat.", "Spanish", "Has olvidado un signo de puntuaci\xA2n al final: .", 1,
     -3, 12},
    {"The cat sat!", "The cat sat.", "English",
     "You have forgotten or misplaced a punctuation mark or a space.", 1, -3, 12},
    {"The cat sat!", "The cat sat.", "Spanish",
     "Has olvidado o colocado mal un signo de puntuaci\xA2n o un espacio.", 1, -3, 12},
    // A right beginning.
    {"The dog sat.", "The cat sat.", "English", "Your answer is partially correct: \x9FThe ", 3, 0, 5},
    {"The dog sat.", "The cat sat.", "Spanish", "Tu respuesta es correcta en parte: \x9FThe ", 3, 0, 5},
    {"the dog sat.", "The cat sat.", "English",
     "The first letter in your answer should be a capital T", 3, 0, 5},
    {"the dog sat.", "The cat sat.", "Spanish",
     "La primera letra de tu respuesta deber\xA1" "a ser una T may\xA3scula.", 3, 0, 5},
    {"The dog", "the cat", "English", "The first letter in your answer should be a lowercase t", 3, 0,
     5},
    {"The dog", "the cat", "Spanish",
     "La primera letra de tu respuesta deber\xA1" "a ser una t min\xA3scula.", 3, 0, 5},
    // The given answer is a longer form of the stored one: the walk stops after its end.
    {"The cat sat down.", "The cat sat", "English", "Your answer is partially correct: \x9FThe cat sat", 3,
     0, 12},
    // Nothing in common.
    {"A dog ran.", "The cat sat.", "English", "", 0, 0, 1},
    // Accented capitals are different letters, not a case slip.
    {"\x82l come.", "\x90l come.", "English", "", 0, 0, 1},
};

TEST(DiagnoseWrongAnswer, HintCostStatusAndCursor) {
  for (const Case& c : kCases) {
    LanguageSetting = c.language;
    RunnerState s;
    // The stored answer sits at index 2 beside unrelated entries, so reading any other index would
    // change the message.
    s.CorrectAnswers = {"", "x", c.stored};
    s.QuestionStatus = {0, 0, 0};
    s.QuestionCount = 2;
    s.CurrentQuestion = 2;
    // Score 40 and cursor 33 are starting values that no branch produces, so the checks below show
    // whether each one was written.
    s.Score = 40;
    s.EditCursor = 33;
    s.GivenAnswer = c.given;
    DiagnoseWrongAnswer(s);
    const std::string label = std::string(c.given) + " / " + c.stored + " / " + c.language;
    EXPECT_EQ(s.DiagnosisMessage, c.message) << label;
    EXPECT_EQ(s.Score, 40 - c.cost) << label;
    EXPECT_EQ(s.QuestionStatus[2], c.status) << label;
    // Only the current question's status may change.
    EXPECT_EQ(s.QuestionStatus[1], 0) << label;
    EXPECT_EQ(s.EditCursor, c.cursor) << label;
  }
  // LanguageSetting is global, so it is cleared here and later tests do not inherit the last
  // language.
  LanguageSetting.clear();
}

// "Zebra" has no case slip, no punctuation slip and a wrong first letter, so the diagnosis writes
// nothing and the earlier message remains.
TEST(DiagnoseWrongAnswer, LeavesAnEarlierHintWhenItHasNothingToSay) {
  LanguageSetting = "English";
  RunnerState s;
  s.CorrectAnswers = {"", "The cat sat."};
  s.QuestionStatus = {0, 0};
  s.CurrentQuestion = 1;
  s.DiagnosisMessage = "older hint";
  s.GivenAnswer = "Zebra";
  DiagnoseWrongAnswer(s);
  EXPECT_EQ(s.DiagnosisMessage, "older hint");
  LanguageSetting.clear();
}

}  // namespace
