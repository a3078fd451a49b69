// The console runtime: every operation the two text programs (tulko, tulkolog) use.
//
// The programs are written as procedures over these free functions; the functions act on the
// one active runtime (screen model, key buffer, numbered files) and on its backend (window or
// headless). Strings are byte strings in code page 437.
//
// Runtime errors are not C++ exceptions: a failing operation reports through the backend's
// error dialog (runtime_error) and then returns an empty or zero value, so the program goes on
// after the failing step unless the user chose to end it in the dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace con {

// ---- text screen -------------------------------------------------------------------------
inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// All cells blank in the current colours; cursor to row 1, column 1.
void screen_clear();
// Foreground 0-31 (16-31: colour - 16, blinking); background above 7 counts modulo 8.
void screen_color(std::optional<int> foreground, std::optional<int> background = std::nullopt);
// Row 1-25 / column 1-80 (else error 5); cursor visible; first and last scan line (0-31).
void screen_locate(std::optional<int> row, std::optional<int> column = std::nullopt,
                   std::optional<bool> cursor_on = std::nullopt,
                   std::optional<int> first_scan_line = std::nullopt,
                   std::optional<int> last_scan_line = std::nullopt);
// Prints text at the cursor; line_end = false leaves the cursor after the text. A text too long
// for the rest of the row starts on the next row unless the cursor is in column 1; a text that
// ends in column 80 leaves its line end pending. Bytes 7, 9, 11, 12 and 28-31 act.
void screen_print(std::string_view text, bool line_end = true);
// While a line end is pending: the next row (25 stays 25) and column 1.
int cursor_row();
int cursor_column();

// ---- keyboard ----------------------------------------------------------------------------
// At once: empty text, one byte, or byte 0 followed by the PC scan code.
std::string key_poll();
// Waits for a key and returns its first byte only.
std::string key_wait();
// Pause; a key ends it early and stays buffered. No argument: no limit.
void pause_seconds(std::optional<double> seconds = std::nullopt);
// A tone of the given frequency for ticks of 1/18.2 s (fractions allowed).
void sound_tone(double hertz, double ticks);

// ---- numbered text files -----------------------------------------------------------------
enum class FileMode { Input, Output, Append };
// "\" in names becomes "/". Output empties, append creates; missing input: error 53;
// number in use: error 55.
void file_open(const std::string& name, FileMode mode, int number);
// Closes one file (52 when not open), or all files when no number is given.
void file_close(std::optional<int> number = std::nullopt);
bool file_eof(int number);
// The next line without its end (CR, LF, CR LF or LF CR; byte 26 ends the file). Past the
// end: error 62 and an empty text.
std::string file_line_input(int number);
enum class PrintEnd { LineEnd, None, Zone, Blank };
// Writes text then CR LF, nothing, blanks up to the next 14-column zone, or one blank.
void file_print(int number, std::string_view text, PrintEnd end = PrintEnd::LineEnd);
int file_free_number();
// "*" and "?" are wildcards in the last path element; no match raises error 53.
void file_kill(const std::string& pattern);
// A file of the new name is never replaced: error 58 instead.
void file_rename(const std::string& old_name, const std::string& new_name);
// A file name of the programs ("\" separators) in its Linux form ("/").
std::string native_path(std::string_view name);

// ---- outside programs, clock, end ---------------------------------------------------------
// Starts a program from an argument list (no shell) and waits for it to end. command_text is
// the command line as the program would have given a shell: the headless backend records it
// and runs nothing.
void shell_wait(const std::string& command_text, const std::vector<std::string>& argv);
// "MM-DD-YYYY" and "HH:MM:SS" of the runtime's clock.
std::string date_text();
std::string time_text();
// Closes all files, blanks row 25, shows "Press any key to continue" at its start, discards
// waiting keys, waits for a key and ends the process.
[[noreturn]] void program_end();

// ---- numbers -----------------------------------------------------------------------------
// Leading blank when not negative; integers in decimal, other values with at most 16
// significant digits and no trailing zeros.
std::string number_text(double value);
// The leading decimal number of a text, else 0.
double number_value(std::string_view text);

// ---- errors ------------------------------------------------------------------------------
// 5 "Illegal function call", 9 "Subscript out of range", 52 "Bad file name or number",
// 53 "File not found", 55 "File already open", 62 "Input past end of file"; also 58 "File
// already exists" (renaming onto a file) and 61 "Disk full" (a write that failed).
// Shows the error dialog; returns when the user goes on, ends the process otherwise.
void runtime_error(int number);
std::string error_text(int number);

}  // namespace con
