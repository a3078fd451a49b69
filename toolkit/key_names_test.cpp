#include "toolkit/key_names.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/headless_script.h"

namespace {

std::string Scan(int code) { return std::string(1, '\0') + static_cast<char>(code); }

struct NameCase {
  std::string key_text;
  std::string name;
};

void ExpectNames(const std::vector<NameCase>& cases) {
  for (const NameCase& c : cases) {
    std::string shown;
    for (unsigned char b : c.key_text) shown += std::to_string(b) + " ";
    EXPECT_EQ(KeyName(c.key_text), c.name) << "key text bytes: " << shown;
  }
}

TEST(KeyName, AccentedLettersInEveryForm) {
  ExpectNames({
      {"\xC3\xA1", "\xA0"}, {"`a", "\xA0"},
      {"\xC3\xA9", "\x82"}, {"`e", "\x82"},
      {"\xC3\xAD", "\xA1"}, {"`i", "\xA1"},
      {"\xC3\xB3", "\xA2"}, {"`o", "\xA2"},
      {"\xC3\xBA", "\xA3"}, {"`u", "\xA3"},
      {"\xC3\x89", "\x90"}, {"`E", "\x90"}, {"\xC9", "\x90"},
      // Capitals A, I, O, U acute use their code page 850 bytes.
      {"\xC3\x81", "\xB5"}, {"`A", "\xB5"},
      {"\xC3\x8D", "\xD6"}, {"`I", "\xD6"},
      {"\xC3\x93", "\xE0"}, {"`O", "\xE0"},
      {"\xC3\x9A", "\xE9"}, {"`U", "\xE9"},
      {"\xC3\xB1", "\xA4"}, {"\xF1", "\xA4"}, {"`n", "\xA4"},
      {"\xC3\x91", "\xA5"}, {"\xD1", "\xA5"}, {"`N", "\xA5"},
      {"\xC3\xBC", "\x81"}, {"^u", "\x81"},
      {"\xC3\x9C", "\x9A"}, {"^U", "\x9A"}, {"\xDC", "\x9A"},
  });
}

TEST(KeyName, OneByteKeys) {
  ExpectNames({
      {"\r", "Enter"}, {"\x1B", "Esc"}, {"\b", "Retroceso"}, {"\t", "Tab"}, {"\x04", "CTRL+D"},
      {"a", "a"}, {"Z", "Z"}, {" ", " "}, {"^", "^"},
      // Other control bytes and code page 437 letters pass through as themselves.
      {"\x01", "\x01"}, {"\x0A", "\x0A"}, {"\x1A", "\x1A"},
      {"\xA0", "\xA0"}, {"\x81", "\x81"},
  });
}

TEST(KeyName, SpecialKeysByScanCode) {
  ExpectNames({
      {Scan(20), "ALT+T"}, {Scan(50), "ALTM"},
      // Alt with a vowel types the accented vowel, the same as the letter key.
      {Scan(30), "\xA0"}, {Scan(18), "\x82"}, {Scan(23), "\xA1"}, {Scan(24), "\xA2"},
      {Scan(22), "\xA3"},
      {Scan(59), "F1"}, {Scan(60), "F2"}, {Scan(61), "F3"}, {Scan(62), "F4"}, {Scan(63), "F5"},
      {Scan(64), "F6"}, {Scan(65), "F7"}, {Scan(66), "F8"}, {Scan(67), "F9"}, {Scan(68), "F10"},
      {Scan(71), "Inicio"}, {Scan(79), "Fin"}, {Scan(80), "Abajo"}, {Scan(72), "Arriba"},
      {Scan(75), "Izquierda"}, {Scan(77), "Derecha"}, {Scan(81), "AvPag"},
      {Scan(82), "Insert"}, {Scan(73), "RePag"}, {Scan(83), "Supr"},
      {Scan(115), "Ctrl+Izda"}, {Scan(116), "Ctrl+Dcha"}, {Scan(117), "Ctrl+Fin"},
      {Scan(119), "Ctrl+Inicio"},
      {Scan(94), "CTRL+F1"}, {Scan(95), "CTRL+F2"}, {Scan(96), "CTRL+F3"},
      {Scan(97), "CTRL+F4"}, {Scan(98), "CTRL+F5"}, {Scan(99), "CTRL+F6"},
      {Scan(100), "CTRL+F7"}, {Scan(101), "CTRL+F8"}, {Scan(102), "CTRL+F9"},
      {Scan(103), "CTRL+F10"}, {Scan(137), "CTRL+F11"}, {Scan(138), "CTRL+F12"},
      // Keys without a name here: F11, F12, Alt+B, Ctrl+Page Up.
      {Scan(133), ""}, {Scan(134), ""}, {Scan(48), ""}, {Scan(132), ""}, {Scan(0), ""},
  });
}

TEST(KeyName, DeadKeyPairsNotInTheAccentTableAreNamedByTheirSecondByte) {
  ExpectNames({
      {"^H", "Arriba"},    // H is 72, the up arrow's scan code
      {"^\x1B", ""},       // caret then Esc has no name
      {"`x", ""},
      {"^P", "Abajo"},
      {std::string("^") + '\0', ""},
  });
}

TEST(KeyName, EmptyKeyTextHasNoName) { EXPECT_EQ(KeyName(""), ""); }

// Outside testers drive the programs with key scripts that name keys as the key reader does:
// every name the reader can give must be typable, and the key typed must read back as it.
TEST(KeyName, EveryNameCanBeTypedByTheHeadlessKeyScript) {
  std::vector<std::string> key_texts;
  for (int b = 0; b < 256; ++b) {
    key_texts.push_back(std::string(1, static_cast<char>(b)));
    key_texts.push_back(Scan(b));
  }
  std::set<std::string> fixed_names;
  for (const std::string& key_text : key_texts) {
    const std::string name = KeyName(key_text);
    if (name.empty()) continue;
    std::string item;
    if (name.size() > 1) {
      item = name;  // a fixed name such as "AvPag"
      fixed_names.insert(name);
    } else if (const auto b = static_cast<unsigned char>(name[0]); b < 32 || b == 127) {
      item = "byte:" + std::to_string(b);
    } else {
      item = "text:" + con::cp437_to_utf8(name);
    }
    std::string error;
    const std::vector<std::string> typed = con::parse_key_item(item, error);
    ASSERT_EQ(typed.size(), 1u) << item << ": " << error;
    EXPECT_EQ(KeyName(typed[0]), name) << item;
  }
  // Enter, Esc, Retroceso, Tab, CTRL+D, ALT+T, ALTM, F1-F10, CTRL+F1-CTRL+F12, and the ten
  // moving and editing keys with the four Ctrl ones.
  EXPECT_EQ(fixed_names.size(), 43u);
}

}  // namespace
