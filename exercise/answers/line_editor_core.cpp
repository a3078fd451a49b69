/*
 * Applies one named key at a time to the answer line's text, cursor column and insert mode,
 * keeping the cursor between the start column and start plus kEditWidth. StartEditor builds the
 * first state. ApplyEditorKey changes it and returns whatever the screen loop must do besides
 * redrawing. The cursor may stand past the end of the text, so several keys handle a cursor on the
 * text, just after it and beyond it differently.
 */
#include "exercise/answers/line_editor_core.h"

#include <algorithm>

#include "exercise/answers/answer_text.h"

namespace answers {
namespace {

void KeepWithinLine(EditorState& e) { e.column = std::clamp(e.column, e.start, e.Right()); }

// The first branch holds when a character sits under the cursor; an insert that grows the line
// past kEditWidth drops its last character.
void Type(EditorState& e, char c) {
  if (e.column < e.start + e.Length()) {
    const auto at = static_cast<size_t>(e.Position() - 1);
    if (e.insert) {
      e.text.insert(at, 1, c);
    } else {
      e.text[at] = c;
    }
    if (e.Length() > kEditWidth) e.text.resize(kEditWidth);
  } else {
    // Typing at the end appends directly after the text, even past the cursor; this may make
    // the line one character longer than the bar.
    e.text.push_back(c);
  }
  e.column = std::min(e.column + 1, e.Right());
}

// Grows a tail of the text before the cursor one character at a time until, with trailing blanks
// dropped, it holds a blank. The cursor then lands just after that blank. In "The cat sat" at
// position 9, this stops at j 6 on " cat", giving column start+4.
void WordLeft(EditorState& e) {
  if (e.column <= e.start) return;
  const int n = e.Length();
  const std::string before = e.text.substr(0, static_cast<size_t>(std::min(e.Position() - 1, n)));
  for (int j = 1; j <= n - 1; ++j) {
    const size_t keep = static_cast<size_t>(j - 1);
    const std::string tail =
        before.size() > keep ? before.substr(before.size() - keep) : before;
    if (TrimTrailingBlanks(tail).find(' ') != std::string::npos) {
      e.column = e.column > j ? e.column - j + 2 : 1;
      e.column = std::max(e.column, e.start);
      return;
    }
  }
  e.column = e.start;
}

void WordRight(EditorState& e) {
  const int p = e.Position();
  if (p > e.Length()) return;
  const auto blank = e.text.find(' ', static_cast<size_t>(p));  // characters after P
  if (blank == std::string::npos) {
    e.column = e.start + e.Length();
  } else {
    // From position 1 of "The cat sat", the blank at index 3 gives k 3, and the cursor moves 4
    // columns onto the "c".
    const int k = static_cast<int>(blank) + 1 - p;
    e.column += k + 1;
  }
  KeepWithinLine(e);
}

}  // namespace

EditorState StartEditor(const std::string& text, int start, int& position) {
  EditorState e;
  e.start = start;
  e.text = TrimTrailingBlanks(text);
  if (position == 0) position = 1;
  // A text of 0 or 1 characters puts the cursor just after it, whatever the position says.
  if (e.Length() > 1) {
    e.column = e.start + position - 1;
  } else {
    e.column = e.start + e.Length();
  }
  // A position beyond the bar (or before it) would leave the cursor off the line.
  KeepWithinLine(e);
  e.insert = true;
  return e;
}

EditorAction ApplyEditorKey(EditorState& e, const std::string& key) {
  if (key == "Izquierda") {
    e.column = std::max(e.column - 1, e.start);
  } else if (key == "Derecha") {
    e.column = std::min(e.column + 1, e.Right());
  } else if (key == "Inicio" || key == "Arriba") {
    e.column = e.start;
  } else if (key == "Fin" || key == "Abajo") {
    e.column = std::min(e.start + e.Length(), e.Right());
  } else if (key == "Retroceso") {
    // Blanks typed at the end are dropped first. So "ab" plus two typed blanks, with the cursor at
    // position 5, jumps back to just after "b" without erasing anything.
    e.text = TrimTrailingBlanks(e.text);
    if (e.column > e.start) {
      if (e.Position() <= e.Length() + 1) {
        e.text.erase(static_cast<size_t>(e.Position() - 2), 1);
        --e.column;
      } else {
        e.column = e.start + e.Length();
      }
    }
  } else if (key == "Insert") {
    e.insert = !e.insert;
    return EditorAction::ModeChanged;
  } else if (key == "Supr") {
    if (e.Position() <= e.Length()) e.text.erase(static_cast<size_t>(e.Position() - 1), 1);
  } else if (key == "Ctrl+Fin") {
    // CutToEnd is returned even when the cursor is at or past the end and nothing was cut.
    if (e.Position() - 1 < e.Length()) e.text.resize(static_cast<size_t>(e.Position() - 1));
    return EditorAction::CutToEnd;
  } else if (key == "Ctrl+Dcha") {
    WordRight(e);
  } else if (key == "Ctrl+Izda") {
    WordLeft(e);
  } else if (key == "Esc") {
    e.text = "Esc";
    return EditorAction::Esc;
  } else if (key == "Enter") {
    return EditorAction::Enter;
  } else if (key == "Tab") {
    if (e.insert) {
      // Tab ignores the cursor: the blanks always go in front of the line, and keeping 67
      // characters makes at most 75.
      e.text = std::string(8, ' ') + e.text.substr(0, 67);
      e.column = std::min(e.column + 8, e.Right());
    }
  } else if (key == "F4") {
    return EditorAction::RefusePicture;
  } else if (key.size() == 1) {
    const auto code = static_cast<unsigned char>(key[0]);
    if (code >= 32 && code <= 250) Type(e, key[0]);
  }
  return EditorAction::None;
}

}  // namespace answers
