// The answer check: normalises the typed line, judges it (empty, give-up, the give-up switch-off
// code, right, anything else), keeps the score and the first-try count, writes the answer's
// records to the activity log and, unless the answer was accepted or given up, shows the comment.
#include <string>

#include "console/runtime.h"
#include "exercise/activity_log.h"
#include "exercise/answers/answer_text.h"
#include "exercise/answers/answers.h"
#include "toolkit/toolkit.h"

namespace {

void AddScore(RunnerState& s, int points) { s.Score = static_cast<int16_t>(s.Score + points); }

}  // namespace

void CheckAnswer(RunnerState& s) {
  const int16_t q = s.CurrentQuestion;
  // Without a question to judge there is nothing to score or log.
  if (q < 1 || q >= static_cast<int>(s.CorrectAnswers.size()) ||
      q >= static_cast<int>(s.QuestionStatus.size())) {
    return;
  }
  const std::string& correct = s.CorrectAnswers[q];
  s.GivenAnswer = answers::NormaliseAnswer(s.AnswerLine);

  if (s.GivenAnswer.empty()) {
    s.QuestionStatus[q] = -3;
  } else if (s.GivenAnswer == "?") {
    if (s.GiveUpSwitch == "On") {
      s.QuestionStatus[q] = -2;
      AddScore(s, -20);
    } else {
      con::screen_print(LanguageSetting == "English" ? "Sorry, no cheating."
                                                     : "Lo siento, no vale hacer trampas.");
      AddScore(s, -1);
    }
  } else if (s.GivenAnswer == kGiveUpSwitchOffCode) {
    s.GiveUpSwitch = "Off";
    con::file_open(GiveUpRecordFile(), con::FileMode::Append, 1);
    con::file_print(1, "Trampas = Off");
    con::file_close(1);
  } else if (s.GivenAnswer == correct) {
    s.QuestionStatus[q] = -1;
    s.AnswerLine.clear();
    AddScore(s, 20);
    if (s.WrongFlag != -1) {
      ++s.FirstTryCount;
    } else {
      s.WrongFlag = 0;
    }
  } else {
    s.WrongFlag = -1;
    DiagnoseWrongAnswer(s);
  }

  ActivityLog(con::number_text(q) + ") " + con::number_text(s.Score) + " points   " +
              con::time_text());
  if (s.QuestionStatus[q] == -1 || s.QuestionStatus[q] == -2) {
    ActivityLogText("  OK = " + s.GivenAnswer);
    return;
  }
  // Answers are logged whole: a final "," or ";" is part of the answer, not a line join.
  ActivityLogText("   *   " + s.GivenAnswer);
  ActivityLogText("  -->  " + correct);
  ShowComment(s);
}
