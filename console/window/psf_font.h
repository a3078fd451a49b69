// Reading a console font in the PSF formats (version 1 and 2) into the 8x16 glyph table that the
// window draws the text screen with.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace con::window {

// 256 glyphs in code page 437 order, 16 rows each; bit 7 of a row is the leftmost pixel.
using GlyphTable = std::array<uint8_t, 256 * 16>;

// Parses an uncompressed PSF1 or PSF2 font of at least 256 glyphs, 8 pixels wide and 16 high.
// On failure returns nothing and says why in `error`.
std::optional<GlyphTable> parse_psf(std::span<const uint8_t> bytes, std::string& error);

}  // namespace con::window
