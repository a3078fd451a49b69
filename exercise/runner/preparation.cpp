#include "exercise/runner/preparation.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/numbered_files.h"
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
constexpr std::size_t kMaxLines = 32767;

bool English() { return LanguageSetting == "English"; }

// Cursor column of the progress bar: the blanks closing the progress message.
int ProgressColumn() { return English() ? 51 : 53; }

void ProgressStep() { con::screen_print("\xDC", false); }

// A three-line box in the middle of the screen, then a key: why the exercise does not start.
void TellNotStarted(std::string first, std::string name, std::string last) {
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
  if (English()) {
    PressKeyPrompt("any key", "to continue", int16_t{24}, ColourSetting);
  } else {
    PressKeyPrompt("cualquier tecla", "para continuar", int16_t{24}, ColourSetting);
  }
}

void TellExerciseMissing(const std::string& name) {
  const bool english = English();
  TellNotStarted(english ? "The exercise file is missing or empty:"
                         : "El archivo del ejercicio no existe o est\xA0 vac\xA1o:",
                 name,
                 english ? "Choose another exercise, please." : "Elige otro ejercicio, por favor.");
}

// A file of the exercise run that could not be read or written: one message, and the runner
// goes back to the chooser.
void TellFileFailed(const std::string& name, bool writing) {
  const bool english = English();
  std::string first;
  if (writing) {
    first = english ? "This file could not be written:" : "No se ha podido escribir este archivo:";
  } else {
    first = english ? "This file could not be read:" : "No se ha podido leer este archivo:";
  }
  TellNotStarted(first, name,
                 english ? "The exercise cannot start." : "El ejercicio no puede empezar.");
}

// The file operations of the preparation report to it, not through the error dialog: a file
// that fails stops the preparation with one message instead of an error at every line.
bool WriteLines(const std::string& name, con::FileMode mode, int number,
                const std::vector<std::string>& lines) {
  con::NumberedFiles files;
  if (files.open(name, mode, number) != 0) return false;
  for (const std::string& line : lines) {
    if (files.print(number, line, con::PrintEnd::LineEnd) != 0) return false;
  }
  return true;
}

// The file's lines; error 0, or the error number of its open.
std::vector<std::string> ReadLines(const std::string& name, int number, int& error) {
  std::vector<std::string> lines;
  con::NumberedFiles files;
  error = files.open(name, con::FileMode::Input, number);
  bool at_end = error != 0;
  if (!at_end) files.eof(number, at_end);
  while (!at_end) {
    lines.emplace_back();
    files.line_input(number, lines.back());
    files.eof(number, at_end);
  }
  return lines;
}

// The first `count` lines as a 1-based list.
std::vector<std::string> FirstLines(const std::vector<std::string>& lines, std::size_t count) {
  std::vector<std::string> list{""};
  list.insert(list.end(), lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
  return list;
}

}  // namespace

std::string ExercisePictureName(const std::string& exercise_file) {
  return exercise_file.substr(0, exercise_file.find('.')) + ".PNG";
}

bool PrepareExercise(RunnerState& s) {
  const bool english = English();
  GeneralHelpScreen();

  s.GiveUpSwitch = "On";
  if (!WriteLines(GiveUpRecordFile(), con::FileMode::Append, kGiveUpFileNumber,
                  {"Trampas = On"})) {
    TellFileFailed(GiveUpRecordFile(), true);
    return false;
  }

  s.HighlightColour = ColourSetting == "C" ? 4 : 15;

  const std::string exercise_path = DataFolder + ExerciseFile;
  int read_error = 0;
  const std::vector<std::string> exercise_lines =
      ReadLines(exercise_path, kExerciseFileNumber, read_error);
  if (read_error == 53 || (read_error == 0 && exercise_lines.empty())) {
    // The presence test removes an empty exercise file, as it does everywhere.
    FileExists(exercise_path, "Tutorial", int16_t{0});
    TellExerciseMissing(exercise_path);
    return false;
  }
  if (read_error != 0) {
    TellFileFailed(exercise_path, false);
    return false;
  }

  std::string progress = english ? "Preparing questions ...      " : "Preparando las preguntas...      ";
  MENSAJE(progress, int16_t{21}, int16_t{1}, int16_t{1});
  con::screen_locate(21, ProgressColumn());
  con::screen_color(4);
  con::screen_print("\xDC\xDC\xDC\xDC\xDC", true);
  con::screen_color(2);
  con::screen_locate(21, ProgressColumn());

  const ExerciseSplit split = SplitExercise(exercise_lines, english);
  const struct {
    std::string name;
    int number;
    const std::vector<std::string>& lines;
  } work_files[] = {{TextWorkFile(), kTextFileNumber, split.text},
                    {CommentsWorkFile(), kCommentsFileNumber, split.comments},
                    {AnswersWorkFile(), kAnswersFileNumber, split.answers}};
  for (const auto& work : work_files) {
    if (!WriteLines(work.name, con::FileMode::Output, work.number, work.lines)) {
      TellFileFailed(work.name, true);
      return false;
    }
  }
  ProgressStep();

  // The page text and the answers are the lines just written to TEXT.TMP and ANSWERS.TMP, taken
  // from memory: read back, they would give the same lines.
  const std::size_t text_count = std::min(split.text.size(), kMaxLines);
  const std::size_t question_count = std::min(split.answers.size(), kMaxLines);
  s.TextLineCount = static_cast<int16_t>(text_count);
  s.QuestionCount = static_cast<int16_t>(question_count);
  s.QuestionStatus.assign(question_count + 1, 0);
  ProgressStep();

  s.TextLines = FirstLines(split.text, text_count);
  for (std::size_t i = 1; i < s.TextLines.size(); ++i) s.TextLines[i].resize(80, ' ');
  ProgressStep();

  s.CorrectAnswers = FirstLines(split.answers, question_count);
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
