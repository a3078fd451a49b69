/*
 * Converts bytes to lowercase hex text and back, with lookup tables for single bytes and, when
 * SSE2 is available, sixteen bytes per step. hex_encode runs whole blocks through the vector path
 * and finishes any tail from the pair table. hex_decode offers aligned blocks to decode_block,
 * which takes a block only when all thirty-two characters are hex digits; other pairs follow
 * hex_pair_value's rules, so both paths give the same bytes.
 */
#include "slideshow/core/hex_text.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace slideshow {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

// Two output characters per byte value, built once.
constexpr std::array<char, 512> make_pairs() {
  std::array<char, 512> pairs{};
  for (int v = 0; v < 256; ++v) {
    // Byte value v owns slots 2v and 2v + 1, so 0xAB gives 'a' then 'b'.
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

#if defined(__SSE2__)
namespace {

// Sixteen values 0-15 as their lowercase digits.
inline __m128i digits_of(__m128i values) {
  // Values above nine get 'a' - '0' - 10 = 39 more, so 10 becomes 48 + 10 + 39, which is 'a'.
  const __m128i above_nine = _mm_cmpgt_epi8(values, _mm_set1_epi8(9));
  return _mm_add_epi8(_mm_add_epi8(values, _mm_set1_epi8('0')),
                      _mm_and_si128(above_nine, _mm_set1_epi8('a' - '0' - 10)));
}

// Unsigned x < n for every byte.
inline __m128i below(__m128i x, char n) {
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  // SSE2 compares bytes only as signed; flipping the top bit of both sides makes the compare
  // unsigned, so '/' - '0' = 0xFF fails instead of passing as -1.
  return _mm_cmplt_epi8(_mm_xor_si128(x, bias), _mm_xor_si128(_mm_set1_epi8(n), bias));
}

// Sixteen bytes from thirty-two hex digits; false (out untouched) when any is not a digit.
inline bool decode_block(const char* text, uint8_t* out) {
  __m128i values[2];
  for (int half = 0; half < 2; ++half) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * half));
    const __m128i digit = _mm_sub_epi8(c, _mm_set1_epi8('0'));
    const __m128i is_digit = below(digit, 10);
    // OR with 0x20 folds 'A'-'F' onto 'a'-'f'; digit characters stay below 'a' and wrap to large
    // values.
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i is_letter = below(letter, 6);
    if (_mm_movemask_epi8(_mm_or_si128(is_digit, is_letter)) != 0xFFFF) return false;
    values[half] = _mm_or_si128(_mm_and_si128(is_digit, digit),
                                _mm_andnot_si128(is_digit, _mm_add_epi8(letter, _mm_set1_epi8(10))));
  }
  // Each 16-bit lane holds (high digit, low digit); the byte is high * 16 + low.
  __m128i pairs[2];
  for (int half = 0; half < 2; ++half) {
    // The first character sits in the lane's low byte, so it is shifted up as the high nibble:
    // '4','1' gives 0x41.
    const __m128i high = _mm_slli_epi16(_mm_and_si128(values[half], _mm_set1_epi16(0x00FF)), 4);
    const __m128i low = _mm_srli_epi16(values[half], 8);
    pairs[half] = _mm_or_si128(high, low);
  }
  // Each lane holds at most 255, so the saturating pack only narrows.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairs[0], pairs[1]));
  return true;
}

}  // namespace
#endif

void hex_encode(const uint8_t* bytes, size_t count, char* out) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i nibble = _mm_set1_epi8(0x0F);
  for (; i + 16 <= count; i += 16) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    // The 16-bit shift drags in bits from the neighbouring byte, which the mask clears.
    const __m128i high = _mm_and_si128(_mm_srli_epi16(in, 4), nibble);
    const __m128i low = _mm_and_si128(in, nibble);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), digits_of(_mm_unpacklo_epi8(high, low)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), digits_of(_mm_unpackhi_epi8(high, low)));
  }
#endif
  for (; i < count; ++i) {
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
  size_t i = 0;
#if defined(__SSE2__)
  // Blocks of plain digits go sixteen bytes at a time; a block with anything else in it is
  // decoded pair by pair below.
  while (i + 16 <= pairs && decode_block(text.data() + 2 * i, out + i)) i += 16;
#endif
  for (; i < pairs; ++i) {
#if defined(__SSE2__)
    // Blocks are retried only at multiples of sixteen, so clean blocks after a bad one still go
    // fast; i += 15 with the loop's ++i skips one block.
    if (i % 16 == 0 && i + 16 <= pairs && decode_block(text.data() + 2 * i, out + i)) {
      i += 15;
      continue;
    }
#endif
    int high = digit(text[2 * i]);
    int low = digit(text[2 * i + 1]);
    if (high >= 0 && low >= 0) {
      out[i] = static_cast<uint8_t>(high * 16 + low);
    } else {
      // A bad second character keeps the first digit's value, e.g. 'a','g' gives 10.
      out[i] = hex_pair_value(text[2 * i], text[2 * i + 1]);
    }
  }
  // An odd last character pairs with '\0', so 'f' decodes to 15, not 0xF0.
  if (text.size() % 2 != 0) out[pairs] = hex_pair_value(text.back(), '\0');
}

}  // namespace slideshow
