// Game templates are ELF executables that get their own length written at byte offset 80 when
// pictures are appended to them. In a fresh 64-bit executable those bytes are the load address of
// the first program header entry, which the loader needs; this step reorders the program headers
// so that the first entry is the stack marker (PT_GNU_STACK), whose address nobody reads. The
// order of the other entries is kept.
#pragma once

#include <string>

namespace game_template {

// Makes bytes 80-83 of a 64-bit little-endian ELF executable free for the length field; true
// when they are free afterwards (also when they already were). error tells why not.
bool free_length_field(std::string& elf, std::string& error);

}  // namespace game_template
