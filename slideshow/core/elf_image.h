// How far a program file's own ELF image reaches. The linker's output ends with the last of its
// headers and sections; whatever follows was appended later (a slideshow, or what is left of a
// damaged one). A program tells by this, and not by the slideshow's trailer, whether it is the
// program as it was installed: a damaged trailer must not make a show pass for the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace slideshow {

// Bytes of a file's start that elf_image_end looks at: the ELF header and, in every program the
// linker makes, the program header table.
inline constexpr uint64_t kElfHeadSize = 4096;

// The end of the image that a 64-bit little-endian ELF file's headers describe: the furthest of
// the program header table, every segment's file bytes and the section header table. 0 when head
// (the file's first bytes) holds no such file or its headers lie beyond head.
uint64_t elf_image_end(std::string_view head);

// Whether the file at path is an ELF image with nothing after it.
bool is_whole_elf_file(const std::string& path);

}  // namespace slideshow
