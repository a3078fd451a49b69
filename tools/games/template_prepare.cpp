// Build step for the game templates: frees bytes 80-83 of the executable for the length field
// (see template_header.h), in place.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/games/template_header.h"
#include "tools/read_whole_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: template_prepare EXECUTABLE\n");
    return 1;
  }
  std::string bytes;
  if (!whole_file::read(argv[1], bytes)) {
    std::fprintf(stderr, "template_prepare: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string error;
  if (!game_template::free_length_field(bytes, error)) {
    std::fprintf(stderr, "template_prepare: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::fstream out(argv[1], std::ios::binary | std::ios::in | std::ios::out);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "template_prepare: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
