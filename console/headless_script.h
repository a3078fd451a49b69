// The headless backend's key script: one item a line, read and checked whole before the program
// starts.
//
//   NAME        a key by the name the key reader gives it: Enter, Esc, Retroceso, Tab, CTRL+D,
//               ALT+T, ALTM, F1-F10, CTRL+F1-CTRL+F12, Inicio, Fin, Arriba, Abajo, Izquierda,
//               Derecha, RePag, AvPag, Insert, Supr, Ctrl+Izda, Ctrl+Dcha, Ctrl+Inicio,
//               Ctrl+Fin; or a line of exactly one character, which types that character
//   text:CHARS  one key per character (UTF-8 turned into code page 437; Á Í Ó Ú are 181 214
//               224 233); "text:" followed by a blank types a blank
//   byte:N      the one byte N (0-255)
//   scan:N      byte 0 and scan code N (0-255)
//   ahead:ITEM  a key typed ahead (any of the key items above); it must open the script or
//               follow a key item or another ahead: item
//   snap        a snapshot of the screen into the trace
// Empty lines, lines of blanks and lines starting with "#" are ignored; a CR before the line's
// end is dropped (scripts written on Windows).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace con {

struct ScriptItem {
  enum class Kind { Key, Ahead, Snap };
  Kind kind = Kind::Key;
  std::string key;  // the key text (Key and Ahead)
  int line = 0;     // 1-based line in the script
};

struct ParsedScript {
  std::vector<ScriptItem> items;
  std::string error;  // empty when the script is valid
};

// The key text for a key name ("Enter" -> "\r", "F1" -> "\0;"), if the name is known.
std::optional<std::string> key_text_for_name(std::string_view name);
// The key texts of one key item; empty with `error` set when the item is not valid.
std::vector<std::string> parse_key_item(std::string_view item, std::string& error);
ParsedScript parse_script(std::string_view text);

}  // namespace con
