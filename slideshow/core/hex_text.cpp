#include "slideshow/core/hex_text.h"

#include <array>

namespace slideshow {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

// Two output characters per byte value, built once.
constexpr std::array<char, 512> make_pairs() {
  std::array<char, 512> pairs{};
  for (int v = 0; v < 256; ++v) {
    pairs[2 * v] = kDigits[v >> 4];
    pairs[2 * v + 1] = kDigits[v & 15];
  }
  return pairs;
}
constexpr std::array<char, 512> kPairs = make_pairs();

// Value of a hex digit, or -1.
constexpr std::array<int8_t, 256> make_values() {
  std::array<int8_t, 256> values{};
  for (int c = 0; c < 256; ++c) values[c] = -1;
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) values[c] = static_cast<int8_t>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) values[c] = static_cast<int8_t>(c - 'A' + 10);
  return values;
}
constexpr std::array<int8_t, 256> kValues = make_values();

int digit(char c) { return kValues[static_cast<unsigned char>(c)]; }

}  // namespace

void hex_encode(const uint8_t* bytes, size_t count, char* out) {
  for (size_t i = 0; i < count; ++i) {
    const char* pair = &kPairs[2 * bytes[i]];
    out[2 * i] = pair[0];
    out[2 * i + 1] = pair[1];
  }
}

uint8_t hex_pair_value(char first, char second) {
  int high = digit(first);
  if (high < 0) return 0;
  int low = digit(second);
  if (low < 0) return static_cast<uint8_t>(high);
  return static_cast<uint8_t>(high * 16 + low);
}

void hex_decode(std::string_view text, uint8_t* out) {
  size_t pairs = text.size() / 2;
  for (size_t i = 0; i < pairs; ++i) {
    int high = digit(text[2 * i]);
    int low = digit(text[2 * i + 1]);
    if (high >= 0 && low >= 0) {
      out[i] = static_cast<uint8_t>(high * 16 + low);
    } else {
      out[i] = hex_pair_value(text[2 * i], text[2 * i + 1]);
    }
  }
  if (text.size() % 2 != 0) out[pairs] = hex_pair_value(text.back(), '\0');
}

}  // namespace slideshow
