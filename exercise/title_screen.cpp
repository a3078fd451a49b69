// Title banner and licence notice.
#include "exercise/title_screen.h"

#include <cstdint>
#include <string>

#include "console/runtime.h"
#include "exercise/settings.h"

namespace {

// Code page 437 frame and block characters.
#define DBL_H "\xCD"
#define FULL "\xDB"
#define UPPER "\xDF"
#define LOWER "\xDC"

// TULKO in block letters, three rows high: T 7, U 6, L 5, K 6 and O 5 columns wide, one blank
// column between letters, 33 columns in all.
const char* const kLetterShapes[5][3] = {
    {FULL FULL FULL FULL FULL FULL FULL, "  " FULL FULL FULL "  ", "  " FULL FULL FULL "  "},
    {FULL FULL "  " FULL FULL, FULL FULL "  " FULL FULL, UPPER FULL FULL FULL FULL UPPER},
    {FULL FULL "   ", FULL FULL "   ", FULL FULL FULL FULL FULL},
    {FULL FULL " " LOWER FULL UPPER, FULL FULL FULL FULL "  ", FULL FULL " " UPPER FULL LOWER},
    {LOWER FULL FULL FULL LOWER, FULL "   " FULL, UPPER FULL FULL FULL UPPER},
};

std::string LetterLine(int row) {
  std::string line;
  for (int letter = 0; letter < 5; ++letter) {
    if (letter > 0) line += ' ';
    line += kLetterShapes[letter][row];
  }
  return line;
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// One banner row inside the frame: the letters at columns 22-54 and a label further right.
std::string LetterRow(int index, int label_column, const std::string& label) {
  std::string row = std::string(7, ' ') + "\xBA" + std::string(13, ' ') + LetterLine(index);
  // Columns so far: 54.
  row += std::string(label_column - 55, ' ') + label;
  row += std::string(71 - (label_column - 1 + static_cast<int>(label.size())), ' ');
  row += "\xBA" + std::string(5, ' ');
  return row;
}

// The notice's box lines: 66 characters each, the key names where the highlights overprint them.
const char* const kEnglishNotice[3] = {
    "  This program comes with ABSOLUTELY NO WARRANTY; for details, F1 ",
    "  This is free software, and you are welcome to redistribute it   ",
    "  under the GNU GPL, version 3.  F3: a Spanish summary of it.     ",
};
const char* const kSpanishNotice[3] = {
    "  Este programa no tiene garant\xA1" "a alguna. Licencia GPL: F2        ",
    "  Es software libre: puede copiarlo y distribuirlo bajo la GNU GPL",
    "  versi\xA2" "n 3, de la FSF. Resumen en espa\xA4" "ol: F3                    ",
};

void PrintAt(int row, int column, const std::string& text) {
  con::screen_locate(row, column);
  con::screen_print(text);
}

}  // namespace

void TitleScreen() {
  con::screen_color(ColourSetting == "C" ? 2 : 7, 0);
  con::screen_clear();
  con::screen_locate(1, 1);
  const std::string frame_line = Repeat(DBL_H, 63);
  con::screen_print(std::string(77, ' '));
  con::screen_print(std::string(7, ' ') + "\xC9" + frame_line + "\xBB" + std::string(5, ' '));
  con::screen_print(LetterRow(0, 60, "freeware"));
  con::screen_print(LetterRow(1, 58, "VERSION 1.0.7"));
  con::screen_print(LetterRow(2, 58, "for students"));
  con::screen_print(std::string(7, ' ') + "\xC8" + frame_line + "\xBC" + std::string(5, ' '));
  con::screen_print(std::string(77, ' '));
}

void WarrantyNotice() {
  con::screen_color(3, 0);
  for (int16_t line = 1; line <= 3; ++line)
    MENSAJE(std::string(kEnglishNotice[line - 1]), int16_t{10}, line, int16_t{3});
  con::screen_color(2, 0);
  for (int16_t line = 1; line <= 3; ++line)
    MENSAJE(std::string(kSpanishNotice[line - 1]), int16_t{15}, line, int16_t{3});
  con::screen_color(11);
  PrintAt(10, 71, "F1");
  PrintAt(12, 41, "F3");
  con::screen_color(10);
  PrintAt(15, 64, "F2");
  PrintAt(17, 52, "F3");
  CenteredMessage(std::string("Press ENTER to continue"), int16_t{24});
}
