// The one active console runtime: screen model, key buffer and numbered files, with the backend
// that shows the screen and delivers keys.
#include "console/runtime.h"

#include <ctime>
#include <cstdlib>
#include <mutex>

#include "console/internal.h"
#include "console/key_buffer.h"
#include "console/numbered_files.h"
#include "console/screen_model.h"

namespace con {
namespace {

// Error number sent to the dialog when the screen model rejects a colour or a position; error_text
// names it "Illegal function call".
constexpr int kIllegalCall = 5;

// Holds all runtime state. rt() keeps a single instance, so install_backend resets its members in
// place. Only the screen is guarded by the mutex, because only the screen is read from the window
// backend's thread.
struct Runtime {
  std::mutex screen_mutex;  // the window backend reads the screen from its own thread
  ScreenModel screen;
  KeyBuffer keys;
  NumberedFiles files;  // used by the program's thread only
  Backend* backend = nullptr;
  bool last_poll_empty = false;  // the previous key_poll found no key
};

// A function-local static, built on first use and shared by every operation in this file.
Runtime& rt() {
  static Runtime runtime;
  return runtime;
}

// Asks the backend to redraw. Every caller invokes it only after releasing screen_mutex, so the
// backend can take a snapshot, which locks that same mutex, while it handles the call.
void changed() {
  if (rt().backend) rt().backend->screen_changed();
}

// Raises `error` when it is not 0; returns whether it was 0.
bool check(int error) {
  if (error == 0) return true;
  // runtime_error may end the process. Returning false lets a caller skip using an output that the
  // failed operation did not fill.
  runtime_error(error);
  return false;
}

}  // namespace

namespace detail {

// Resets the screen, the keys, the files and the poll state before switching backends. The tests
// call this with nullptr in TearDown, which makes every backend call below a no-op.
void install_backend(Backend* backend) {
  Runtime& r = rt();
  {
    std::lock_guard lock(r.screen_mutex);
    r.screen = ScreenModel();
  }
  r.keys.clear();
  r.files.close_all();
  r.last_poll_empty = false;
  r.backend = backend;
}

// Copies the whole screen while holding the lock, so the window thread never sees a half-finished
// print.
ScreenSnapshot snapshot() {
  std::lock_guard lock(rt().screen_mutex);
  return rt().screen.snapshot();
}

void push_key(const std::string& key_text) { rt().keys.push(key_text); }
bool key_waiting() { return rt().keys.waiting(); }

}  // namespace detail

// ---- text screen ----

void screen_clear() {
  {
    std::lock_guard lock(rt().screen_mutex);
    rt().screen.clear();
  }
  changed();
}

void screen_color(std::optional<int> foreground, std::optional<int> background) {
  bool ok;
  {
    std::lock_guard lock(rt().screen_mutex);
    ok = rt().screen.set_colour(foreground, background);
  }
  // Colour alone changes no drawn cell, since only later prints and blanks use it, so no redraw is
  // requested.
  if (!ok) runtime_error(kIllegalCall);
}

void screen_locate(std::optional<int> row, std::optional<int> column,
                   std::optional<bool> cursor_on, std::optional<int> first_scan_line,
                   std::optional<int> last_scan_line) {
  bool ok;
  {
    std::lock_guard lock(rt().screen_mutex);
    ok = rt().screen.locate(row, column, cursor_on, first_scan_line, last_scan_line);
  }
  // locate checks every argument before it changes anything, so a rejected call leaves the cursor
  // where it was. The return also skips the redraw.
  if (!ok) {
    runtime_error(kIllegalCall);
    return;
  }
  changed();
}

void screen_print(std::string_view text, bool line_end) {
  int bells;
  {
    std::lock_guard lock(rt().screen_mutex);
    bells = rt().screen.print(text, line_end);
  }
  // The redraw is requested before the bell pauses, so the printed text is on screen while each
  // bell byte costs 0.25 s.
  changed();
  for (int i = 0; i < bells; ++i) {
    if (rt().backend) rt().backend->pause(0.25);
  }
}

int cursor_row() {
  std::lock_guard lock(rt().screen_mutex);
  return rt().screen.row();
}

int cursor_column() {
  std::lock_guard lock(rt().screen_mutex);
  return rt().screen.column();
}

// ---- keyboard ----

std::string key_poll() {
  Runtime& r = rt();
  std::string key = r.keys.take();
  // The first empty poll returns at once, which lets a type-ahead flush poll until it gets
  // nothing. Only a second empty poll in a row calls await_key(false).
  if (key.empty() && r.last_poll_empty && r.backend) {
    // A second empty poll in a row: the program is waiting for a key.
    r.backend->await_key(false);
    key = r.keys.take();
  }
  // Cleared after any key, so the next empty poll again returns without asking the backend.
  r.last_poll_empty = key.empty();
  return key;
}

std::string key_wait() {
  Runtime& r = rt();
  // Reset here so that a poll after the wait starts the two-empty-poll count afresh.
  r.last_poll_empty = false;
  for (;;) {
    std::string key = r.keys.take();
    // Only the first byte is returned, so an extended key "\0;" yields "\0" and its scan code is
    // dropped.
    if (!key.empty()) return key.substr(0, 1);
    // With no backend nothing can ever arrive, so the function returns empty instead of looping.
    if (!r.backend) return {};
    r.backend->await_key(true);
  }
}

void key_ignore_held() {
  if (rt().backend) rt().backend->ignore_held_keys();
}

void pause_seconds(std::optional<double> seconds) {
  Runtime& r = rt();
  // A buffered key ends the pause before it starts and stays in the buffer for the next read. A
  // zero or negative length means no pause. No argument is passed on to the backend as a pause
  // without a limit.
  if (r.keys.waiting() || !r.backend) return;
  if (seconds && *seconds <= 0) return;
  r.backend->pause(seconds);
}

void sound_tone(double hertz, double ticks) {
  if (rt().backend) rt().backend->tone(hertz, ticks);
}

// ---- numbered text files ----

void file_open(const std::string& name, FileMode mode, int number) {
  check(rt().files.open(name, mode, number));
}

void file_close(std::optional<int> number) {
  if (!number) {
    rt().files.close_all();
    return;
  }
  check(rt().files.close(*number));
}

bool file_eof(int number) {
  // Starts true, so a failed check (for example error 52 for a number that is not open) reports
  // end of file, and a read loop stops.
  bool at_end = true;
  check(rt().files.eof(number, at_end));
  return at_end;
}

std::string file_line_input(int number) {
  std::string line;
  // Returns an explicit empty text on failure, rather than whatever line_input may have left in
  // line.
  if (!check(rt().files.line_input(number, line))) return {};
  return line;
}

void file_print(int number, std::string_view text, PrintEnd end) {
  check(rt().files.print(number, text, end));
}

int file_free_number() { return rt().files.free_number(); }

void file_kill(const std::string& pattern) { check(NumberedFiles::kill(pattern)); }

// ---- outside programs, clock, end ----

int shell_wait(const std::string& command_text, const std::vector<std::string>& argv) {
  // With no backend no program is started, and 0 is returned.
  return rt().backend ? rt().backend->shell(command_text, argv) : 0;
}

namespace {
std::tm clock_now() {
  // A backend clock lets tests fix the date. Without a backend, local time comes from POSIX
  // localtime_r.
  if (rt().backend) return rt().backend->now();
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}
}  // namespace

std::string date_text() {
  std::tm tm = clock_now();
  char buf[32];
  // tm_mon counts from 0 and tm_year from 1900. For example, month 0, day 5, year 126 gives
  // "01-05-2026".
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

std::string time_text() {
  std::tm tm = clock_now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

void program_end() {
  Runtime& r = rt();
  // Files are closed first so their data is written out even if no key ever comes.
  r.files.close_all();
  {
    std::lock_guard lock(r.screen_mutex);
    // Printing 80 blanks from column 1 exactly fills row 25. That leaves a pending line end but
    // does not scroll, and the second locate clears it before the prompt is printed. The blanks
    // take the current colours.
    r.screen.locate(25, 1, std::nullopt, std::nullopt, std::nullopt);
    r.screen.print(std::string(80, ' '), false);
    r.screen.locate(25, 1, std::nullopt, std::nullopt, std::nullopt);
    r.screen.print("Press any key to continue", false);
  }
  changed();
  // Held keys are ignored and the buffer is emptied, so neither a repeat nor typed-ahead input can
  // end the wait.
  key_ignore_held();
  r.keys.clear();
  key_wait();
  if (r.backend) r.backend->end(0);
  // Reached if the backend's end returns, or if there is no backend.
  std::exit(0);
}

// ---- errors ----

std::string error_text(int number) {
  switch (number) {
    case 5: return "Illegal function call";
    case 9: return "Subscript out of range";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 55: return "File already open";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    // Any other number is reported as "Unprintable error".
    default: return "Unprintable error";
  }
}

void runtime_error(int number) {
  Runtime& r = rt();
  // With no backend, errors are ignored and the caller simply carries on.
  if (!r.backend) return;
  // error_dialog returning false means the user chose to stop. Files are closed before end(1) so
  // their data is written out.
  if (!r.backend->error_dialog(number, error_text(number))) {
    r.files.close_all();
    r.backend->end(1);
  }
}

}  // namespace con
