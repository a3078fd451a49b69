#include "console/window/key_map.h"

#include <GL/freeglut.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <vector>

namespace con::window {
namespace {

std::string scan(int code) { return std::string(1, '\0') + char(code); }
std::string byte(int b) { return std::string(1, char(b)); }

struct SpecialCase {
  int key, modifiers;
  int scan_code;
};

TEST(KeyMap, SpecialKeysGiveByteZeroAndThePcScanCode) {
  const SpecialCase cases[] = {
      {GLUT_KEY_F1, 0, 59},          {GLUT_KEY_F10, 0, 68},        {GLUT_KEY_F11, 0, 133},
      {GLUT_KEY_F12, 0, 134},        {GLUT_KEY_F1, kCtrl, 94},     {GLUT_KEY_F10, kCtrl, 103},
      {GLUT_KEY_F11, kCtrl, 137},    {GLUT_KEY_F12, kCtrl, 138},   {GLUT_KEY_F3, kShift, 86},
      {GLUT_KEY_F4, kAlt, 107},      {GLUT_KEY_HOME, 0, 71},       {GLUT_KEY_END, 0, 79},
      {GLUT_KEY_UP, 0, 72},          {GLUT_KEY_DOWN, 0, 80},       {GLUT_KEY_LEFT, 0, 75},
      {GLUT_KEY_RIGHT, 0, 77},       {GLUT_KEY_PAGE_UP, 0, 73},    {GLUT_KEY_PAGE_DOWN, 0, 81},
      {GLUT_KEY_INSERT, 0, 82},      {GLUT_KEY_DELETE, 0, 83},     {GLUT_KEY_LEFT, kCtrl, 115},
      {GLUT_KEY_RIGHT, kCtrl, 116},  {GLUT_KEY_END, kCtrl, 117},   {GLUT_KEY_HOME, kCtrl, 119},
      {GLUT_KEY_DOWN, kShift, 80},   {GLUT_KEY_LEFT, kCtrl | kShift, 115},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(key_text_from_special(c.key, c.modifiers), scan(c.scan_code))
        << "GLUT key " << c.key << " modifiers " << c.modifiers;
  }
}

TEST(KeyMap, ModifierKeysAloneAreNoKey) {
  for (int key : {GLUT_KEY_SHIFT_L, GLUT_KEY_SHIFT_R, GLUT_KEY_CTRL_L, GLUT_KEY_CTRL_R,
                  GLUT_KEY_ALT_L, GLUT_KEY_ALT_R, GLUT_KEY_SUPER_L, GLUT_KEY_NUM_LOCK,
                  GLUT_KEY_BEGIN}) {
    EXPECT_EQ(key_text_from_special(key, 0), "") << key;
  }
}

struct CharCase {
  unsigned char ch;
  int modifiers;
  std::string expected;
};

TEST(KeyMap, CharacterKeys) {
  const CharCase cases[] = {
      {'a', 0, "a"},
      {'Z', kShift, "Z"},
      {13, 0, byte(13)},   // Enter
      {27, 0, byte(27)},   // Esc
      {8, 0, byte(8)},     // Backspace
      {9, 0, byte(9)},     // Tab
      {4, kCtrl, byte(4)}, // Ctrl+D arrives as its control byte
      {9, kShift, scan(15)},
      {127, 0, scan(83)},  // Delete comes as a character on X11
      {127, kCtrl, scan(147)},
      // Alt+letter: the scan codes the key reader names (Alt+T, Alt+M, Alt+vowels).
      {'t', kAlt, scan(20)},
      {'T', kAlt | kShift, scan(20)},
      {'m', kAlt, scan(50)},
      {'a', kAlt, scan(30)},
      {'e', kAlt, scan(18)},
      {'i', kAlt, scan(23)},
      {'o', kAlt, scan(24)},
      {'u', kAlt, scan(22)},
      {'q', kAlt, scan(16)},
      {'z', kAlt, scan(44)},
      {'1', kAlt, scan(120)},
      {'0', kAlt, scan(129)},
      // X11 reports accented letters as ISO 8859-1 bytes; the buffer gets code page 437 bytes.
      {0xE1, 0, byte(160)},  // á, not ß (0xE1 in code page 437)
      {0xE9, 0, byte(130)},
      {0xED, 0, byte(161)},
      {0xF3, 0, byte(162)},
      {0xFA, 0, byte(163)},
      {0xF1, 0, byte(164)},
      {0xD1, kShift, byte(165)},
      {0xFC, 0, byte(129)},
      {0xDC, kShift, byte(154)},
      {0xC9, kShift, byte(144)},
      {0xC1, kShift, byte(181)},
      {0xCD, kShift, byte(214)},
      {0xD3, kShift, byte(224)},
      {0xDA, kShift, byte(233)},
      {0xBF, 0, byte(168)},  // ¿
      {0xA1, 0, byte(173)},  // ¡
      {0xBA, 0, byte(167)},  // º
      {0xE7, 0, byte(135)},  // ç
      // Code page 437 has neither sign: byte 180 would show as a box-drawing piece.
      {0xB4, 0, "'"},        // ´ alone (a layout without dead keys)
      {0xA8, kShift, "\""},  // ¨ alone
      {0xA4, 0, ""},         // ¤ has no code page 437 glyph
      {0xB1, 0, ""},         // ± would be byte 241, which the key reader reads as ñ
      {0xC3, kShift, ""},    // Ã neither
  };
  for (const auto& c : cases) {
    EXPECT_EQ(key_text_from_char(c.ch, c.modifiers), c.expected)
        << "char " << int(c.ch) << " modifiers " << c.modifiers;
  }
}

TEST(KeyMap, NoKeyArrivesAsAByteTheKeyReaderTakesForAnotherLetter) {
  // The key reader reads the single bytes C9, D1, DC and F1 as the ISO 8859-1 letters É, Ñ, Ü
  // and ñ. Those letters arrive in their code page 437 form, so no key may arrive as one of
  // these bytes: it would be read as a letter it is not.
  for (int ch = 1; ch < 256; ++ch) {
    for (int modifiers : {0, kShift}) {
      const std::string text = key_text_from_char(uint8_t(ch), modifiers);
      if (text.size() != 1) continue;
      const auto b = uint8_t(text[0]);
      EXPECT_TRUE(b != 0xC9 && b != 0xD1 && b != 0xDC && b != 0xF1) << "char " << ch;
    }
  }
}

TEST(KeyMap, NoLatin1ByteArrivesUnconverted) {
  // Every byte from 128 up is either converted or dropped, so a Latin-1 letter can never be
  // taken for the code page 437 character that happens to share its code.
  for (int ch = 128; ch < 256; ++ch) {
    std::string text = key_text_from_char(uint8_t(ch), 0);
    if (ch == 0xB4 || ch == 0xA8) continue;  // the accent signs, above
    if (!text.empty()) {
      ASSERT_EQ(text.size(), 1u);
      EXPECT_EQ(uint8_t(text[0]), latin1_to_cp437(uint8_t(ch))) << ch;
    }
  }
}

// ---- key presses as X key symbols, dead keys included ----

struct Press {
  unsigned long keysym;
  int modifiers = 0;
};

// Shift pressed on its own before the key it changes, as the X keyboard reports it.
constexpr Press kShiftDown{XK_Shift_L, 0};

std::vector<std::string> typed(const std::vector<Press>& presses) {
  KeyComposer composer;
  std::vector<std::string> texts;
  for (const Press& p : presses) {
    for (std::string& t : composer.press(p.keysym, p.modifiers)) texts.push_back(t);
  }
  return texts;
}

struct TypingCase {
  const char* what;
  std::vector<Press> presses;
  std::vector<std::string> texts;
};

void expect_typed(const std::vector<TypingCase>& cases) {
  for (const TypingCase& c : cases) EXPECT_EQ(typed(c.presses), c.texts) << c.what;
}

TEST(KeyComposer, SpanishLayout) {
  // setxkbmap es: the key right of ñ is dead_acute (Shift: dead_diaeresis), the key right of
  // P dead_grave (Shift: dead_circumflex), AltGr+ñ dead_tilde.
  const Press acute{XK_dead_acute}, grave{XK_dead_grave}, tilde{XK_dead_tilde};
  const Press diaeresis{XK_dead_diaeresis, kShift}, circumflex{XK_dead_circumflex, kShift};
  expect_typed({
      {"´ a", {acute, {XK_a}}, {byte(160)}},
      {"´ e", {acute, {XK_e}}, {byte(130)}},
      {"´ i", {acute, {XK_i}}, {byte(161)}},
      {"´ o", {acute, {XK_o}}, {byte(162)}},
      {"´ u", {acute, {XK_u}}, {byte(163)}},
      {"´ Shift+A", {acute, kShiftDown, {XK_A, kShift}}, {byte(181)}},
      {"´ Shift+E", {acute, kShiftDown, {XK_E, kShift}}, {byte(144)}},
      {"´ Shift+I", {acute, kShiftDown, {XK_I, kShift}}, {byte(214)}},
      {"´ Shift+O", {acute, kShiftDown, {XK_O, kShift}}, {byte(224)}},
      {"´ Shift+U", {acute, kShiftDown, {XK_U, kShift}}, {byte(233)}},
      {"Shift+¨ u", {kShiftDown, diaeresis, {XK_u}}, {byte(129)}},
      {"Shift+¨ Shift+U", {kShiftDown, diaeresis, {XK_U, kShift}}, {byte(154)}},
      {"Shift+¨ a", {kShiftDown, diaeresis, {XK_a}}, {byte(132)}},
      {"Shift+¨ Shift+O", {kShiftDown, diaeresis, {XK_O, kShift}}, {byte(153)}},
      {"` a", {grave, {XK_a}}, {byte(133)}},
      {"` o", {grave, {XK_o}}, {byte(149)}},
      {"Shift+^ e", {kShiftDown, circumflex, {XK_e}}, {byte(136)}},
      {"Shift+^ u", {kShiftDown, circumflex, {XK_u}}, {byte(150)}},
      {"AltGr+~ n", {tilde, {XK_n}}, {byte(164)}},
      {"AltGr+~ Shift+N", {tilde, kShiftDown, {XK_N, kShift}}, {byte(165)}},
      {"ñ key", {{XK_ntilde}}, {byte(164)}},
      {"Shift+ñ key", {{XK_Ntilde, kShift}}, {byte(165)}},
      {"ç key", {{XK_ccedilla}}, {byte(135)}},
      // A key the accent cannot join: the accent's own character, then the key.
      {"´ space", {acute, {XK_space}}, {"'"}},
      {"´ ´", {acute, acute}, {"'"}},
      {"´ s", {acute, {XK_s}}, {"'", "s"}},
      {"´ 1", {acute, {XK_1}}, {"'", "1"}},
      {"Shift+¨ space", {kShiftDown, diaeresis, {XK_space}}, {"\""}},
      {"Shift+¨ Shift+E (no Ë in code page 437)", {kShiftDown, diaeresis, {XK_E, kShift}},
       {"\"", "E"}},
      {"` Shift+A (no À)", {grave, kShiftDown, {XK_A, kShift}}, {"`", "A"}},
      {"` space", {grave, {XK_space}}, {"`"}},
      {"Shift+^ Shift+E (no Ê)", {circumflex, {XK_E, kShift}}, {"^", "E"}},
      {"Shift+^ Shift+^", {circumflex, circumflex}, {"^"}},
      {"Shift+^ h", {circumflex, {XK_h}}, {"^", "h"}},
      {"Shift+^ Shift+H", {circumflex, {XK_H, kShift}}, {"^", "H"}},
      {"Shift+^ Esc", {circumflex, {XK_Escape}}, {"^", byte(27)}},
      {"Shift+^ Up", {circumflex, {XK_Up}}, {"^", scan(72)}},
      {"Shift+^ Backspace", {circumflex, {XK_BackSpace}}, {"^", byte(8)}},
      {"AltGr+~ a (no ã)", {tilde, {XK_a}}, {"~", "a"}},
      // A second dead key gives the first one's accent and waits for its own letter.
      {"´ ` a", {acute, grave, {XK_a}}, {"'", byte(133)}},
      {"` ´ e", {grave, acute, {XK_e}}, {"`", byte(130)}},
      // Alt+vowel names the accented letter; with Ctrl or Alt held a key doesn't join.
      {"´ Alt+a", {acute, {XK_a, kAlt}}, {"'", scan(30)}},
      {"´ Ctrl+a", {acute, {XK_a, kCtrl}}, {"'", byte(1)}},
      // Dead keys without a letter in code page 437 type nothing.
      {"AltGr+dead cedilla c", {{XK_dead_cedilla}, {XK_c}}, {"c"}},
      {"´ AltGr+dead cedilla", {acute, {XK_dead_cedilla}}, {"'"}},
  });
}

TEST(KeyComposer, UsInternationalLayout) {
  // setxkbmap us intl: the apostrophe key is dead_acute (Shift: dead_diaeresis), the grave
  // key dead_grave (Shift: dead_tilde), Shift+6 dead_circumflex, AltGr+letter the letter.
  const Press acute{XK_dead_acute}, grave{XK_dead_grave};
  const Press diaeresis{XK_dead_diaeresis, kShift}, tilde{XK_dead_tilde, kShift};
  const Press circumflex{XK_dead_circumflex, kShift};
  const Press shift_i{XK_I, kShift}, shift_h{XK_H, kShift};
  expect_typed({
      {"It's", {kShiftDown, shift_i, {XK_t}, acute, {XK_s}}, {"I", "t", "'", "s"}},
      {"\"Hi\"", {diaeresis, shift_h, {XK_i}, diaeresis, {XK_space}}, {"\"", "H", "i", "\""}},
      {"' e", {acute, {XK_e}}, {byte(130)}},
      {"' Shift+U", {acute, {XK_U, kShift}}, {byte(233)}},
      {"\" u", {diaeresis, {XK_u}}, {byte(129)}},
      {"` e", {grave, {XK_e}}, {byte(138)}},
      {"~ n", {tilde, {XK_n}}, {byte(164)}},
      {"~ Shift+N", {tilde, {XK_N, kShift}}, {byte(165)}},
      {"~ space", {tilde, {XK_space}}, {"~"}},
      {"^ o", {circumflex, {XK_o}}, {byte(147)}},
      {"^ 2", {circumflex, {XK_2}}, {"^", "2"}},
      {"AltGr+a", {{XK_aacute}}, {byte(160)}},
      {"AltGr+Shift+A", {{XK_Aacute, kShift}}, {byte(181)}},
      {"AltGr+n", {{XK_ntilde}}, {byte(164)}},
      {"AltGr+y", {{XK_udiaeresis}}, {byte(129)}},
  });
}

TEST(KeyComposer, ShiftAltVowelGivesTheCapital) {
  expect_typed({
      {"Alt+a", {{XK_a, kAlt}}, {scan(30)}},
      {"Shift+Alt+A", {{XK_A, kShift | kAlt}}, {byte(181)}},
      {"Shift+Alt+E", {{XK_E, kShift | kAlt}}, {byte(144)}},
      {"Shift+Alt+I", {{XK_I, kShift | kAlt}}, {byte(214)}},
      {"Shift+Alt+O", {{XK_O, kShift | kAlt}}, {byte(224)}},
      {"Shift+Alt+U", {{XK_U, kShift | kAlt}}, {byte(233)}},
      {"Caps Lock, Alt+A", {{XK_A, kAlt}}, {byte(181)}},
      {"Shift+Alt+T stays Alt+T", {{XK_T, kShift | kAlt}}, {scan(20)}},
      {"Shift+Alt+M stays Alt+M", {{XK_M, kShift | kAlt}}, {scan(50)}},
  });
}

TEST(KeyComposer, KeysWithoutDeadKeysTypeAsBefore) {
  expect_typed({
      {"F1", {{XK_F1}}, {scan(59)}},
      {"Ctrl+F12", {{XK_F12, kCtrl}}, {scan(138)}},
      {"Ctrl+Left", {{XK_Left, kCtrl}}, {scan(115)}},
      {"keypad Up (Num Lock off)", {{XK_KP_Up}}, {scan(72)}},
      {"keypad 8 (Num Lock on)", {{XK_KP_8}}, {"8"}},
      {"Delete", {{XK_Delete}}, {scan(83)}},
      {"keypad Delete", {{XK_KP_Delete}}, {scan(83)}},
      {"Enter", {{XK_Return}}, {byte(13)}},
      {"keypad Enter", {{XK_KP_Enter}}, {byte(13)}},
      {"Esc", {{XK_Escape}}, {byte(27)}},
      {"Backspace", {{XK_BackSpace}}, {byte(8)}},
      {"Tab", {{XK_Tab}}, {byte(9)}},
      {"Shift+Tab", {kShiftDown, {XK_ISO_Left_Tab, kShift}}, {scan(15)}},
      {"Ctrl+D", {{XK_d, kCtrl}}, {byte(4)}},
      {"Ctrl+[", {{XK_bracketleft, kCtrl}}, {byte(27)}},
      {"Alt+T", {{XK_t, kAlt}}, {scan(20)}},
      {"Alt+1", {{XK_1, kAlt}}, {scan(120)}},
      {"á as a Unicode key symbol", {{0x10000E1}}, {byte(160)}},
      {"modifier keys alone", {kShiftDown, {XK_Control_L}, {XK_Alt_L}, {XK_ISO_Level3_Shift}},
       {}},
      {"a sign code page 437 lacks (€)", {{XK_EuroSign}}, {}},
      {"the Compose key", {{XK_Multi_key}}, {}},
  });
}

TEST(KeyComposer, NoDeadKeyPairGivesAByteReadAsAnotherCharacter) {
  // Byte 180 is ┤ and byte 168 is ¿ in code page 437: neither may come from an accent,
  // whatever key follows it. Nor may a joined letter arrive as one of the ISO 8859-1 bytes
  // the key reader takes for É, Ñ, Ü and ñ.
  for (unsigned long dead : {XK_dead_acute, XK_dead_diaeresis, XK_dead_grave,
                             XK_dead_circumflex, XK_dead_tilde}) {
    for (unsigned long key = 0x20; key <= 0xFF; ++key) {
      if ((key > 0x7E && key < 0xA0) || key == 0xBF) continue;  // ¿ is byte 168 itself
      for (const std::string& text : typed({{dead}, {key}})) {
        for (int wrong : {180, 168, 0xC9, 0xD1, 0xDC, 0xF1})
          EXPECT_NE(text, byte(wrong)) << "dead key " << dead << ", key " << key;
      }
    }
  }
}

}  // namespace
}  // namespace con::window
