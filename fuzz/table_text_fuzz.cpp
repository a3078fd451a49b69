// Reads any bytes as a slideshow table text, decodes every cell as a byte cell into a buffer of
// exactly the announced size, and checks that a table read from any text writes a text that
// reads back to the same table, that reading in place reads what reading a copy reads, and that
// the reader's windowed search answers what a plain search of the text cut at its NUL answers.
// fuzz-sources: slideshow/core/table.cpp slideshow/core/table_text_search.cpp slideshow/core/hex_text.cpp slideshow/core/text_number.cpp
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "slideshow/core/table.h"
#include "slideshow/core/table_text_search.h"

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

  // The searches the reader makes, from the start and from the first places where a "<" stands,
  // with small windows so that matches cross their ends.
  {
    const std::string_view cut = text.substr(0, std::min(text.find('\0'), text.size()));
    for (size_t window : {size_t{1}, size_t{5}, size_t{64}}) {
      slideshow::TableTextSearch search(text, true, window);
      size_t from = 0;
      for (int step = 0; step < 32 && from <= text.size(); ++step, from = text.find('<', from + 1)) {
        for (std::string_view needle : {"<CLASS_TABLE_ROW>", "</CLASS_TABLE_COLUMN>", "<"})
          if (search.find(needle, from) != cut.find(needle, from)) std::abort();
      }
      // A search that reads to the end has met the NUL: the text is then the cut one.
      if (search.find(std::string(text.size() + 1, '<'), 0) != std::string_view::npos || search.text() != cut)
        std::abort();
    }
  }

  const std::string written = table.to_xml();
  if (!slideshow::find_cell_breaking_text(table)) {
    slideshow::class_table again;
    if (again.parse_xml(written) != 1) std::abort();
    if (again.to_xml() != written) std::abort();
  }
  return 0;
}
