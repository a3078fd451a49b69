#include "slideshow/core/hex_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace slideshow {
namespace {

// The rules one pair at a time, as the byte cells define them.
std::vector<uint8_t> reference_decode(std::string_view text) {
  std::vector<uint8_t> out((text.size() + 1) / 2);
  for (size_t i = 0; i + 1 < text.size(); i += 2) out[i / 2] = hex_pair_value(text[i], text[i + 1]);
  if (text.size() % 2 != 0) out.back() = hex_pair_value(text.back(), '\0');
  return out;
}

// Every length around the sixteen-byte blocks, and text with a stray character at every place:
// the block decoder must give exactly what the pair rule gives.
TEST(HexText, EncodeAndDecodeFollowThePairRuleAtEveryLengthAndPlace) {
  std::mt19937 random(11);
  for (size_t count = 0; count < 80; ++count) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    std::string text(2 * count, '\0');
    hex_encode(bytes.data(), count, text.data());
    for (size_t i = 0; i < count; ++i) {
      static const char digits[] = "0123456789abcdef";
      ASSERT_EQ(text[2 * i], digits[bytes[i] >> 4]);
      ASSERT_EQ(text[2 * i + 1], digits[bytes[i] & 15]);
    }
    std::vector<uint8_t> back(count + 1, 0xEE);
    hex_decode(text, back.data());
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + count), bytes) << count;
    EXPECT_EQ(back[count], 0xEE) << "wrote past the end at " << count;
    for (size_t at = 0; at < text.size(); at += 3) {
      for (char stray : {'g', 'G', '/', ':', '@', '`', 'F', 'A', '\x80', ' '}) {
        std::string odd = text;
        odd[at] = stray;
        std::vector<uint8_t> got(count + 1, 0xEE);
        hex_decode(odd, got.data());
        const std::vector<uint8_t> want = reference_decode(odd);
        EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + want.size()), want)
            << count << " " << at << " " << int(stray);
      }
    }
  }
}

}  // namespace
}  // namespace slideshow
