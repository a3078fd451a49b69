// The headless backend: runs a text program without a window, driven by a key script, writing
// screens and events to a trace file. Used by every whole-program test and by outside testers.
//
// Environment:
//   TEXTCON_KEYS=FILE    the key script (see console/headless_script.h); none: an empty script
//   TEXTCON_TRACE=FILE   the trace, appended to; none: no trace
//   TEXTCON_CLOCK="MM-DD-YYYY HH:MM:SS"   a fixed clock; without it the real clock
//   TEXTCON_ON_ERROR=end the error dialog ends the program instead of going on
//   TEXTCON_SHELL_STATUS=N  the exit status every recorded command reports (default 0): a test
//                        of how a program meets an outside program that fails
//
// Script items are taken in order, only while the program waits for a key: on key_wait with an
// empty buffer, on a key_poll that finds the buffer empty right after an earlier key_poll found
// it empty, and on a pause without a time limit with an empty buffer (a wait for any key). A
// `snap` item writes a snapshot and the next item is taken at once; a key item goes into the key
// buffer, followed by the ahead: items after it, which the next type-ahead flush discards.
// ahead: items that open the script are in the buffer when the program starts. A timed pause
// takes no item.
//
// Trace lines:
//   a snapshot: "screen", 25 rows of 80 characters in UTF-8, "colours", 25 rows of 80 cells of
//     three characters (foreground hex digit, "*" blinking or ".", background digit), then
//     "cursor ROW COLUMN on|off"
//   "tone HZ TICKS"     numbers in their shortest form: "tone 1000 1", "tone 100 0.5"
//   "shell COMMAND"     the command text (shown in UTF-8 like the screen); nothing is run
//   "error NUMBER MESSAGE"
//   "end"               the program ended by program_end or ran off its end (exit code 0), or
//                       the error dialog ended it (exit code 1)
// When the script is used up and the program waits for a key, a final snapshot is written and
// the process ends with exit code 3 ("end" is not written: it stands for a window closed).
// A script that cannot be read or holds an unknown item, or a malformed TEXTCON_CLOCK, is
// reported on standard error before the program starts, with exit code 2.
//
// Clock: pauses, the 250 ms of the bell byte and tones (ticks / 18.2 s) move the clock on
// without sleeping; with the real clock they add to it.
#pragma once

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/headless_script.h"
#include "console/internal.h"

namespace con {

// The snapshot as the trace writes it, ending in a line end.
std::string format_snapshot(const ScreenSnapshot& snapshot);
// "tone HZ TICKS" with both numbers in their shortest form.
std::string format_tone(double hertz, double ticks);
// "MM-DD-YYYY HH:MM:SS" as a broken-down time; no value when malformed.
std::optional<std::tm> parse_clock(const std::string& text);

class HeadlessBackend : public Backend {
 public:
  struct Options {
    std::vector<ScriptItem> script;
    std::string trace_path;            // empty: no trace
    std::optional<std::tm> clock;      // no value: the real clock
    bool end_on_error = false;
    int shell_status = 0;              // what every recorded command reports
  };
  explicit HeadlessBackend(Options options);
  ~HeadlessBackend() override;

  // False (with a message on standard error) when the trace file cannot be opened.
  bool trace_path_ok() const;
  // Puts the ahead: items that open the script into the key buffer (after install_backend).
  void start();

  void await_key(bool blocking) override;
  void pause(std::optional<double> seconds) override;
  void tone(double hertz, double ticks) override;
  int shell(const std::string& command_text, const std::vector<std::string>& argv) override;
  std::tm now() override;
  bool error_dialog(int number, const std::string& message) override;
  [[noreturn]] void end(int exit_code) override;

 private:
  void write(const std::string& text);
  void take_ahead_items();
  [[noreturn]] void script_used_up();

  Options options_;
  size_t next_ = 0;
  std::FILE* trace_ = nullptr;
  double elapsed_ = 0;  // seconds that pauses and tones moved the clock on
  std::time_t fixed_base_ = 0;
};

// Reads the environment, checks the script and runs `program` on the calling thread; returns
// the exit code (or ends the process as the header comment says).
int run_headless_program(void (*program)());

}  // namespace con
