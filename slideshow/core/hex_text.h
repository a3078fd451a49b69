// Bytes as lowercase hexadecimal text and back: the payload of the table's byte cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace slideshow {

// Writes 2 * count lowercase hex digits to out, first byte first.
void hex_encode(const uint8_t* bytes, size_t count, char* out);

// The value of one pair of characters read as a base-16 number: two hex digits give their value;
// a first digit followed by anything else gives that digit's value; a pair that does not begin
// with a hex digit gives 0.
uint8_t hex_pair_value(char first, char second);

// Decodes text two characters at a time into out (text.size() / 2 rounded up bytes, the last one
// from a single digit when the count is odd).
void hex_decode(std::string_view text, uint8_t* out);

}  // namespace slideshow
