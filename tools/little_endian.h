// Little-endian fields of the RIFF (AVI, WAV) and SWF files our converters write and read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace little_endian {

inline void put16(std::string& out, uint32_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char((v >> 8) & 0xFF));
}
inline void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
inline uint16_t get16(const std::string& s, std::size_t at) {
  return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8);
}
inline uint32_t get32(const std::string& s, std::size_t at) {
  return uint32_t(get16(s, at)) | uint32_t(get16(s, at + 2)) << 16;
}

}  // namespace little_endian
