#include "tools/games/template_header.h"

#include <cstdint>
#include <cstring>

namespace game_template {
namespace {

constexpr uint32_t kPtNull = 0;
constexpr uint32_t kPtGnuStack = 0x6474E551;

uint64_t get(const std::string& s, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(s[at + size_t(i)]);
  return v;
}

}  // namespace

bool free_length_field(std::string& elf, std::string& error) {
  if (elf.size() < 64 || elf.compare(0, 4, "\x7F" "ELF") != 0) {
    error = "not an ELF file";
    return false;
  }
  if (elf[4] != 2 || elf[5] != 1) {
    error = "not a 64-bit little-endian ELF file";
    return false;
  }
  const uint64_t phoff = get(elf, 32, 8);
  const uint64_t entsize = get(elf, 54, 2);
  const uint64_t count = get(elf, 56, 2);
  // Bytes 80-83 lie outside the table: nothing to do.
  if (phoff >= 84 || phoff + entsize * count <= 80) return true;
  if (entsize < 24 || phoff + entsize * count > elf.size() || 80 < phoff) {
    error = "unexpected program header table";
    return false;
  }
  // Which entry holds bytes 80-83, and is it one whose address is never read?
  const uint64_t first = (80 - phoff) / entsize;
  if ((83 - phoff) / entsize != first) {
    error = "bytes 80-83 straddle two program header entries";
    return false;
  }
  const uint32_t type = uint32_t(get(elf, phoff + first * entsize, 4));
  if (type == kPtGnuStack || type == kPtNull) return true;
  // Offset 80 must fall on the entry's address field (after type, flags and file offset).
  const uint64_t within = 80 - phoff - first * entsize;
  if (within < 16 || within + 4 > 24) {
    error = "bytes 80-83 are not in an address field";
    return false;
  }
  for (uint64_t k = first + 1; k < count; ++k) {
    if (uint32_t(get(elf, phoff + k * entsize, 4)) != kPtGnuStack) continue;
    // Rotate entries first..k so the stack marker comes first.
    std::string marker = elf.substr(phoff + k * entsize, entsize);
    std::memmove(elf.data() + phoff + (first + 1) * entsize, elf.data() + phoff + first * entsize,
                 (k - first) * entsize);
    std::memcpy(elf.data() + phoff + first * entsize, marker.data(), entsize);
    return true;
  }
  error = "no PT_GNU_STACK entry to move in front";
  return false;
}

}  // namespace game_template
