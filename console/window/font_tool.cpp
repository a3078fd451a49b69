// Build tool: turns a (gzip-compressed or plain) PSF console font into a C++ source file that
// defines the glyph table, so the programs carry the font and need no font file at run time.
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "console/window/psf_font.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT.psf[.gz] OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  gzFile in = gzopen(argv[1], "rb");  // reads plain files unchanged as well
  if (!in) {
    std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
    return 1;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[8192];
  int got;
  while ((got = gzread(in, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  bool read_failed = got < 0;
  gzclose(in);
  if (read_failed) {
    std::fprintf(stderr, "%s: %s is damaged\n", argv[0], argv[1]);
    return 1;
  }
  std::string error;
  auto table = con::window::parse_psf(bytes, error);
  if (!table) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << "// Generated from " << argv[1] << " at build time; do not edit.\n"
      << "#include \"console/window/vga_font.h\"\n\n"
      << "namespace con::window {\n\nconst GlyphTable kVgaFont = {{\n";
  for (size_t i = 0; i < table->size(); ++i) {
    char item[8];
    std::snprintf(item, sizeof item, "0x%02x,", (*table)[i]);
    out << (i % 16 == 0 ? "  " : "") << item << (i % 16 == 15 ? "\n" : "");
  }
  out << "}};\n\n}  // namespace con::window\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
