// Program entry for the text programs: picks the backend (TEXTCON=headless selects the headless
// one, the window backend is the default), makes the executable's folder the working folder,
// and runs the program's main routine (on its own thread under the window backend).
#pragma once

namespace con {

// Runs `program`; returns the process exit code (0 when the program ran off its end).
// `program_end`, the error dialog's "end" and closing the window end the process directly.
int run_program(int argc, char** argv, void (*program)());

}  // namespace con
