/*
 * Reads the integer a text starts with, after optional whitespace and one sign, clamping it to the
 * 32-bit range.
 */
#include "slideshow/core/text_number.h"

#include <limits>

namespace slideshow {

namespace {
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

// With no digits, as in "" or "-x", the result is 0.
int32_t leading_int32(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate the magnitude, stopping growth once it is past every 32-bit value.
  constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Once past kCap the magnitude stops growing, so it stays below kCap*10+10 and the int64
    // cannot overflow, while every such value still clamps the same.
    if (magnitude <= kCap) magnitude = magnitude * 10 + (text[i] - '0');
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  // "-2147483648" gives magnitude kCap, which negates to exactly the minimum and is kept.
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace slideshow
