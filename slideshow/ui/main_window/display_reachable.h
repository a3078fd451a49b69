// Whether a window could be shown at all, asked before Qt starts: without a display that answers,
// Qt ends the program with an abort instead of a message.
#pragma once

namespace tavrolin {

// A Wayland display or a Qt platform chosen by the user is taken as it is; an X display must be
// named and answer.
bool DisplayReachable();

}  // namespace tavrolin
