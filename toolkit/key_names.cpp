#include "toolkit/key_names.h"

#include <array>
#include <cstdint>

namespace {

// Accented letters arrive in several forms (UTF-8 pairs, ISO 8859-1 bytes, a grave accent or a
// caret joined with a letter by the log viewer's dead keys); each row maps all of them to the
// one code page byte the programs compare against. Rows are tried in order.
struct AccentRow {
  std::array<std::string_view, 3> forms;  // unused forms are empty
  char result;
};

const std::array<AccentRow, 14> kAccentRows = {{
    {{"\xC3\xA1", "`a", ""}, '\xA0'},
    {{"\xC3\xA9", "`e", ""}, '\x82'},
    {{"\xC3\xAD", "`i", ""}, '\xA1'},
    {{"\xC3\xB3", "`o", ""}, '\xA2'},
    {{"\xC3\xBA", "`u", ""}, '\xA3'},
    {{"\xC3\x89", "`E", "\xC9"}, '\x90'},
    {{"\xC3\x81", "`A", ""}, '\xB5'},
    {{"\xC3\x8D", "`I", ""}, '\xD6'},
    {{"\xC3\x93", "`O", ""}, '\xE0'},
    {{"\xC3\x9A", "`U", ""}, '\xE9'},
    {{"\xC3\xB1", "\xF1", "`n"}, '\xA4'},
    {{"\xC3\x91", "\xD1", "`N"}, '\xA5'},
    {{"\xC3\xBC", "^u", ""}, '\x81'},
    {{"\xC3\x9C", "^U", "\xDC"}, '\x9A'},
}};

std::string OneByteName(uint8_t code) {
  switch (code) {
    case 13: return "Enter";
    case 27: return "Esc";
    case 8: return "Retroceso";
    case 9: return "Tab";
    case 4: return "CTRL+D";
    default: return std::string(1, static_cast<char>(code));
  }
}

// Named by PC scan code.
std::string SpecialKeyName(uint8_t code) {
  if (code >= 59 && code <= 68) return "F" + std::to_string(code - 58);
  if (code >= 94 && code <= 103) return "CTRL+F" + std::to_string(code - 93);
  switch (code) {
    case 20: return "ALT+T";
    case 30: return "\xA0";  // Alt+A types the accented letter
    case 18: return "\x82";
    case 23: return "\xA1";
    case 24: return "\xA2";
    case 22: return "\xA3";
    case 50: return "ALTM";
    case 71: return "Inicio";
    case 79: return "Fin";
    case 80: return "Abajo";
    case 72: return "Arriba";
    case 75: return "Izquierda";
    case 77: return "Derecha";
    case 81: return "AvPag";
    case 82: return "Insert";
    case 73: return "RePag";
    case 83: return "Supr";
    case 115: return "Ctrl+Izda";
    case 116: return "Ctrl+Dcha";
    case 117: return "Ctrl+Fin";
    case 119: return "Ctrl+Inicio";
    case 137: return "CTRL+F11";
    case 138: return "CTRL+F12";
    default: return "";
  }
}

}  // namespace

std::string KeyName(std::string_view key_text) {
  for (const AccentRow& row : kAccentRows) {
    for (std::string_view form : row.forms) {
      if (!form.empty() && form == key_text) return std::string(1, row.result);
    }
  }
  if (key_text.empty()) return "";
  if (key_text.size() == 1) return OneByteName(static_cast<uint8_t>(key_text[0]));
  return SpecialKeyName(static_cast<uint8_t>(key_text.back()));
}
