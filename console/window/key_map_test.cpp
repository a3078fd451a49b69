#include "console/window/key_map.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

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
      {0xB4, 0, byte(180)},  // the acute accent alone: a dead key for the log viewer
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

TEST(KeyMap, NoLatin1ByteArrivesUnconvertedExceptTheAcuteAccent) {
  // Every byte from 128 up is either converted or dropped, so a Latin-1 letter can never be
  // taken for the code page 437 character that happens to share its code.
  for (int ch = 128; ch < 256; ++ch) {
    std::string text = key_text_from_char(uint8_t(ch), 0);
    if (ch == 0xB4) continue;
    if (!text.empty()) {
      ASSERT_EQ(text.size(), 1u);
      EXPECT_EQ(uint8_t(text[0]), latin1_to_cp437(uint8_t(ch))) << ch;
    }
  }
}

}  // namespace
}  // namespace con::window
