// Key names: the one vocabulary in which tulko and tulkolog speak of keys.
#pragma once

#include <string>
#include <string_view>

// The key name of one key text (one byte, byte 0 and a scan code, or a two-byte accented form):
// an accented letter's code page byte, a fixed name such as "Enter" or "AvPag", the character
// itself, or the empty text for a key without a name.
std::string KeyName(std::string_view key_text);
