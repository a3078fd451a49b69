// Turns the window's key presses into the key texts of the console's key buffer: one byte, or
// byte 0 followed by the PC scan code of a special key. Characters are code page 437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace con::window {

// Modifier bits, the same values as the window toolkit's (GLUT_ACTIVE_SHIFT/CTRL/ALT).
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;

// A character key as the toolkit reports it (ISO 8859-1 on X11). Empty: not a key the
// console knows (for example a Latin-1 sign with no code page 437 glyph).
std::string key_text_from_char(unsigned char ch, int modifiers);
// A special key (GLUT_KEY_* code). Empty for keys without a PC scan code, modifier keys alone
// among them.
std::string key_text_from_special(int key, int modifiers);
// The code page 437 byte for an ISO 8859-1 byte of 128 or more, or 0 when there is none.
// The capitals Á Í Ó Ú give 181 214 224 233 (their code page 850 bytes), as the programs
// expect.
uint8_t latin1_to_cp437(uint8_t ch);

// One key press as the X keyboard reports it (its key symbol after Shift, Caps Lock and AltGr,
// and the modifiers held), without dead keys: empty for a dead key, a modifier key alone and
// any key the console doesn't know.
std::string key_text_from_keysym(unsigned long keysym, int modifiers);

// The key presses of the X keyboard, dead keys included, into key texts. A dead key (acute,
// grave, circumflex, diaeresis, tilde) types nothing by itself; with the next key it gives the
// accented letter when code page 437 has it. Anything else -- a space, a consonant, a letter
// code page 437 lacks in that form, another dead key, a special key -- gives the accent's own
// character first and then what that key types alone (a space or the same dead key again gives
// just the accent). Code page 437 has no acute accent or diaeresis sign, so those two give the
// apostrophe and the double quote, the characters the US-international layout puts on the
// same key; byte 180 (a box-drawing piece there) never comes from a key.
class KeyComposer {
 public:
  // The key texts this press gives, in order: none (a dead key, a modifier key alone), one,
  // or two (the accent's own character, then the key it could not join).
  std::vector<std::string> press(unsigned long keysym, int modifiers);

 private:
  unsigned long dead_key_ = 0;  // the dead key waiting for its letter, 0 when none
};

}  // namespace con::window
