// The console runtime's side facing its backends: the screen as the backend draws it and the key
// buffer that the backend fills. All functions here are thread-safe (the window backend calls
// them from its own thread while the program runs on another).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/backend.h"

namespace con {

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;  // 0-15
  bool blink = false;
  uint8_t bg = 0;  // 0-7
};

struct ScreenSnapshot {
  std::array<Cell, 25 * 80> cells;  // row-major, row 1 column 1 first
  int cursor_row = 1;               // 1-25, where the next character goes
  int cursor_column = 1;            // 1-80
  bool cursor_visible = false;
  int first_scan_line = 0;          // cursor shape, scan lines 0-31 (a cell is 16 lines high)
  int last_scan_line = 0;
};

namespace detail {

// Makes `backend` the active backend (not owned); the runtime starts with a blank screen, grey on
// black, cursor hidden, no files open and an empty key buffer.
void install_backend(Backend* backend);
ScreenSnapshot snapshot();
// Appends one key text (one byte, or byte 0 and a scan code) to the buffer; a key beyond the 15
// waiting keys is dropped. Wakes a program waiting for a key.
void push_key(const std::string& key_text);
bool key_waiting();

}  // namespace detail
}  // namespace con
