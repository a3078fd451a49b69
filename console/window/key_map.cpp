#include "console/window/key_map.h"

#include <GL/freeglut.h>

#include <cctype>

namespace con::window {
namespace {

std::string scan(int code) { return std::string(1, '\0') + char(code); }

// PC scan codes of Alt+letter, indexed by letter - 'a'.
constexpr uint8_t kAltLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Scan codes of a key alone, with Shift, with Ctrl and with Alt.
struct ScanSet {
  int plain, shift, ctrl, alt;
};

bool special_scan(int key, ScanSet& out) {
  if (key >= GLUT_KEY_F1 && key <= GLUT_KEY_F10) {
    int i = key - GLUT_KEY_F1;
    out = {59 + i, 84 + i, 94 + i, 104 + i};
    return true;
  }
  switch (key) {
    case GLUT_KEY_F11: out = {133, 135, 137, 139}; return true;
    case GLUT_KEY_F12: out = {134, 136, 138, 140}; return true;
    case GLUT_KEY_HOME: out = {71, 71, 119, 151}; return true;
    case GLUT_KEY_UP: out = {72, 72, 141, 152}; return true;
    case GLUT_KEY_PAGE_UP: out = {73, 73, 132, 153}; return true;
    case GLUT_KEY_LEFT: out = {75, 75, 115, 155}; return true;
    case GLUT_KEY_RIGHT: out = {77, 77, 116, 157}; return true;
    case GLUT_KEY_END: out = {79, 79, 117, 159}; return true;
    case GLUT_KEY_DOWN: out = {80, 80, 145, 154}; return true;
    case GLUT_KEY_PAGE_DOWN: out = {81, 81, 118, 161}; return true;
    case GLUT_KEY_INSERT: out = {82, 82, 146, 162}; return true;
    case GLUT_KEY_DELETE: out = {83, 83, 147, 163}; return true;
    default: return false;  // modifier keys alone, Num Lock, the keypad's centre key
  }
}

int pick(const ScanSet& s, int modifiers) {
  if (modifiers & kCtrl) return s.ctrl;
  if (modifiers & kAlt) return s.alt;
  if (modifiers & kShift) return s.shift;
  return s.plain;
}

}  // namespace

uint8_t latin1_to_cp437(uint8_t ch) {
  switch (ch) {
    case 0xA0: return 0xFF;  // no-break space
    case 0xA1: return 0xAD;  // ¡
    case 0xA2: return 0x9B;  // ¢
    case 0xA3: return 0x9C;  // £
    case 0xA5: return 0x9D;  // ¥
    case 0xAA: return 0xA6;  // ª
    case 0xAB: return 0xAE;  // «
    case 0xAC: return 0xAA;  // ¬
    case 0xB0: return 0xF8;  // °
    // ± (code page 437 byte 241) is left out: the key reader takes byte 241 for the ISO 8859-1
    // ñ, so the sign would be read as that letter.
    case 0xB2: return 0xFD;  // ²
    case 0xB5: return 0xE6;  // µ
    case 0xB7: return 0xFA;  // ·
    case 0xBA: return 0xA7;  // º
    case 0xBB: return 0xAF;  // »
    case 0xBC: return 0xAC;  // ¼
    case 0xBD: return 0xAB;  // ½
    case 0xBF: return 0xA8;  // ¿
    case 0xC1: return 181;   // Á
    case 0xC4: return 0x8E;  // Ä
    case 0xC5: return 0x8F;  // Å
    case 0xC6: return 0x92;  // Æ
    case 0xC7: return 0x80;  // Ç
    case 0xC9: return 0x90;  // É
    case 0xCD: return 214;   // Í
    case 0xD1: return 0xA5;  // Ñ
    case 0xD3: return 224;   // Ó
    case 0xD6: return 0x99;  // Ö
    case 0xDA: return 233;   // Ú
    case 0xDC: return 0x9A;  // Ü
    case 0xDF: return 0xE1;  // ß
    case 0xE0: return 0x85;  // à
    case 0xE1: return 0xA0;  // á
    case 0xE2: return 0x83;  // â
    case 0xE4: return 0x84;  // ä
    case 0xE5: return 0x86;  // å
    case 0xE6: return 0x91;  // æ
    case 0xE7: return 0x87;  // ç
    case 0xE8: return 0x8A;  // è
    case 0xE9: return 0x82;  // é
    case 0xEA: return 0x88;  // ê
    case 0xEB: return 0x89;  // ë
    case 0xEC: return 0x8D;  // ì
    case 0xED: return 0xA1;  // í
    case 0xEE: return 0x8C;  // î
    case 0xEF: return 0x8B;  // ï
    case 0xF1: return 0xA4;  // ñ
    case 0xF2: return 0x95;  // ò
    case 0xF3: return 0xA2;  // ó
    case 0xF4: return 0x93;  // ô
    case 0xF6: return 0x94;  // ö
    case 0xF7: return 0xF6;  // ÷
    case 0xF9: return 0x97;  // ù
    case 0xFA: return 0xA3;  // ú
    case 0xFB: return 0x96;  // û
    case 0xFC: return 0x81;  // ü
    case 0xFF: return 0x98;  // ÿ
    default: return 0;
  }
}

std::string key_text_from_char(unsigned char ch, int modifiers) {
  if (modifiers & kAlt) {
    // Alt+letter and Alt+digit are special keys on a PC keyboard.
    if (std::isalpha(ch) && ch < 128) return scan(kAltLetterScan[std::tolower(ch) - 'a']);
    if (ch >= '1' && ch <= '9') return scan(120 + (ch - '1'));
    if (ch == '0') return scan(129);
  }
  if (ch == 127) return scan((modifiers & kCtrl) ? 147 : 83);  // Delete
  if (ch == 9 && (modifiers & kShift)) return scan(15);        // Shift+Tab
  if (ch < 128) return std::string(1, char(ch));
  // The acute accent alone stays byte 180: the log viewer treats it as a dead key.
  if (ch == 0xB4) return std::string(1, char(ch));
  uint8_t cp = latin1_to_cp437(ch);
  if (cp == 0) return {};
  return std::string(1, char(cp));
}

std::string key_text_from_special(int key, int modifiers) {
  ScanSet s;
  if (!special_scan(key, s)) return {};
  return scan(pick(s, modifiers));
}

}  // namespace con::window
