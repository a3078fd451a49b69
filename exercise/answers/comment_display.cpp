// The comment box across the top of the screen after an answer that was neither accepted nor
// given up: the exercise's comment for the answer (or the diagnosis's hint), then the retry
// prompt, whose key goes back to the key loop.
#include <filesystem>
#include <string>
#include <system_error>

#include "console/runtime.h"
#include "exercise/answers/answers.h"
#include "exercise/answers/comment_plan.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kCommentsFile = 9;

const std::string kTopBorder = "\xDA" + std::string(78, '\xC4') + "\xBF";
const std::string kBottomBorder = "\xC0" + std::string(78, '\xC4') + "\xD9";
const std::string kEmptyRow = "\xB3" + std::string(78, ' ') + "\xB3";

// One box row with its text from column 6.
void BoxRow(const std::string& text) {
  const int row = con::cursor_row();
  con::screen_print(kEmptyRow, false);
  con::screen_locate(row, 6);
  con::screen_print(text);
}

// COMMENTS.TMP line by line; its end (or a file that could not be opened) ends the reading
// instead of raising a read error on every further line.
class CommentsReader {
 public:
  CommentsReader() {
    std::error_code error;
    open_ = std::filesystem::exists(con::native_path(CommentsWorkFile()), error);
    // A missing file still goes through the runtime, so the student sees its error once.
    con::file_open(CommentsWorkFile(), con::FileMode::Input, kCommentsFile);
  }
  ~CommentsReader() { Close(); }
  void Close() {
    if (open_) con::file_close(kCommentsFile);
    open_ = false;
  }
  std::optional<std::string> Next() {
    if (!open_ || con::file_eof(kCommentsFile)) return std::nullopt;
    return con::file_line_input(kCommentsFile);
  }

 private:
  bool open_ = false;
};

}  // namespace

void ShowComment(RunnerState& s) {
  const int16_t q = s.CurrentQuestion;
  const bool english = LanguageSetting == "English";

  CommentsReader reader;
  const answers::CommentPlan plan =
      answers::PlanComment([&reader] { return reader.Next(); }, q, s.GivenAnswer,
                           !s.DiagnosisMessage.empty(), english);
  if (plan.matched_exactly) s.DiagnosisMessage.clear();
  if (plan.silent_accept) {
    // The hint of this answer is spent with it; a later box must not show it.
    s.QuestionStatus[q] = -1;
    s.DiagnosisMessage.clear();
    return;
  }

  con::screen_locate(1, 1);
  con::screen_color(0, 2);
  con::screen_print(kTopBorder, false);
  if (s.DiagnosisMessage.empty()) {
    for (const answers::CommentRow& row : plan.rows) {
      if (row.restart_box) {
        con::screen_locate(1, 1);
        con::screen_color(0, 2);
        con::screen_print(kTopBorder, false);
      }
      BoxRow(row.text);
    }
    for (int i = 0; i < plan.acceptances; ++i) {
      s.QuestionStatus[q] = -1;
      s.Score = static_cast<int16_t>(s.Score + 20);
    }
  } else {
    con::screen_locate(1, 1);
    con::screen_color(0, 3);
    con::screen_print(kTopBorder);
    const auto split = s.DiagnosisMessage.find(kHintSplit);
    if (split == std::string::npos) {
      BoxRow(s.DiagnosisMessage);
    } else {
      BoxRow(s.DiagnosisMessage.substr(0, split));
      BoxRow(s.DiagnosisMessage.substr(split + 1));
    }
    s.DiagnosisMessage.clear();
  }
  con::screen_print(kBottomBorder, false);

  con::screen_color(0, 7);
  reader.Close();
  BORRAR(int16_t{23}, int16_t{3});

  con::screen_color(0, 2);
  const bool accepted = s.QuestionStatus[q] == -1;
  std::string prompt = accepted ? (english ? "Press ENTER to continue." : "Pulsa ENTER para continuar.")
                                : (english ? "Press any key to try again."
                                           : "Pulsa cualquier tecla para probar otra vez.");
  MENSAJE(prompt, int16_t{24}, int16_t{1}, int16_t{1});
  con::screen_color(0, 7);

  // The Enter that gave the answer may still be held: its repeats don't answer this prompt
  // (and so judge the same answer again).
  con::key_ignore_held();
  s.PendingKey = TECLA(std::string());
  if (s.PendingKey == "Esc") s.PendingKey.clear();
}
