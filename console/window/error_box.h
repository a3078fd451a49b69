// The runtime error dialog of the window: a framed box drawn over the text screen with the error
// and the two choices. It is drawn over a copy of the screen, so the program's own screen (cells,
// colours, cursor) is left exactly as it was and reappears when the box goes.
#pragma once

#include <string>

#include "console/internal.h"

namespace con::window {

// Draws the box into `screen` and hides its cursor.
void draw_error_box(ScreenSnapshot& screen, int number, const std::string& message);

enum class ErrorChoice { Undecided, Continue, End };
// The choice a key text makes in the dialog: Enter or C goes on, Esc or E ends.
ErrorChoice error_choice_for_key(const std::string& key_text);

}  // namespace con::window
