/*
 * Converts between screen bytes and Unicode. Two tables give the glyphs for bytes 0–31 and
 * 128–255, bytes 32–126 are themselves, and 127 has its own glyph; byte 0xE9 is overridden to Ú.
 * The reverse direction first handles printable ASCII and four fixed characters, then scans every
 * non-control byte for one whose glyph matches. The UTF-8 functions apply these per character:
 * screen bytes are encoded one code point at a time, and UTF-8 is decoded by hand into code points
 * that are each looked up.
 */
#include "console/cp437.h"

#include <array>

namespace con {
namespace {

// Bytes 0-31 show the PC's graphic glyphs (byte 0 is blank); 127 is the small house.
constexpr std::array<char32_t, 32> kLow = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by byte minus 128. The entry for 0xE9 is never read, because cp437_to_unicode returns Ú
// for that byte first.
constexpr std::array<char32_t, 128> kHigh = {
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0 (0xB5 is Á)
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u00C1', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0 (0xD6 is Í)
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u00CD', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0 (0xE0 is Ó)
    U'\u00D3', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0 (0xE9 above is Ú)
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

// Encodes one code point in 1 to 4 bytes, chosen by its range. For example, U+00E9 is below 0x800,
// so it becomes 0xC0|0x03 = 0xC3 followed by 0x80|0x29 = 0xA9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t cp437_to_unicode(uint8_t byte) {
  if (byte < 32) return kLow[byte];
  if (byte == 127) return U'\u2302';
  if (byte < 128) return byte;
  // Checked before the table so that this byte shows the letter; unicode_to_cp437 still maps the
  // table's own character for this byte back to it.
  if (byte == 0xE9) return U'\u00DA';  // Ú
  return kHigh[byte - 128];
}

std::string cp437_to_utf8(std::string_view bytes) {
  std::string out;
  // Twice the input size is only a first guess: glyphs above U+07FF take three bytes, and the
  // string grows past the reservation when needed.
  out.reserve(bytes.size() * 2);
  for (char b : bytes) append_utf8(out, cp437_to_unicode(static_cast<uint8_t>(b)));
  return out;
}

std::optional<uint8_t> unicode_to_cp437(char32_t ch) {
  // Printable ASCII is its own byte, so the space maps to 32 and never to byte 0, which also shows
  // a blank.
  if (ch >= 32 && ch < 127) return static_cast<uint8_t>(ch);
  // Box pieces that share a byte with Á Í Ó Ú still map to that byte.
  switch (ch) {
    case U'\u2561': return 0xB5;
    case U'\u2553': return 0xD6;
    case U'\u03B1': return 0xE0;
    case U'\u0398': return 0xE9;
    default: break;
  }
  // The scan runs in byte order, so the lowest matching byte wins. Characters shown only by the
  // skipped control bytes have no byte here and give no value.
  for (int b = 0; b < 256; ++b) {
    if (b == 127 || (b > 0 && b < 32)) continue;  // control bytes are typed with byte:N
    if (cp437_to_unicode(static_cast<uint8_t>(b)) == ch) return static_cast<uint8_t>(b);
  }
  return std::nullopt;
}

std::optional<std::string> utf8_to_cp437(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    auto lead = static_cast<uint8_t>(utf8[i]);
    // Counts the continuation bytes from the lead byte's high bits. A stray continuation byte
    // (10xxxxxx) or a lead of 0xF8 and up gives -1, and the text is rejected.
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0                 ? 3
                                                        : -1;
    // For a multi-byte sequence, this rejects a lead whose continuation bytes would run past the
    // end. The added 1 makes the test never true for a single byte, since i is always below the
    // size.
    if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size() + (extra == 0 ? 1 : 0)) {
      return std::nullopt;
    }
    // Keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. For C3 A9,
    // c starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = extra == 0 ? lead : (lead & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
      auto cont = static_cast<uint8_t>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (cont & 0x3F);
    }
    i += 1 + extra;
    if (c < 0x80) {
      out += static_cast<char>(c);  // ASCII, control bytes included, passes through
      continue;
    }
    auto b = unicode_to_cp437(c);
    // A single character without a screen byte fails the whole text, so no partial result is
    // returned.
    if (!b) return std::nullopt;
    out += static_cast<char>(*b);
  }
  return out;
}

}  // namespace con
