/*
 * Runs a program against a scripted key source instead of a window, recording what it shows in a
 * trace file. run_headless_program turns the environment into Options and builds the backend, then
 * installs it before start() so that leading ahead: keys can enter the runtime's key buffer. Next
 * it runs the program, and ends through end(0). While the program runs, the runtime calls
 * await_key and pause, which advance next_ through the script. Pauses and tones add to elapsed_,
 * which now() adds to a fixed or real clock. Every exit path leaves through std::_Exit, so the
 * trace is flushed on each write.
 */
#include "console/headless_backend.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "console/cp437.h"

#if defined(__SANITIZE_ADDRESS__)
// Defined when the build uses AddressSanitizer, detected by GCC's predefined macro or Clang's
// feature test.
#define CONSOLE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONSOLE_LEAK_CHECK 1
#endif
#endif
#if CONSOLE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace con {

std::string format_snapshot(const ScreenSnapshot& s) {
  std::string out = "screen\n";
  // Reserves up to three UTF-8 bytes per screen cell plus a line end for 25 rows, 80
  // three-character cells plus a line end for each colour row, and room for the headers and the
  // cursor line.
  out.reserve(25 * 81 * 3 + 25 * 241 + 64);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      uint8_t ch = s.cells[r * 80 + c].ch;
      // Each cell is converted alone, as a one-byte view of its character.
      out += cp437_to_utf8(std::string_view(reinterpret_cast<const char*>(&ch), 1));
    }
    out += '\n';
  }
  out += "colours\n";
  static const char kHex[] = "0123456789abcdef";
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const Cell& cell = s.cells[r * 80 + c];
      // One hex digit for foreground 0–15, then the blink mark, then background 0–7. For example,
      // yellow-on-blue blinking (fg 14, bg 1) is written as "e*1".
      out += kHex[cell.fg & 15];
      out += cell.blink ? '*' : '.';
      out += static_cast<char>('0' + (cell.bg & 7));
    }
    out += '\n';
  }
  out += "cursor " + std::to_string(s.cursor_row) + " " + std::to_string(s.cursor_column) +
         (s.cursor_visible ? " on\n" : " off\n");
  return out;
}

namespace {
std::string shortest(double value) {
  char buf[64];
  // Fixed notation gives the shortest round-trip digits without an exponent, e.g. 1000.0 → "1000"
  // and 0.5 → "0.5". A value whose fixed form does not fit in 64 characters, such as 1e300, falls
  // back to the general form.
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (result.ec != std::errc()) {
    result = std::to_chars(buf, buf + sizeof buf, value);
  }
  return std::string(buf, result.ptr);
}
}  // namespace

std::string format_tone(double hertz, double ticks) {
  return "tone " + shortest(hertz) + " " + shortest(ticks);
}

std::optional<std::tm> parse_clock(const std::string& text) {
  int mo, d, y, h, mi, s;
  char tail;
  // The exact length of 19 and the %c that must not match ensure nothing trails the seconds.
  if (text.size() != 19 || std::sscanf(text.c_str(), "%2d-%2d-%4d %2d:%2d:%2d%c", &mo, &d, &y, &h,
                                       &mi, &s, &tail) != 6) {
    return std::nullopt;
  }
  // %2d may read a single digit or skip spaces, so the separators are checked at their fixed
  // places.
  if (text[2] != '-' || text[5] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || y < 1900 || h > 23 || mi > 59 || s > 59 || h < 0 ||
      mi < 0 || s < 0) {
    return std::nullopt;
  }
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // Reject dates that do not exist (02-30-2024): normalising would change them.
  std::tm check = tm;
  // timegm normalises the copy in place; its return value is not needed, only whether the day and
  // month survived.
  timegm(&check);
  if (check.tm_mday != d || check.tm_mon != mo - 1) return std::nullopt;
  return tm;
}

HeadlessBackend::HeadlessBackend(Options options) : options_(std::move(options)) {
  if (!options_.trace_path.empty()) {
    // The trace is opened for appending in binary mode, so several runs add to one file. A failure
    // leaves trace_ null, which trace_path_ok then reports.
    trace_ = std::fopen(options_.trace_path.c_str(), "ab");
  }
  if (options_.clock) {
    std::tm tm = *options_.clock;
    // Read as UTC to match the gmtime_r in now(), so the clock reads back exactly as given, plus
    // elapsed time.
    fixed_base_ = timegm(&tm);
  }
}

bool HeadlessBackend::trace_path_ok() const {
  if (options_.trace_path.empty() || trace_) return true;
  std::cerr << "TEXTCON_TRACE: cannot write the trace \"" << options_.trace_path << "\"\n";
  return false;
}

HeadlessBackend::~HeadlessBackend() {
  if (trace_) std::fclose(trace_);
}

void HeadlessBackend::write(const std::string& text) {
  if (!trace_) return;
  std::fwrite(text.data(), 1, text.size(), trace_);
  std::fflush(trace_);  // the process may end without clean-up
}

namespace {

// Ends the process at once, without exit handlers, as a closed window does. In a sanitizer build
// the leak check, which would otherwise run only from an exit handler, runs first, so a leak
// fails the run (with the sanitizer's exit code) like any other finding.
[[noreturn]] void end_at_once(int exit_code) {
#if CONSOLE_LEAK_CHECK
  // Runs explicitly because std::_Exit skips the exit handler that would normally start the leak
  // check.
  __lsan_do_leak_check();
#endif
  std::_Exit(exit_code);
}

}  // namespace

// Pushes the run of Ahead items starting at next_; it stops at the first Snap or Key item or at
// the script's end.
void HeadlessBackend::take_ahead_items() {
  while (next_ < options_.script.size() &&
         options_.script[next_].kind == ScriptItem::Kind::Ahead) {
    detail::push_key(options_.script[next_++].key);
  }
}

void HeadlessBackend::start() { take_ahead_items(); }

void HeadlessBackend::script_used_up() {
  write(format_snapshot(detail::snapshot()));
  // Exit code 3 without writing "end", so a trace shows that the script, not the program, stopped
  // the run.
  end_at_once(3);
}

void HeadlessBackend::await_key(bool /*blocking*/) {
  // A poll and a wait alike take items until a key is handed over.
  for (;;) {
    // A key already in the buffer satisfies the wait without consuming any script item.
    if (detail::key_waiting()) return;
    // script_used_up never returns, so the index on the next line is always inside the script.
    if (next_ >= options_.script.size()) script_used_up();
    const ScriptItem& item = options_.script[next_++];
    if (item.kind == ScriptItem::Kind::Snap) {
      write(format_snapshot(detail::snapshot()));
      continue;
    }
    // Only one Key item is handed over per wait; a text: item of three characters therefore needs
    // three waits.
    detail::push_key(item.key);
    take_ahead_items();
    return;
  }
}

void HeadlessBackend::pause(std::optional<double> seconds) {
  if (detail::key_waiting()) return;
  if (!seconds) {
    await_key(true);  // a pause without limit is a wait for any key
    return;
  }
  // Non-positive, NaN or infinite limits add nothing. A timed pause never takes a script item, so
  // it cannot stall the run.
  if (*seconds > 0 && std::isfinite(*seconds)) elapsed_ += *seconds;
}

void HeadlessBackend::tone(double hertz, double ticks) {
  write(format_tone(hertz, ticks) + "\n");
  // A tick is 1/18.2 s, so 18.2 ticks move the clock on one second.
  if (ticks > 0 && std::isfinite(ticks)) elapsed_ += ticks / 18.2;
}

int HeadlessBackend::shell(const std::string& command_text, const std::vector<std::string>&) {
  write("shell " + cp437_to_utf8(command_text) + "\n");
  return options_.shell_status;
}

std::tm HeadlessBackend::now() {
  // Only whole seconds count: two 0.5 s pauses give elapsed_ = 1.0, and the clock moves on by one
  // second.
  auto whole = static_cast<std::time_t>(std::floor(elapsed_));
  std::tm tm{};
  if (options_.clock) {
    std::time_t t = fixed_base_ + whole;
    // gmtime_r undoes the timegm of the constructor, so TEXTCON_CLOCK "01-02-2000 03:04:05" reads
    // back as those same fields.
    gmtime_r(&t, &tm);
  } else {
    std::time_t t = std::time(nullptr) + whole;
    localtime_r(&t, &tm);
  }
  return tm;
}

bool HeadlessBackend::error_dialog(int number, const std::string& message) {
  write("error " + std::to_string(number) + " " + message + "\n");
  // True (go on) unless TEXTCON_ON_ERROR was "end".
  return !options_.end_on_error;
}

void HeadlessBackend::end(int exit_code) {
  write("end\n");
  // Closed explicitly because std::_Exit does not close stdio files.
  if (trace_) std::fclose(trace_);
  trace_ = nullptr;
  end_at_once(exit_code);
}

int run_headless_program(void (*program)()) {
  HeadlessBackend::Options options;
  if (const char* keys = std::getenv("TEXTCON_KEYS"); keys && *keys) {
    std::ifstream in(keys, std::ios::binary);
    if (!in) {
      std::cerr << "TEXTCON_KEYS: cannot read the key script \"" << keys << "\"\n";
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    ParsedScript script = parse_script(text.str());
    if (!script.error.empty()) {
      std::cerr << "TEXTCON_KEYS: " << keys << ": " << script.error << "\n";
      return 2;
    }
    options.script = std::move(script.items);
  }
  if (const char* trace = std::getenv("TEXTCON_TRACE"); trace && *trace) {
    options.trace_path = trace;
  }
  if (const char* clock = std::getenv("TEXTCON_CLOCK"); clock && *clock) {
    options.clock = parse_clock(clock);
    if (!options.clock) {
      std::cerr << "TEXTCON_CLOCK: \"" << clock << "\" is not \"MM-DD-YYYY HH:MM:SS\"\n";
      return 2;
    }
  }
  if (const char* on_error = std::getenv("TEXTCON_ON_ERROR"); on_error) {
    // Any value other than "end" keeps the default of going on after an error.
    options.end_on_error = std::string(on_error) == "end";
  }
  if (const char* status = std::getenv("TEXTCON_SHELL_STATUS"); status && *status) {
    char* end = nullptr;
    const long value = std::strtol(status, &end, 10);
    // strtol must consume the whole value, so "12x" and "" (handled above) are rejected, and the
    // value must fit an exit status.
    if (*end != '\0' || value < 0 || value > 255) {
      std::cerr << "TEXTCON_SHELL_STATUS: \"" << status << "\" is not a number from 0 to 255\n";
      return 2;
    }
    options.shell_status = static_cast<int>(value);
  }
  HeadlessBackend backend(std::move(options));
  if (!backend.trace_path_ok()) {
    return 2;
  }
  // The backend must be installed before start(), because start pushes keys through the runtime.
  detail::install_backend(&backend);
  backend.start();
  program();
  // end never returns, so this function has no normal return once the program has run.
  backend.end(0);
}

}  // namespace con
