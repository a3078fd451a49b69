// Turns the window's key events into the key texts of the console's key buffer: one byte, or
// byte 0 followed by the PC scan code of a special key. Characters are code page 437 bytes.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace con::window
