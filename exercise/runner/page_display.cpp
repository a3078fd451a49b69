/*
 * Draws the runner's screen from RunnerState. DrawPage prints twenty text rows from TopLine,
 * applies the colour markup and turns "@n" marker lines into a "?" prompt or the known answer.
 * DrawStatusRows then fills the rows below with position numbers, the prompt, the score and, on
 * the last page, a summary of the run. DrawPage has to run first in each round because it sets
 * CurrentQuestion, which DrawStatusRows prints.
 */
#include "exercise/runner/page_display.h"

#include "console/runtime.h"
#include "exercise/runner/exercise_split.h"
#include "exercise/settings.h"
#include "toolkit/toolkit.h"

namespace {

bool English() { return LanguageSetting == "English"; }

std::string Number(long value) { return con::number_text(static_cast<double>(value)); }

// A text line with markup, character by character: "<" and its code character set colours, ">"
// goes back to black on grey, everything else is shown.
void PrintMarkedLine(const std::string& line) {
  // For example "<2ab>c" takes the colours of code '2', prints "ab", then resets the colours and
  // prints "c". A "<" followed by a non-code still changes the colours, and that next character is
  // printed.
  const std::size_t length = line.size();
  for (std::size_t i = 0; i < length; ++i) {
    char c = line[i];
    if (c == '<') {
      int foreground = 15;
      int background = 7;
      // The bound check keeps a "<" at the very end of the line from reading past the string; the
      // default colours are used instead.
      if (i + 1 < length && MarkupColours(line[i + 1], foreground, background)) {
        ++i;  // the code character is consumed
      }
      // Otherwise the next character (if any) is shown in white on grey.
      con::screen_color(foreground, background);
    } else if (c == '>') {
      con::screen_color(0, 7);
    } else {
      con::screen_print(std::string_view(&line[i], 1), false);
    }
  }
  // An empty print with a line end closes the row, because each character was printed without one.
  con::screen_print("", true);
}

}  // namespace

// A linear search of the table. The outputs are left untouched when the code is not found, so
// callers set their defaults first.
bool MarkupColours(char code, int& foreground, int& background) {
  struct Entry {
    char code;
    int foreground;
    int background;
  };
  static const Entry kTable[] = {
      {'1', 1, 7},   {'2', 10, 7},  {'3', 11, 7},  {'4', 4, 7},  {'5', 5, 7},   {'6', 6, 7},
      {'7', 7, 0},   {'8', 8, 7},   {'9', 9, 7},   {'0', 15, 7}, {'!', 10, 6},  {'\\', 3, 6},
      {'$', 12, 7},  {'%', 13, 7},  {'&', 14, 7},  {'/', 15, 6}, {'"', 2, 6},   {',', 9, 0},
      {'.', 3, 0},   {'-', 15, 0},  {';', 0, 2},   {':', 15, 6}, {'_', 14, 4},
  };
  for (const Entry& entry : kTable) {
    if (entry.code == code) {
      foreground = entry.foreground;
      background = entry.background;
      return true;
    }
  }
  return false;
}

long ExercisePercentage(long score, long questions) {
  // The products are formed in long long, so 20 × 32767 questions or 100 × score cannot overflow.
  long long maximum = 20LL * questions;
  if (maximum == 0) return 0;
  long long numerator = 100LL * score;
  long long quotient = numerator / maximum;
  // Integer division truncates toward zero; the percentage rounds toward minus infinity.
  if ((numerator % maximum != 0) && ((numerator < 0) != (maximum < 0))) --quotient;
  return static_cast<long>(quotient);
}

void DrawPage(RunnerState& s) {
  con::screen_clear();
  // An exercise text shorter than a page shows blank rows below its end; the page never starts
  // above the first line.
  if (s.TopLine < 1) s.TopLine = 1;
  // Rows whose index lies past TextLineCount or the vector print as empty lines.
  for (int i = 1; i <= kPageHeight; ++i) {
    const int index = s.TopLine + i - 1;
    std::string line;
    if (index >= 1 && index <= s.TextLineCount && index < static_cast<int>(s.TextLines.size())) {
      line = TrimRightBlanks(s.TextLines[static_cast<std::size_t>(index)]);
    }
    // Every row starts at column 6; a marker row moves back to column 1 for its prompt.
    con::screen_locate(con::cursor_row(), 6);
    // Only a line beginning with '@' is a marker. A plain line without '<' or '>' is printed in
    // one call.
    if (line.empty() || line[0] != '@') {
      if (line.find_first_of("<>") == std::string::npos) {
        con::screen_print(line, true);
      } else {
        PrintMarkedLine(line);
      }
      continue;
    }
    // A question marker line: the marker, or the answer once it is accepted or given up.
    con::screen_color(s.HighlightColour);
    // Each marker overwrites CurrentQuestion, so after the loop it holds the last marker on the
    // page.
    s.CurrentQuestion = static_cast<int16_t>(con::number_value(std::string_view(line).substr(1)));
    const int q = s.CurrentQuestion;
    // A marker number outside 1..QuestionCount, or outside either vector, counts as unanswered and
    // never indexes them.
    const bool known = q >= 1 && q <= s.QuestionCount &&
                       q < static_cast<int>(s.QuestionStatus.size()) &&
                       q < static_cast<int>(s.CorrectAnswers.size());
    const int status = known ? s.QuestionStatus[static_cast<std::size_t>(q)] : 0;
    if (status == -1) {
      con::screen_print(s.CorrectAnswers[static_cast<std::size_t>(q)], true);
    } else if (status == -2) {
      con::screen_color(20);
      con::screen_print(s.CorrectAnswers[static_cast<std::size_t>(q)], true);
      // The given-up answer is shown once in its own colour; resetting it to 0 makes the next
      // redraw show the prompt again.
      s.QuestionStatus[static_cast<std::size_t>(q)] = 0;
    } else {
      con::screen_print(line, false);
      // The marker text is printed first, then overwritten from column 1 by the "?" prompt.
      con::screen_locate(con::cursor_row(), 1);
      con::screen_print("   ?  ", true);
    }
    con::screen_color(0, 7);
  }
}

void DrawStatusRows(RunnerState& s) {
  const bool english = English();
  BORRAR(int16_t{23}, int16_t{3});

  con::screen_locate(23, 74);
  // Example: with TopLine 5 the rows read 24, "/20" and the total line count.
  con::screen_print(Number(s.TopLine + kPageHeight - 1) + " ", false);
  con::screen_locate(24, 74);
  con::screen_print(" /", false);
  con::screen_color(4);
  con::screen_print(Number(kPageHeight) + " ", false);
  con::screen_color(0);
  con::screen_locate(25, 74);
  con::screen_print(Number(s.TextLineCount) + " ", false);

  std::string prompt;
  if (english) {
    prompt = s.PictureName == "NOTFOUND"
                 ? "Question number:                         F1 = help  ESC = exit"
                 : "Question number:           F1 = help  F4 = picture  ESC = exit";
  } else {
    prompt = s.PictureName == "NOTFOUND"
                 ? "Pregunta n\xA3mero:                F1 = ayuda ESC = salir"
                 : "Pregunta n\xA3mero:          F1=ayuda F4=dibujo ESC=salir";
  }
  MENSAJE(prompt, int16_t{24}, int16_t{1}, int16_t{1});

  con::screen_color(10, 0);
  con::screen_locate(24, english ? 28 : 31);
  con::screen_print(Number(s.CurrentQuestion) + " ", false);
  con::screen_color(0, 7);

  // With no questions, PercentageText keeps its earlier value and no score line is drawn.
  if (s.QuestionCount > 0) {
    long percentage = ExercisePercentage(s.Score, s.QuestionCount);
    // The status rows never show a negative percentage; the log keeps the signed value.
    s.PercentageText = percentage < 0 ? "0" : std::to_string(percentage);
    con::screen_color(4);
    CenteredMessage("Score =" + Number(s.Score) + " points", int16_t{23});
  }
  con::screen_color(15);
  CenteredMessage(ExerciseFile, int16_t{25});

  // Example: with 50 lines the end is reached at TopLine 31 or more, and TopLine becomes 30. A
  // text shorter than a page gives a negative TopLine, which DrawPage raises to 1.
  if (s.TopLine >= s.TextLineCount - (kPageHeight - 1)) {
    s.TopLine = static_cast<int16_t>(s.TextLineCount - kPageHeight);
    con::screen_color(7, 0);
    con::screen_locate(21, 5);
    con::screen_print(english ? " <End of file> " : " <Fin del archivo> ", true);
    con::screen_color(4, 7);
    // The status rows are cleared again so the summary replaces the prompt and the file name.
    BORRAR(int16_t{23}, int16_t{3});

    auto item = [](int row, int column, const std::string& label, const std::string& value) {
      con::screen_locate(row, column);
      con::screen_color(4);
      con::screen_print(label, false);
      con::screen_color(1);
      con::screen_print(value, false);
    };
    item(23, 25,
         english ? "Right answers on your first try:" : "Respuestas correctas al primer intento:",
         Number(s.FirstTryCount) + " ");
    item(24, 25, english ? "Start:" : "Inicio:", " " + s.StartTime + "     ");
    item(24, 45, english ? "Percentage:" : "Porcentaje:", " " + s.PercentageText + "% ");
    // The finish time is taken at each draw, so it changes whenever the last page is redrawn.
    item(25, 25, english ? "Finish:" : "Final:", " " + con::time_text() + (english ? "" : " "));
    item(25, 45, english ? "Score:" : "Puntuaci\xA2n:",
         Number(s.Score) + " " + (english ? "points" : "puntos"));
    con::screen_color(0);
  }
}
