/*
 * Turns key script text into ScriptItems, one line at a time. A line is blank or a comment,
 * "snap", an ahead: item, or a key item. Key items are read by parse_key_item as text:, byte:,
 * scan:, a key name, or a single character. Each key becomes one buffer string: a single byte, or
 * a NUL followed by a scan number. The first bad line stops parsing with a numbered error and no
 * items. ahead: is accepted only at the start or after a key line.
 */
#include "console/headless_script.h"

#include <charconv>
#include <utility>

#include "console/cp437.h"

namespace con {
namespace {

// The two-byte form shared by named non-character keys and scan: items.
std::string special(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

struct NamedKey {
  const char* name;
  std::string text;
};

const std::vector<NamedKey>& named_keys() {
  // Built once, on the first lookup, and then shared.
  static const std::vector<NamedKey> keys = [] {
    std::vector<NamedKey> k = {
        {"Enter", "\r"},           {"Esc", "\x1b"},           {"Retroceso", "\b"},
        {"Tab", "\t"},             {"CTRL+D", "\x04"},        {"ALT+T", special(20)},
        {"ALTM", special(50)},     {"Inicio", special(71)},   {"Fin", special(79)},
        {"Abajo", special(80)},    {"Arriba", special(72)},   {"Izquierda", special(75)},
        {"Derecha", special(77)},  {"AvPag", special(81)},    {"Insert", special(82)},
        {"RePag", special(73)},    {"Supr", special(83)},     {"Ctrl+Izda", special(115)},
        {"Ctrl+Dcha", special(116)}, {"Ctrl+Fin", special(117)},
        {"Ctrl+Inicio", special(119)}, {"CTRL+F11", special(137)},
        {"CTRL+F12", special(138)},
    };
    static const char* f[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    static const char* cf[] = {"CTRL+F1", "CTRL+F2", "CTRL+F3", "CTRL+F4", "CTRL+F5",
                               "CTRL+F6", "CTRL+F7", "CTRL+F8", "CTRL+F9", "CTRL+F10"};
    // F1–F10 take consecutive scan numbers starting at 59, and CTRL+F1–CTRL+F10 take consecutive
    // numbers starting at 94.
    for (int i = 0; i < 10; ++i) {
      k.push_back({f[i], special(59 + i)});
      k.push_back({cf[i], special(94 + i)});
    }
    return k;
  }();
  return keys;
}

std::optional<int> byte_number(std::string_view digits) {
  int value = -1;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be a number, so "", " 7", "+7" and "7a" fail. A minus sign parses but
  // fails the range check, as does "256"; "007" gives 7.
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 0 || value > 255) {
    return std::nullopt;
  }
  return value;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  // substr clamps to the string's length, so a string shorter than the prefix compares unequal.
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<std::string> key_text_for_name(std::string_view name) {
  for (const auto& k : named_keys()) {
    // An exact, case-sensitive match; "enter" is not a name and, having more than one character,
    // is later reported as unknown.
    if (name == k.name) return k.text;
  }
  return std::nullopt;
}

std::vector<std::string> parse_key_item(std::string_view item, std::string& error) {
  std::vector<std::string> keys;
  // The prefixed forms are tried before names and single characters.
  if (starts_with(item, "text:")) {
    auto bytes = utf8_to_cp437(item.substr(5));
    if (!bytes) {
      error = "text with a character that has no code page 437 byte";
    } else if (bytes->empty()) {
      error = "text: without characters";
    } else {
      // One key per screen byte: "text:hé" gives two keys.
      for (char c : *bytes) keys.emplace_back(1, c);
    }
    return keys;
  }
  if (starts_with(item, "byte:")) {
    if (auto n = byte_number(item.substr(5))) {
      // Any byte 0–255 is allowed, including the control bytes that single characters cannot name.
      keys.emplace_back(1, static_cast<char>(*n));
    } else {
      error = "byte: needs a number from 0 to 255";
    }
    return keys;
  }
  if (starts_with(item, "scan:")) {
    if (auto n = byte_number(item.substr(5))) {
      keys.push_back(special(*n));
    } else {
      error = "scan: needs a number from 0 to 255";
    }
    return keys;
  }
  if (auto text = key_text_for_name(item)) {
    keys.push_back(*text);
    return keys;
  }
  // A single character names itself.
  if (auto bytes = utf8_to_cp437(item); bytes && bytes->size() == 1) {
    keys.push_back(*bytes);
    return keys;
  }
  error = "unknown key item";
  return keys;
}

ParsedScript parse_script(std::string_view text) {
  ParsedScript script;
  int line_number = 0;
  bool ahead_allowed = true;  // at the start, after a key item or an ahead: item
  // The second condition runs the body once for empty text, which then yields no items and no
  // error.
  while (!text.empty() || line_number == 0) {
    ++line_number;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only a '#' in the first column starts a comment; an indented '#' is parsed as an item.
    if (line.find_first_not_of(" \t") == std::string_view::npos || line[0] == '#') {
      if (text.empty()) break;
      continue;
    }
    auto fail = [&](const std::string& why) {
      script.error = "line " + std::to_string(line_number) + " \"" + std::string(line) +
                     "\": " + why;
      // Clears the items so that a failed script never hands back a partial list.
      script.items.clear();
    };
    if (line == "snap") {
      script.items.push_back({ScriptItem::Kind::Snap, {}, line_number});
      // A snap breaks the chain of keys that ahead: items may follow.
      ahead_allowed = false;
    } else if (starts_with(line, "ahead:")) {
      if (!ahead_allowed) {
        fail("ahead: must open the script or follow a key");
        return script;
      }
      std::string error;
      auto keys = parse_key_item(line.substr(6), error);
      if (!error.empty()) {
        fail(error);
        return script;
      }
      // An ahead: text item gives one Ahead item per byte, all with the same line number.
      for (auto& k : keys) script.items.push_back({ScriptItem::Kind::Ahead, k, line_number});
    } else {
      std::string error;
      auto keys = parse_key_item(line, error);
      if (!error.empty()) {
        fail(error);
        return script;
      }
      for (auto& k : keys) script.items.push_back({ScriptItem::Kind::Key, k, line_number});
      // Allows ahead: lines after a key line, since the backend pushes them right after that key.
      ahead_allowed = true;
    }
    if (text.empty()) break;
  }
  return script;
}

}  // namespace con
