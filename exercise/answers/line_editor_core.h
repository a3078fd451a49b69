// The answer line editor's editing rules over key names, apart from the screen: the text, the
// cursor column and the mode after each key. LineEditor draws and reads keys around it.
#pragma once

#include <string>

namespace answers {

inline constexpr int kEditWidth = 75;  // answer characters the line holds

struct EditorState {
  std::string text;
  int start = 1;        // screen column of the text's first character
  int column = 1;       // cursor column
  bool insert = true;   // insert mode, else overwrite

  int Right() const { return start + kEditWidth; }  // rightmost cursor column
  int Position() const { return column - start + 1; }  // 1-based text position under the cursor
  int Length() const { return static_cast<int>(text.size()); }
};

// What the screen loop must do besides redrawing the line.
enum class EditorAction {
  None,
  Enter,            // leave with the text
  Esc,              // leave; the text is now "Esc"
  ModeChanged,      // set the cursor shape of the new mode
  CutToEnd,         // wipe the rest of the line after a Ctrl+End cut
  RefusePicture,    // F4: the picture cannot be shown from the editor
};

// The editor at its start: trailing blanks removed, the cursor on `position` (0 counts as 1 and
// is written back) or just after a text of at most one character, kept within the line.
EditorState StartEditor(const std::string& text, int start, int& position);
EditorAction ApplyEditorKey(EditorState& e, const std::string& key);

}  // namespace answers
