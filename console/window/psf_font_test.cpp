/*
 * Builds small PSF1 and PSF2 images in memory with a recognisable byte pattern and checks that
 * parse_psf accepts the 8x16 ones at the right data offset and refuses each malformed shape with a
 * non-empty reason.
 */
#include "console/window/psf_font.h"

#include <gtest/gtest.h>

#include <vector>

namespace con::window {
namespace {

// Glyph bytes follow i * 7 so each position's value is predictable; mode bit 0 chooses 512 glyphs,
// so 0x02 still means 256.
std::vector<uint8_t> psf1(uint8_t mode, uint8_t height, size_t glyphs) {
  std::vector<uint8_t> b = {0x36, 0x04, mode, height};
  for (size_t i = 0; i < glyphs * height; ++i) b.push_back(uint8_t(i * 7));
  return b;
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> psf2(uint32_t header, uint32_t glyphs, uint32_t height, uint32_t width,
                          size_t data_glyphs) {
  std::vector<uint8_t> b;
  put32(b, 0x864AB572u);
  put32(b, 0);
  put32(b, header);
  put32(b, 0);
  put32(b, glyphs);
  // Bytes per glyph is height times whole bytes per row, so a 9-wide font gets 32 and fails on its
  // width rather than its size.
  put32(b, height * ((width + 7) / 8));
  put32(b, height);
  put32(b, width);
  // Pads a header longer than 32 bytes with 0xEE; glyph data with pattern i * 3 starts right
  // after.
  b.resize(header, 0xEE);
  for (size_t i = 0; i < data_glyphs * height; ++i) b.push_back(uint8_t(i * 3));
  return b;
}

TEST(PsfFont, ReadsBothVersions) {
  std::string error;
  auto one = parse_psf(psf1(0x02, 16, 256), error);
  ASSERT_TRUE(one) << error;
  EXPECT_EQ((*one)[0], 0);
  EXPECT_EQ((*one)[1], 7);
  EXPECT_EQ((*one)[4095], uint8_t(4095 * 7));

  auto two = parse_psf(psf2(40, 512, 16, 8, 512), error);  // a longer header is skipped
  ASSERT_TRUE(two) << error;
  // Value 3 at index 1 proves the eight 0xEE padding bytes were skipped.
  EXPECT_EQ((*two)[1], 3);
  EXPECT_EQ((*two)[4095], uint8_t(4095 * 3));
}

TEST(PsfFont, RefusesWhatItCannotDraw) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not a font", {'h', 'e', 'l', 'l', 'o'}},
      {"8x14", psf1(0, 14, 256)},
      {"cut short", psf1(0, 16, 100)},
      {"psf2 9 wide", psf2(32, 256, 16, 9, 256)},
      {"psf2 128 glyphs", psf2(32, 128, 16, 8, 128)},
      {"psf2 header past the end", psf2(32, 256, 16, 8, 0)},
      {"psf2 header size beyond file", [] {
         auto b = psf2(32, 256, 16, 8, 256);
         // Byte 11 stays 0, so the header size becomes 0x00FFFFFF, far beyond the file's length.
         b[8] = 0xFF; b[9] = 0xFF; b[10] = 0xFF;
         return b;
       }()},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parse_psf(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace con::window
