/*
 * Measures a 64-bit little-endian ELF image from the header bytes at the file's start and compares
 * that measure with the file's size. elf_image_end reads the ELF header fields and requires the
 * program header table to fit inside the head. It then takes the furthest end among the section
 * header table, the program header table and each segment's file offset plus file size.
 * is_whole_elf_file reads up to kElfHeadSize bytes and requires that end to equal the file size
 * exactly.
 */
#include "slideshow/core/elf_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace slideshow {
namespace {

uint64_t little_endian(std::string_view bytes, uint64_t at, int size) {
  uint64_t value = 0;
  // Assembles the value from the highest byte down, so the bytes 01 02 at `at` give 0x0201.
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// a + b, or 0 when it overflows (no real image ends there).
uint64_t sum(uint64_t a, uint64_t b) { return a + b < a ? 0 : a + b; }

}  // namespace

uint64_t elf_image_end(std::string_view head) {
  constexpr uint64_t kHeaderSize = 64;
  constexpr uint64_t kProgramHeaderSize = 56;
  // Bytes 4 and 5 must be 2 (64-bit) and 1 (little-endian).
  if (head.size() < kHeaderSize || head.substr(0, 4) != "\x7F" "ELF" || head[4] != 2 || head[5] != 1) return 0;
  const uint64_t program_headers = little_endian(head, 0x20, 8);
  const uint64_t section_headers = little_endian(head, 0x28, 8);
  const uint64_t program_entry = little_endian(head, 0x36, 2);
  const uint64_t program_count = little_endian(head, 0x38, 2);
  const uint64_t section_entry = little_endian(head, 0x3A, 2);
  const uint64_t section_count = little_endian(head, 0x3C, 2);
  // More sections than the header can count keep their count elsewhere; no program here has so
  // many, and an image that cannot be measured counts as no whole one.
  if (section_headers != 0 && section_count == 0) return 0;
  if (program_count != 0 && program_entry < kProgramHeaderSize) return 0;
  const uint64_t table_end = sum(program_headers, program_entry * program_count);
  if (program_count != 0 && (table_end == 0 || table_end > head.size())) return 0;
  uint64_t end = std::max(sum(section_headers, section_entry * section_count), table_end);
  for (uint64_t i = 0; i < program_count; ++i) {
    const uint64_t at = program_headers + i * program_entry;
    // Each program header holds the segment's file offset at byte 8 and its file size at byte 32;
    // an overflowing sum is 0 and so adds nothing.
    end = std::max(end, sum(little_endian(head, at + 8, 8), little_endian(head, at + 32, 8)));
  }
  return end;
}

bool is_whole_elf_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  std::string head(kElfHeadSize, '\0');
  size_t got = 0;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  while (ok && got < head.size()) {
    const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  if (!ok) return false;
  head.resize(got);
  const uint64_t end = elf_image_end(head);
  return end != 0 && end == static_cast<uint64_t>(info.st_size);
}

}  // namespace slideshow
