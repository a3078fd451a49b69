/*
 * Writes and reads game files. stamp_template puts the template's size into its length field, and
 * record_head makes each record's prefix. parse_game_file takes that stored size as where the
 * records start and walks them until the end of the bytes or the first malformed record.
 */
#include "slideshow/core/game_file.h"

#include <cstdio>

namespace game_file {

std::string stamp_template(std::string_view template_bytes) {
  const uint64_t n = template_bytes.size();
  // Sizes above 0x7FFFFFFF are refused because the field is read back as signed.
  if (n < kMinTemplateSize || n > 0x7FFFFFFFu) return {};
  std::string out(template_bytes);
  for (int i = 0; i < 4; ++i) out[kLengthOffset + i] = char((n >> (8 * i)) & 0xFF);
  return out;
}

std::string record_head(uint64_t data_length) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%016llu", static_cast<unsigned long long>(data_length));
  std::string head(digits);
  head.push_back('\0');
  return head;
}

Parsed parse_game_file(std::string_view bytes) {
  Parsed parsed;
  if (bytes.size() < kMinTemplateSize) return parsed;
  int64_t n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | uint8_t(bytes[kLengthOffset + i]);
  // A set top bit makes the value negative, e.g. FF FF FF FF is -1, which the check below rejects.
  if (n & 0x80000000) n -= int64_t(1) << 32;  // signed field
  if (n < int64_t(kMinTemplateSize) || uint64_t(n) > bytes.size()) return parsed;
  parsed.records_offset = uint64_t(n);
  uint64_t at = uint64_t(n);
  while (at < bytes.size()) {
    if (bytes.size() - at < kRecordOverhead) {
      parsed.damaged = true;
      break;
    }
    uint64_t length = 0;
    bool digits_ok = true;
    for (int i = 0; i < 16; ++i) {
      const char c = bytes[at + i];
      if (c < '0' || c > '9') digits_ok = false;
      // Sixteen digits are at most 9999999999999999, below 2^64, so length cannot wrap.
      length = length * 10 + uint64_t(c - '0');
    }
    if (!digits_ok || bytes[at + 16] != '\0' ||
        length > bytes.size() - at - kRecordOverhead || bytes[at + 17 + length] != '\0') {
      parsed.damaged = true;
      break;
    }
    parsed.pictures.push_back(bytes.substr(at + 17, length));
    at += kRecordOverhead + length;
  }
  return parsed;
}

}  // namespace game_file
