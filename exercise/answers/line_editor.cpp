// The one-line answer editor on the answer bar: draws the line, reads key names and applies the
// editing rules of line_editor_core until Enter or Esc.
#include <algorithm>
#include <string>

#include "console/runtime.h"
#include "exercise/answers/answers.h"
#include "exercise/answers/line_editor_core.h"
#include "toolkit/toolkit.h"

namespace {

// Cursor shapes (first and last scan line): the mode shows only through them.
constexpr int kStartShape = 6;
constexpr int kInsertShape = 7;
constexpr int kOverwriteShape = 5;
constexpr int kLastScanLine = 8;

void RefusePicture() {
  con::screen_color(15, 4);
  MENSAJE(LanguageSetting == "English"
              ? std::string("You cannot see the picture when you are on the line editor")
              : std::string("No se puede ver el dibujo si est\xA0s en el editor de l\xA1nea"),
          int16_t{1}, int16_t{1}, int16_t{1});
  con::key_wait();
  con::screen_color(0, 7);
  BORRAR(int16_t{1}, int16_t{3});
}

}  // namespace

std::string LineEditor(Ref<std::string> EditText, Ref<int16_t> EditPosition) {
  const int row = con::cursor_row();
  int position = EditPosition.get();
  answers::EditorState e = answers::StartEditor(EditText.get(), con::cursor_column(), position);
  EditPosition = static_cast<int16_t>(position);
  EditText = e.text;
  con::screen_locate(std::nullopt, std::nullopt, true, kStartShape, kLastScanLine);

  while (true) {
    con::screen_locate(row, e.start);
    con::screen_print(e.text + " ", false);
    con::screen_locate(row, e.column);
    const std::string key = TECLA(std::string());
    const answers::EditorAction action = answers::ApplyEditorKey(e, key);
    EditText = e.text;
    if (action == answers::EditorAction::Enter || action == answers::EditorAction::Esc) break;
    switch (action) {
      case answers::EditorAction::ModeChanged:
        con::screen_locate(std::nullopt, std::nullopt, std::nullopt,
                           e.insert ? kInsertShape : kOverwriteShape, kLastScanLine);
        break;
      case answers::EditorAction::CutToEnd:
        con::screen_locate(row, e.start);
        // The starting column is kept within the bar, so the cut text never passes its width.
        con::screen_print(e.text + std::string(static_cast<size_t>(std::max(
                                                    0, answers::kEditWidth - e.Length())),
                                                ' '),
                          false);
        break;
      case answers::EditorAction::RefusePicture:
        RefusePicture();
        break;
      default:
        break;
    }
  }

  con::screen_locate(row, e.start, false, kInsertShape, kLastScanLine);
  return EditText.get();
}
