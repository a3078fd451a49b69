// Reads any bytes as a slideshow executable: the layout found in memory must stay inside the
// file, reading the same bytes from a file must find the same table text, and the table read in
// place from the mapped file must be the table read from a copy of that text.
// fuzz-sources: slideshow/core/executable_layout.cpp slideshow/core/replacing_file.cpp slideshow/core/folder_lock.cpp slideshow/core/table.cpp slideshow/core/table_text_search.cpp slideshow/core/hex_text.cpp slideshow/core/text_number.cpp
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "slideshow/core/executable_layout.h"

namespace {
std::string scratch_path() {
  return "/tmp/executable_layout_fuzz." + std::to_string(getpid());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const slideshow::SlideshowSpan span = slideshow::locate_slideshow(bytes);
  if (span.program_length > size) std::abort();
  if (span.present) {
    if (span.table_offset > size || span.table_length > size - span.table_offset) std::abort();
    if (span.table_length == 0 || span.table_offset != span.program_length) std::abort();
  } else if (span.program_length != size) {
    std::abort();
  }

  static const std::string path = scratch_path();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  std::string text;
  const slideshow::AppendedState state = slideshow::read_appended_text(path, text);
  if ((state == slideshow::AppendedState::present) != span.present) std::abort();
  if (span.present) {
    std::string_view expected = bytes.substr(span.table_offset, span.table_length);
    expected = expected.substr(0, expected.find('\0'));
    if (text != expected) std::abort();
    slideshow::class_table table, mapped;
    table.parse_xml(text);
    if (slideshow::load_appended_slideshow(path, mapped) != slideshow::AppendedState::present) std::abort();
    if (mapped.to_xml() != table.to_xml()) std::abort();
  }
  std::remove(path.c_str());
  return 0;
}
