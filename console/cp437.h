// Code page 437 and Unicode: the screen holds code page 437 bytes, while traces and key scripts
// are UTF-8. The capitals Á Í Ó Ú are the bytes 181, 214, 224 and 233 (their code page 850 codes),
// so those four bytes stand for the letters, not for the box pieces code page 437 has there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace con {

// The Unicode character a screen byte shows.
char32_t cp437_to_unicode(uint8_t byte);
// The UTF-8 text of a byte string as the screen shows it.
std::string cp437_to_utf8(std::string_view bytes);
// The screen byte for a Unicode character, if it has one.
std::optional<uint8_t> unicode_to_cp437(char32_t ch);
// UTF-8 to screen bytes; no value when the text is not valid UTF-8 or holds a character that
// has no screen byte.
std::optional<std::string> utf8_to_cp437(std::string_view utf8);

}  // namespace con
