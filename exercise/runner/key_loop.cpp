/*
 * Handles one key per call on the shared RunnerState. RunKeyLoop takes a fresh key, or replays the
 * answer left pending by the comment box. It dispatches page moves, help screens, outside viewers
 * and Esc, sends every other key to AnswerEntry, and finally clamps TopLine and CurrentQuestion
 * into range. AnswerEntry refuses typing before the first question or on a question whose status
 * is -1; otherwise it runs LineEditor and hands the result to CheckAnswer. AskToLeave confirms the
 * exit, logs the score summary, shrinks the tables and deletes the three work files.
 */
#include "exercise/runner/key_loop.h"

#include <cstdint>
#include <string>

#include "console/runtime.h"
#include "exercise/activity_log.h"
#include "exercise/answers/answers.h"
#include "exercise/runner/help_screens.h"
#include "exercise/runner/outside_programs.h"
#include "exercise/runner/page_display.h"
#include "exercise/runner/preparation.h"
#include "exercise/settings.h"
#include "toolkit/toolkit.h"

namespace {

bool English() { return LanguageSetting == "English"; }
bool LinuxSystem() { return SystemName == "Linux"; }
bool Present(const std::string& name) { return FileExists(name, "Tutorial", int16_t{0}) != 0; }

std::string BaseName(const std::string& file) { return file.substr(0, file.find('.')); }

// The sum is computed in int and clamped to the int16_t range, so repeated moves cannot wrap:
// 32767 + 1 stays 32767. Values below 1 are raised to 1 at the end of RunKeyLoop.
void AddToTopLine(RunnerState& s, int lines) {
  int top = s.TopLine + lines;
  if (top > 32767) top = 32767;
  if (top < -32768) top = -32768;
  s.TopLine = static_cast<int16_t>(top);
}

// Help screens keep showing while the key pressed on them is F1, F2 or F3. The first other key
// ends help and is not acted on in this cycle, because the next cycle reads a new key.
void ShowHelp(RunnerState& s) {
  con::screen_locate(std::nullopt, std::nullopt, false);
  do {
    if (s.LastKey == "F1") {
      GeneralHelpScreen();
    } else if (s.LastKey == "F2") {
      LineEditorHelpScreen();
    } else {
      DetailedHelpScreen();
    }
    s.LastKey = TECLA(std::string());
  } while (s.LastKey == "F1" || s.LastKey == "F2" || s.LastKey == "F3");
}

// The browser on a file of the data folder, or on the replacement picture when it is missing.
void ShowDataFile(const std::string& file_name, const char* replacement) {
  // DataFolder is joined without a separator here. DataFileBrowserCommand also drops its last
  // character, so DataFolder is expected to end with one.
  if (Present(DataFolder + file_name)) {
    RunOutsideCommand(DataFileBrowserCommand(DataFolder, file_name, LinuxSystem()));
  } else {
    RunOutsideCommand(AuxPictureBrowserCommand(replacement, LinuxSystem()));
  }
}

void ShowPicture(RunnerState& s) {
  s.PictureName = ExercisePictureName(ExerciseFile);
  ShowDataFile(s.PictureName, "NOPIC.PNG");
}

// A missing chart gives a short low tone rather than a replacement picture.
void ShowPhonemes() {
  if (Present("AUXFILES\\PHONEMES.PNG")) {
    RunOutsideCommand(AuxPictureBrowserCommand("PHONEMES.PNG", LinuxSystem()));
  } else {
    con::sound_tone(100, 1);
  }
}

// On Linux the chart opens as a picture in the browser. Elsewhere the sound-map program is run.
void ShowPhoneticChart() {
  if (!Present("AUXFILES\\SOUNDMAP.PNG")) {
    con::sound_tone(100, 1);
  } else if (LinuxSystem()) {
    RunOutsideCommand(AuxPictureBrowserCommand("SOUNDMAP.PNG", true));
  } else {
    RunOutsideCommand(SoundMapCommand());
  }
}

// LastKey becomes LineEditor's first argument. A blank turns into the previous answer plus a
// blank, a named key (longer than one character) into the previous answer, and a single character
// is passed unchanged.
void AnswerEntry(RunnerState& s) {
  if (s.LastKey == " ") {
    s.LastKey = s.AnswerLine + " ";
  } else if (s.LastKey.size() > 1) {
    s.LastKey = s.AnswerLine;
  }
  con::screen_color(s.HighlightColour);

  const bool english = English();
  // With no current question (0 or less), the key is refused with a tone and a hint, and the page
  // still moves down one line.
  if (s.CurrentQuestion <= 0) {
    con::sound_tone(300, 0.3);
    MENSAJE(english ? "Use the DOWN key to get to the next question"
                    : "Pulsa la flecha ABAJO para ir hasta la siguiente pregunta",
            int16_t{23}, int16_t{1}, int16_t{1});
    AddToTopLine(s, 1);
    s.AnswerLine.clear();
    return;
  }
  const auto q = static_cast<std::size_t>(s.CurrentQuestion);
  // QuestionStatus is indexed by question number. A question beyond the table's size skips this
  // check and goes on to entry.
  if (q < s.QuestionStatus.size() && s.QuestionStatus[q] == -1) {
    if (english) {
      MENSAJE("You have already answered that question.", int16_t{23}, int16_t{1}, int16_t{2});
      MENSAJE("Use the DOWN key to get to the next one.", int16_t{23}, int16_t{2}, int16_t{2});
    } else {
      MENSAJE("Ya has contestado esa pregunta. Pulsa la", int16_t{24}, int16_t{1}, int16_t{2});
      MENSAJE("flecha ABAJO para ir hasta la siguiente.", int16_t{24}, int16_t{2}, int16_t{2});
    }
    con::pause_seconds();
    AddToTopLine(s, 1);
    s.AnswerLine.clear();
    return;
  }

  con::screen_color(0, 3);
  con::screen_print(std::string(75, ' '), false);
  con::screen_locate(con::cursor_row(), 4);
  s.AnswerLine = LineEditor(s.LastKey, s.EditCursor);
  con::screen_color(std::nullopt, 7);
  // An editor result of exactly "Esc" counts as abandoned and is not checked.
  if (s.AnswerLine == "Esc") {
    s.AnswerLine.clear();
  } else {
    CheckAnswer(s);
  }
}

}  // namespace

void RunKeyLoop(RunnerState& s) {
  BORRAR(int16_t{22}, int16_t{1});
  // The answer cursor on row 22, column 4 is only set when a question is current.
  if (s.CurrentQuestion > 0) con::screen_locate(22, 4, true, 1, 8);

  if (!s.PendingKey.empty()) {
    // The comment box's key: reopen the editor on the previous answer, which the editor left in
    // LastKey.
    con::screen_print(s.AnswerLine, false);
    con::screen_locate(con::cursor_row(), 4);
    s.PendingKey.clear();
  } else {
    s.AnswerLine.clear();
    s.LastKey = TECLA(std::string());
  }

  const std::string& key = s.LastKey;
  if (key == "F1" || key == "F2" || key == "F3") {
    ShowHelp(s);
  } else if (key == "Abajo") {
    AddToTopLine(s, 1);
    s.AnswerLine.clear();
  } else if (key == "Arriba") {
    AddToTopLine(s, -1);
    s.AnswerLine.clear();
  } else if (key == "AvPag") {
    AddToTopLine(s, kPageHeight);
    // This keeps the last page ending at the last text line. For example, a page height of 20 and
    // 100 text lines hold TopLine at 81.
    if (s.TopLine + kPageHeight - 1 >= s.TextLineCount) {
      s.TopLine = static_cast<int16_t>(s.TextLineCount - (kPageHeight - 1));
      s.AnswerLine.clear();
    }
  } else if (key == "RePag") {
    AddToTopLine(s, -kPageHeight);
    s.AnswerLine.clear();
  } else if (key == "Inicio" && s.AnswerLine.empty()) {
    s.TopLine = 1;
  } else if (key == "Fin" && s.AnswerLine.empty()) {
    s.TopLine = static_cast<int16_t>(s.TextLineCount - (kPageHeight - 1));
  } else if (key == "F4") {
    ShowPicture(s);
  } else if (key == "F5") {
    ShowDataFile(BaseName(ExerciseFile) + ".HTM", "NOHTM.PNG");
  } else if (key == "F6") {
    ShowDataFile("VOCAB.HTM", "NOVOCAB.PNG");
  } else if (key == "F7") {
    ShowPhonemes();
  } else if (key == "F8") {
    ShowPhoneticChart();
  } else if (key == "F10") {
    // Only the user named "Mentors" can open the exercise for editing. For anyone else F10 does
    // nothing.
    if (UserName == "Mentors") RunOutsideCommand(EditCommand(DataFolder, ExerciseFile));
  } else if (key == "Esc") {
    s.ExitRequested = -1;
    s.AnswerLine.clear();
  } else {
    AnswerEntry(s);
  }

  con::screen_color(0, 7);
  // With QuestionCount 0, CurrentQuestion is first raised to 1 and then lowered back to 0.
  if (s.TopLine <= 0) s.TopLine = 1;
  if (s.CurrentQuestion <= 0) s.CurrentQuestion = 1;
  if (s.CurrentQuestion > s.QuestionCount) s.CurrentQuestion = s.QuestionCount;
}

void AskToLeave(RunnerState& s) {
  const bool english = English();
  BORRAR(int16_t{23}, int16_t{3});
  con::screen_color(0, 2);
  MENSAJE(english ? " Do you want to exit this Tutorial? (Y/N) "
                  : " \xA8Quieres salir de este Tutorial? (S/N) ",
          int16_t{24}, int16_t{1}, int16_t{1});
  con::screen_color(0, 7);

  // Only "S" from AskYesNo counts as yes, whichever language the prompt was shown in.
  if (AskYesNo(std::string()) != "S") {
    s.ExitRequested = 0;
    DrawStatusRows(s);
    con::screen_color(0, 7);
    return;
  }

  con::screen_color(7, 0);
  con::screen_clear();
  ActivityLog("");
  ActivityLog("Score =" + con::number_text(s.Score) + ",");
  const long questions = s.QuestionCount;
  // The maximum is 20 points per question, so 5 questions give 100.
  ActivityLog("Max score = 20 x " + con::number_text(static_cast<double>(questions)) +
              " questions = " + con::number_text(static_cast<double>(20 * questions)));
  // With no questions, only the score and the maximum are logged.
  if (questions > 0) {
    ActivityLog("Percentage =" +
                con::number_text(static_cast<double>(ExercisePercentage(s.Score, questions))) +
                "%");
  }
  ActivityLog("Cerrar");

  // The tables keep one empty entry rather than becoming empty, because QuestionStatus is indexed
  // by question number from 1 and index 0 stays unused.
  s.TextLines.assign(1, "");
  s.CorrectAnswers.assign(1, "");
  s.QuestionStatus.assign(1, 0);
  con::file_kill(CommentsWorkFile());
  con::file_kill(AnswersWorkFile());
  con::file_kill(TextWorkFile());
  con::screen_locate(std::nullopt, std::nullopt, false);
}
