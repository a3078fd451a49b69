// Numbers as the text programs show and read them.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "console/runtime.h"

namespace con {

std::string number_text(double value) {
  if (value == 0) value = 0;  // no "-0"
  char buf[64];
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e16) {
    std::snprintf(buf, sizeof buf, "%.0f", value);
  } else {
    // %g drops trailing zeros and keeps at most 16 significant digits.
    std::snprintf(buf, sizeof buf, "%.16g", value);
  }
  std::string text = buf;
  if (!std::signbit(value)) text.insert(0, 1, ' ');
  return text;
}

double number_value(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  size_t digits = 0;
  auto take_digits = [&] {
    size_t n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      number += text[i++];
      ++n;
    }
    return n;
  };
  digits += take_digits();
  if (i < text.size() && text[i] == '.') {
    number += '.';
    ++i;
    digits += take_digits();
  }
  if (digits == 0) return 0;
  // An exponent counts only when digits follow it ("1E" is 1).
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    size_t start = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') exponent += text[j++];
    if (j > start) number += exponent;
  }
  double value = 0;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large: the infinity of its sign; too small: zero.
    bool negative = number[0] == '-';
    bool tiny = number.find("e-") != std::string::npos;
    return tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
  }
  return value;
}

}  // namespace con
