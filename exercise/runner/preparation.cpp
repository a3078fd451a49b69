#include "exercise/runner/preparation.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/runtime.h"
#include "exercise/activity_log.h"
#include "exercise/runner/exercise_split.h"
#include "exercise/runner/help_screens.h"
#include "exercise/settings.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kGiveUpFileNumber = 1;
constexpr int kExerciseFileNumber = 2;
constexpr int kCommentsFileNumber = 9;
constexpr int kAnswersFileNumber = 10;
constexpr int kTextFileNumber = 14;
constexpr int16_t kMaxLines = 32767;

bool English() { return LanguageSetting == "English"; }

// Cursor column of the progress bar: the blanks closing the progress message.
int ProgressColumn() { return English() ? 51 : 53; }

void ProgressStep() { con::screen_print("\xDC", false); }

void WriteLines(int number, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) con::file_print(number, line);
}

void TellExerciseMissing() {
  const bool english = English();
  std::string name = DataFolder + ExerciseFile;
  std::string first = english ? "The exercise file is missing or empty:"
                              : "El archivo del ejercicio no existe o est\xA0 vac\xA1o:";
  std::string last = english ? "Choose another exercise, please."
                             : "Elige otro ejercicio, por favor.";
  // One box width for all three lines, so the box has straight sides.
  std::size_t width = std::max({first.size(), name.size(), last.size()});
  if (width > 76) width = 76;
  for (std::string* text : {&first, &name, &last}) {
    if (text->size() > width) text->resize(width);
    text->resize(width, ' ');
  }
  con::screen_color(0, 7);
  MENSAJE(first, int16_t{10}, int16_t{1}, int16_t{3});
  MENSAJE(name, int16_t{10}, int16_t{2}, int16_t{3});
  MENSAJE(last, int16_t{10}, int16_t{3}, int16_t{3});
  if (english) {
    PressKeyPrompt("any key", "to continue", int16_t{24}, ColourSetting);
  } else {
    PressKeyPrompt("cualquier tecla", "para continuar", int16_t{24}, ColourSetting);
  }
}

// Reads the first `count` lines of a work file into a 1-based list.
std::vector<std::string> ReadWorkLines(const std::string& name, int number, int count) {
  std::vector<std::string> lines{""};
  con::file_open(name, con::FileMode::Input, number);
  for (int i = 1; i <= count; ++i) lines.push_back(con::file_line_input(number));
  con::file_close(number);
  return lines;
}

}  // namespace

std::string ExercisePictureName(const std::string& exercise_file) {
  return exercise_file.substr(0, exercise_file.find('.')) + ".PNG";
}

bool PrepareExercise(RunnerState& s) {
  const bool english = English();
  GeneralHelpScreen();

  s.GiveUpSwitch = "On";
  con::file_open(GiveUpRecordFile(), con::FileMode::Append, kGiveUpFileNumber);
  con::file_print(kGiveUpFileNumber, "Trampas = On");
  con::file_close(kGiveUpFileNumber);

  s.HighlightColour = ColourSetting == "C" ? 4 : 15;

  std::string exercise_path = DataFolder + ExerciseFile;
  if (FileExists(exercise_path, "Tutorial", int16_t{0}) == 0) {
    TellExerciseMissing();
    return false;
  }
  std::vector<std::string> exercise_lines;
  con::file_open(exercise_path, con::FileMode::Input, kExerciseFileNumber);
  while (!con::file_eof(kExerciseFileNumber)) {
    exercise_lines.push_back(con::file_line_input(kExerciseFileNumber));
  }

  con::file_open(TextWorkFile(), con::FileMode::Output, kTextFileNumber);
  con::file_open(CommentsWorkFile(), con::FileMode::Output, kCommentsFileNumber);
  con::file_open(AnswersWorkFile(), con::FileMode::Output, kAnswersFileNumber);

  std::string progress = english ? "Preparing questions ...      " : "Preparando las preguntas...      ";
  MENSAJE(progress, int16_t{21}, int16_t{1}, int16_t{1});
  con::screen_locate(21, ProgressColumn());
  con::screen_color(4);
  con::screen_print("\xDC\xDC\xDC\xDC\xDC", true);
  con::screen_color(2);
  con::screen_locate(21, ProgressColumn());

  ExerciseSplit split = SplitExercise(exercise_lines, english);
  WriteLines(kTextFileNumber, split.text);
  WriteLines(kCommentsFileNumber, split.comments);
  WriteLines(kAnswersFileNumber, split.answers);
  con::file_close(kTextFileNumber);
  con::file_close(kExerciseFileNumber);
  con::file_close(kCommentsFileNumber);
  con::file_close(kAnswersFileNumber);
  ProgressStep();

  int16_t text_count = CONTARENTRADAS(TextWorkFile());
  if (text_count < 0) text_count = kMaxLines;
  s.TextLineCount = text_count;
  s.QuestionCount = static_cast<int16_t>(
      split.answers.size() > static_cast<std::size_t>(kMaxLines) ? kMaxLines : split.answers.size());
  s.QuestionStatus.assign(static_cast<std::size_t>(s.QuestionCount) + 1, 0);
  ProgressStep();

  s.TextLines = ReadWorkLines(TextWorkFile(), kTextFileNumber, s.TextLineCount);
  for (std::size_t i = 1; i < s.TextLines.size(); ++i) s.TextLines[i].resize(80, ' ');
  ProgressStep();

  s.CorrectAnswers = ReadWorkLines(AnswersWorkFile(), kAnswersFileNumber, s.QuestionCount);
  ProgressStep();

  s.TopLine = 1;
  s.PictureName = ExercisePictureName(ExerciseFile);
  if (FileExists(DataFolder + s.PictureName, "Tutorial", int16_t{0}) == 0) {
    s.PictureName = "NOTFOUND";
  }
  s.CurrentQuestion = 0;
  s.StartTime = con::time_text();

  ActivityLog("Abrir");
  ActivityLog("Tutorial");
  ProgressStep();

  con::screen_color(0);
  if (english) {
    PressKeyPrompt("any key", "to continue", int16_t{24}, ColourSetting);
  } else {
    PressKeyPrompt("cualquier tecla", "para continuar", int16_t{24}, ColourSetting);
  }
  return true;
}
