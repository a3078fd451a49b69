// What the console runtime needs from a place to show the screen and read keys. Two backends:
// the window (FreeGLUT/OpenGL, ALSA tones) and the headless one driven by a key script.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace con {

class Backend {
 public:
  virtual ~Backend() = default;

  // The screen model changed; the window backend schedules a redraw.
  virtual void screen_changed() {}
  // The program waits for a key and the key buffer is empty: `blocking` for key_wait, otherwise
  // a key_poll that found the buffer empty right after an earlier empty key_poll. Returns once a
  // key may be in the buffer (a non-blocking wait may return after a short while without one).
  virtual void await_key(bool blocking) = 0;
  // The keys held down now: their repeats are no keys until they are released (key_ignore_held).
  virtual void ignore_held_keys() {}
  // Returns after `seconds` (no value: no limit) or as soon as a key is in the buffer.
  virtual void pause(std::optional<double> seconds) = 0;
  virtual void tone(double hertz, double ticks) = 0;
  // Runs argv without a shell and waits; the headless backend records command_text only.
  // Returns the program's exit status: 0 when it succeeded, anything else when it failed or
  // could not be started.
  virtual int shell(const std::string& command_text, const std::vector<std::string>& argv) = 0;
  // The local clock.
  virtual std::tm now() = 0;
  // Shows the runtime error; true to go on after the failing step, false to end the program.
  virtual bool error_dialog(int number, const std::string& message) = 0;
  // Ends the process (program_end after its key, or "end" chosen in the error dialog).
  [[noreturn]] virtual void end(int exit_code) = 0;
};

}  // namespace con
