/*
 * Checks a PSF1 or PSF2 font image and copies its first 256 glyphs into a GlyphTable. The header
 * gives where glyph data starts and its shape; parse_psf then refuses anything but 8x16 glyphs of
 * 16 bytes, fewer than 256 glyphs or too little data, and says why in error. Glyphs past the 256th
 * and any bytes after them are ignored.
 */
#include "console/window/psf_font.h"

#include <algorithm>

namespace con::window {
namespace {

// Reads a little-endian 32-bit field; each caller has first checked that all four bytes exist.
uint32_t read_u32le(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

}  // namespace

std::optional<GlyphTable> parse_psf(std::span<const uint8_t> bytes, std::string& error) {
  size_t header_size = 0, glyph_count = 0, bytes_per_glyph = 0, width = 8, height = 0;
  if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) {
    // PSF1: magic, mode (bit 0: 512 glyphs), bytes per glyph = height, width always 8.
    header_size = 4;
    glyph_count = (bytes[2] & 0x01) ? 512 : 256;
    bytes_per_glyph = bytes[3];
    height = bytes[3];
  } else if (bytes.size() >= 32 && read_u32le(bytes, 0) == 0x864AB572u) {
    header_size = read_u32le(bytes, 8);
    glyph_count = read_u32le(bytes, 16);
    bytes_per_glyph = read_u32le(bytes, 20);
    height = read_u32le(bytes, 24);
    width = read_u32le(bytes, 28);
    if (header_size < 32 || header_size > bytes.size()) {
      error = "bad PSF2 header size";
      return std::nullopt;
    }
  } else {
    error = "not a PSF font (no PSF1 or PSF2 magic)";
    return std::nullopt;
  }
  if (width != 8 || height != 16 || bytes_per_glyph != 16) {
    error = "font is " + std::to_string(width) + "x" + std::to_string(height) +
            ", an 8x16 font is needed";
    return std::nullopt;
  }
  if (glyph_count < 256) {
    error = "font has fewer than 256 glyphs";
    return std::nullopt;
  }
  // bytes_per_glyph is 16 by now, so the division is well defined; header_size is never past the
  // end, so the subtraction cannot wrap. Example: 100 PSF1 glyphs give 1600 / 16 = 100, refused.
  if ((bytes.size() - header_size) / bytes_per_glyph < 256) {
    error = "font file is cut short";
    return std::nullopt;
  }
  GlyphTable table{};
  // Only 256 * 16 = 4096 bytes are taken; a 512-glyph font loses its upper half.
  std::copy_n(bytes.begin() + header_size, table.size(), table.begin());
  return table;
}

}  // namespace con::window
