// The window backend: a 640x400 FreeGLUT/OpenGL window showing the 80x25 text screen with the
// VGA 8x16 glyphs, keys from the window's keyboard, tones through ALSA.
#pragma once

namespace con {

// Creates the window backend and installs it, runs `program` on its own thread and the window's
// event loop on the calling (main) thread. Returns the exit code (0 when the program ran off its
// end). Closing the window ends the process at once, without clean-up.
int run_window_program(void (*program)());

}  // namespace con
