// Reading the leading decimal integer of a text, as the table and the key store read numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace slideshow {

// Leading white space skipped, an optional sign, then the digits up to the first other character.
// No digits gives 0; a value beyond the 32-bit range gives the nearest limit.
int32_t leading_int32(std::string_view text);

}  // namespace slideshow
