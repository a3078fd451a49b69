// The runner's three help screens: the general instructions (F1, and at the start of every
// exercise run), the help on the answer line editor (F2) and the detailed help (F3). Each draws a
// full-screen framed box in the language of the moment and returns without waiting for a key.
#pragma once

#include <span>
#include <string>

void GeneralHelpScreen();
void LineEditorHelpScreen();
void DetailedHelpScreen();

// The screens' content, for drawing and for checking that the highlights fit their boxes.
struct HelpLine {
  const char* text;  // without the blanks that fill it up to the box width
  int width;         // box width of this line
};
struct HelpHighlight {
  int row;
  int column;
  const char* text;
  bool line_end;
};
enum class HelpScreen { General, LineEditor, Detailed };
std::span<const HelpLine> HelpScreenLines(HelpScreen screen, bool english);
std::span<const HelpHighlight> HelpScreenHighlights(HelpScreen screen, bool english);
