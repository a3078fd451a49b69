// Reads any bytes as a slideshow table text, decodes every cell as a byte cell into a buffer of
// exactly the announced size, and checks that a table read from any text writes a text that
// reads back to the same table, and that reading in place reads what reading a copy reads.
// fuzz-sources: slideshow/core/table.cpp slideshow/core/hex_text.cpp slideshow/core/text_number.cpp
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "slideshow/core/table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  slideshow::class_table table;
  table.parse_xml(text);

  for (int32_t r = 0; r < table.row_count(); ++r) {
    for (int32_t c = 0; c < table.column_count(); ++c) {
      table.get_int(c, r);
      table.get_bool(c, r);
      int64_t needed = 0;
      if (table.get_cell_stream(c, r, nullptr, needed) != 1) continue;
      // A buffer of the byte count is too small (one 0 byte); one more holds the bytes.
      for (int64_t room : {needed, needed + 1}) {
        std::vector<uint8_t> buffer(static_cast<size_t>(room));
        int64_t announced = room;
        table.get_cell_stream(c, r, buffer.data(), announced);
        if (announced != needed) std::abort();
      }
    }
  }

  // Reading in place (cells pointing into the text, which ends at its first NUL) reads what a
  // copy of the text cut at that NUL reads.
  {
    const std::string_view cut = text.substr(0, std::min(text.find('\0'), text.size()));
    slideshow::class_table copy, in_place;
    const int copied = copy.parse_xml(cut);
    if (in_place.parse_xml_in_place(text, std::make_shared<slideshow::TextBacking>()) != copied)
      std::abort();
    if (in_place.to_xml() != copy.to_xml()) std::abort();
  }

  const std::string written = table.to_xml();
  if (!slideshow::find_cell_breaking_text(table)) {
    slideshow::class_table again;
    if (again.parse_xml(written) != 1) std::abort();
    if (again.to_xml() != written) std::abort();
  }
  return 0;
}
