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

// Blanks every cell in the current colours and puts the cursor at row 1, column 1.
void screen_clear();
// Foreground 0-31 (16-31: colour - 16, blinking); background above 7 counts modulo 8.
void screen_color(std::optional<int> foreground, std::optional<int> background = std::nullopt);
// Row 1-25 / column 1-80 (else error 5); cursor visible; first and last scan line (0-31).
void screen_locate(std::optional<int> row, std::optional<int> column = std::nullopt,
                   std::optional<bool> cursor_on = std::nullopt,
                   std::optional<int> first_scan_line = std::nullopt,
                   std::optional<int> last_scan_line = std::nullopt);
// Prints text at the cursor, then a line end unless line_end is false. A text that does not fit
// in the rest of the row is moved whole to the next row, except from column 1, where moving
// would gain nothing. A text that fills column 80 keeps its line end pending, so the screen
// scrolls only when more is printed. The control bytes are acted on, not drawn: 7 rings the bell,
// 9 moves to the next tab stop, 11 homes the cursor, 12 clears the screen, 28-31 move the cursor.
void screen_print(std::string_view text, bool line_end = true);
// Where the next character will go: while a line end is pending that is column 1 of the next
// row (row 25 again when the screen will scroll).
int cursor_row();
int cursor_column();

// ---- keyboard ----------------------------------------------------------------------------
// At once: empty text, one byte, or byte 0 followed by the PC scan code.
std::string key_poll();
// Waits for a key and returns its first byte only.
std::string key_wait();
// A prompt appears: keys held down now answer nothing by repeating; each must be released and
// pressed again. Call before the prompt's type-ahead flush, so a repeat that came in between
// goes with the flush.
void key_ignore_held();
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
// The next line without its end (CR, LF, CR LF or LF CR; a byte 26 is dropped where it stands,
// see text_line_reader.h). Past the end: error 62 and an empty text.
std::string file_line_input(int number);
enum class PrintEnd { LineEnd, None, Zone, Blank };
// Writes text then CR LF, nothing, blanks up to the next 14-column zone, or one blank.
void file_print(int number, std::string_view text, PrintEnd end = PrintEnd::LineEnd);
int file_free_number();
// "*" and "?" are wildcards in the last path element; no match raises error 53.
void file_kill(const std::string& pattern);
// A file name of the programs ("\" separators) in its Linux form ("/").
std::string native_path(std::string_view name);

// ---- outside programs, clock, end ---------------------------------------------------------
// Starts a program from an argument list (no shell) and waits for it to end. command_text is
// the command line as the program would have given a shell: the headless backend records it
// and runs nothing. Returns the program's exit status (0: it succeeded; 127: it could not be
// started).
int shell_wait(const std::string& command_text, const std::vector<std::string>& argv);
// "MM-DD-YYYY" and "HH:MM:SS" of the runtime's clock.
std::string date_text();
std::string time_text();
// Ends the program the way its users know: every file is closed, row 25 is blanked and shows
// "Press any key to continue", keys typed ahead are thrown away, and the process ends at the
// next key.
[[noreturn]] void program_end();

// ---- numbers -----------------------------------------------------------------------------
// Leading blank when not negative; integers in decimal, other values with at most 16
// significant digits and no trailing zeros.
std::string number_text(double value);
// The leading decimal number of a text, else 0.
double number_value(std::string_view text);

// ---- errors ------------------------------------------------------------------------------
// Reports a failed operation in the error dialog, which names the error by its number and text
// (5 "Illegal function call", 9 "Subscript out of range", 52 "Bad file name or number",
// 53 "File not found", 55 "File already open", 58 "File already exists", 61 "Disk full",
// 62 "Input past end of file"). Returns when the user chooses to go on; ends the process when
// the user chooses to stop.
void runtime_error(int number);
std::string error_text(int number);

}  // namespace con
