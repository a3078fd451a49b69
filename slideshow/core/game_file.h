// Picture games: a game template executable followed by one record per picture.
//
// Game file (little-endian): the template's N bytes, except that bytes 80-83 hold N as a signed
// 32-bit number; then for each picture a record of 16 decimal digits (the data length L, leading
// zeros), a zero byte, the L bytes of a whole JPEG file and a zero byte. Nothing follows the last
// record. The templates read their own file back with parse_game_file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game_file {

inline constexpr uint64_t kLengthOffset = 80;
// A template must hold the length field.
inline constexpr uint64_t kMinTemplateSize = kLengthOffset + 4;
inline constexpr uint64_t kRecordOverhead = 18;

// The template's bytes with their own length put at offset 80; empty when the template is too
// short to hold it (or too long for the field).
std::string stamp_template(std::string_view template_bytes);

// The 17 bytes before a picture's data: "%016d" of its length and a zero byte.
std::string record_head(uint64_t data_length);

struct Parsed {
  uint64_t records_offset = 0;          // N, from offset 80
  std::vector<std::string_view> pictures;  // the records' data, in file order
  bool damaged = false;                 // a record was cut short or malformed (pictures keeps
                                        // the whole ones before it)
};

// Reads the records of a game file; records_offset 0 and no pictures when offset 80 holds no
// length inside the file (a template with nothing appended).
Parsed parse_game_file(std::string_view file_bytes);

}  // namespace game_file
