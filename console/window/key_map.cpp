#include "console/window/key_map.h"

#include <GL/freeglut.h>
#include <X11/keysym.h>

#include <cctype>
#include <cstring>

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

// The capital for Alt+capital vowel: the accented capital the key reader's Alt+vowel names
// in small form. 0 for other keys.
uint8_t acute_capital(unsigned char ch) {
  switch (ch) {
    case 'A': return 181;
    case 'E': return 144;
    case 'I': return 214;
    case 'O': return 224;
    case 'U': return 233;
    default: return 0;
  }
}

// The GLUT special key of an X key symbol, as FreeGLUT maps them, or -1.
int glut_special_key(unsigned long keysym) {
  if (keysym >= XK_F1 && keysym <= XK_F12) return GLUT_KEY_F1 + int(keysym - XK_F1);
  switch (keysym) {
    case XK_Left: case XK_KP_Left: return GLUT_KEY_LEFT;
    case XK_Right: case XK_KP_Right: return GLUT_KEY_RIGHT;
    case XK_Up: case XK_KP_Up: return GLUT_KEY_UP;
    case XK_Down: case XK_KP_Down: return GLUT_KEY_DOWN;
    case XK_Prior: case XK_KP_Prior: return GLUT_KEY_PAGE_UP;
    case XK_Next: case XK_KP_Next: return GLUT_KEY_PAGE_DOWN;
    case XK_Home: case XK_KP_Home: return GLUT_KEY_HOME;
    case XK_End: case XK_KP_End: return GLUT_KEY_END;
    case XK_Insert: case XK_KP_Insert: return GLUT_KEY_INSERT;
    case XK_KP_Delete: return GLUT_KEY_DELETE;
    default: return -1;
  }
}

// The ISO 8859-1 character of a key symbol, the one Xlib's XLookupString gives (Ctrl turns
// letters into control bytes), or -1.
int latin1_char(unsigned long keysym, int modifiers) {
  int c = -1;
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
    c = int(keysym);
  } else if (keysym >= 0x10000A0 && keysym <= 0x10000FF) {
    c = int(keysym - 0x1000000);  // a layout may give a Latin-1 letter by its Unicode symbol
  } else if ((keysym >= XK_BackSpace && keysym <= XK_Clear) || keysym == XK_Return ||
             keysym == XK_Escape || keysym == XK_Delete || keysym == XK_KP_Tab ||
             keysym == XK_KP_Enter || keysym == XK_KP_Equal ||
             (keysym >= XK_KP_Multiply && keysym <= XK_KP_9)) {
    c = int(keysym & 0x7F);
  } else if (keysym == XK_KP_Space) {
    c = ' ';
  } else if (keysym == XK_ISO_Left_Tab) {
    c = '\t';  // Shift+Tab
  }
  if (c >= 0 && (modifiers & kCtrl)) {
    if ((c >= '@' && c < 127) || c == ' ') c &= 0x1F;
    else if (c == '2') c = 0;
    else if (c >= '3' && c <= '7') c -= '3' - 27;
    else if (c == '8') c = 127;
    else if (c == '/') c = '_' & 0x1F;
  }
  return c;
}

bool is_modifier_key(unsigned long keysym) {
  return (keysym >= XK_Shift_L && keysym <= XK_Hyper_R) ||
         (keysym >= XK_ISO_Lock && keysym <= XK_ISO_Level5_Lock) || keysym == XK_Mode_switch ||
         keysym == XK_Num_Lock;
}

bool is_dead_key(unsigned long keysym) { return keysym >= 0xFE50 && keysym <= 0xFE9F; }

// A dead key the composer joins: its own character, and the ISO 8859-1 letter it makes of
// each base letter (code page 437 lacks some of them: those don't join).
struct DeadKey {
  unsigned long keysym;
  char own;
  const char* bases;
  const char* letters;
};

constexpr DeadKey kDeadKeys[] = {
    {XK_dead_acute, '\'', "aeiouAEIOU", "\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA"},
    {XK_dead_grave, '`', "aeiouAEIOU", "\xE0\xE8\xEC\xF2\xF9\xC0\xC8\xCC\xD2\xD9"},
    {XK_dead_circumflex, '^', "aeiouAEIOU", "\xE2\xEA\xEE\xF4\xFB\xC2\xCA\xCE\xD4\xDB"},
    {XK_dead_diaeresis, '"', "aeiouAEIOU", "\xE4\xEB\xEF\xF6\xFC\xC4\xCB\xCF\xD6\xDC"},
    {XK_dead_tilde, '~', "aonAON", "\xE3\xF5\xF1\xC3\xD5\xD1"},
};

const DeadKey* find_dead_key(unsigned long keysym) {
  for (const DeadKey& d : kDeadKeys) {
    if (d.keysym == keysym) return &d;
  }
  return nullptr;
}

// The code page 437 byte of the dead key's letter on this base, or 0 when they don't join.
uint8_t compose(const DeadKey& dead, unsigned long keysym) {
  if (keysym == 0 || keysym > 0x7F) return 0;
  const char* base = std::strchr(dead.bases, int(keysym));
  if (!base) return 0;
  return latin1_to_cp437(uint8_t(dead.letters[base - dead.bases]));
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
    // Alt+letter and Alt+digit are special keys on a PC keyboard. The key reader takes Alt+vowel
    // for the accented small letter; with Shift (or Caps Lock) it gives the capital.
    if (uint8_t capital = acute_capital(ch)) return std::string(1, char(capital));
    if (std::isalpha(ch) && ch < 128) return scan(kAltLetterScan[std::tolower(ch) - 'a']);
    if (ch >= '1' && ch <= '9') return scan(120 + (ch - '1'));
    if (ch == '0') return scan(129);
  }
  if (ch == 127) return scan((modifiers & kCtrl) ? 147 : 83);  // Delete
  if (ch == 9 && (modifiers & kShift)) return scan(15);        // Shift+Tab
  if (ch < 128) return std::string(1, char(ch));
  // Code page 437 has no acute accent or diaeresis sign (its bytes 180 and 168 are other
  // glyphs): they type the apostrophe and the double quote, as their dead keys do.
  if (ch == 0xB4) return "'";
  if (ch == 0xA8) return "\"";
  uint8_t cp = latin1_to_cp437(ch);
  if (cp == 0) return {};
  return std::string(1, char(cp));
}

std::string key_text_from_special(int key, int modifiers) {
  ScanSet s;
  if (!special_scan(key, s)) return {};
  return scan(pick(s, modifiers));
}

std::string key_text_from_keysym(unsigned long keysym, int modifiers) {
  if (int key = glut_special_key(keysym); key >= 0) return key_text_from_special(key, modifiers);
  int ch = latin1_char(keysym, modifiers);
  if (ch < 0) return {};
  return key_text_from_char(uint8_t(ch), modifiers);
}

std::vector<std::string> KeyComposer::press(unsigned long keysym, int modifiers) {
  if (keysym == 0 || is_modifier_key(keysym)) return {};  // Shift for a capital, say
  std::vector<std::string> texts;
  if (const DeadKey* waiting = find_dead_key(dead_key_)) {
    dead_key_ = 0;
    if (!(modifiers & (kCtrl | kAlt))) {
      if (uint8_t letter = compose(*waiting, keysym)) return {std::string(1, char(letter))};
    }
    texts.push_back(std::string(1, waiting->own));
    if (keysym == waiting->keysym || keysym == XK_space) return texts;
  }
  if (find_dead_key(keysym)) {
    dead_key_ = keysym;
  } else if (!is_dead_key(keysym)) {
    // Other dead keys (cedilla, ring, macron, ...) join nothing code page 437 holds here and
    // type nothing.
    if (std::string text = key_text_from_keysym(keysym, modifiers); !text.empty())
      texts.push_back(text);
  }
  return texts;
}

}  // namespace con::window
