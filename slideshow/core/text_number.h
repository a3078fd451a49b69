// Reading the leading decimal integer of a text, as the table and the key store read numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace slideshow {

// Skips leading white space, takes an optional sign and the digits up to the first other
// character. A text without digits reads as 0, and a value too large for 32 bits as the nearest
// limit, so a damaged number in a stored file never stops the reading.
int32_t leading_int32(std::string_view text);

}  // namespace slideshow
