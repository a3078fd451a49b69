// Loads any bytes into a key store of either form and looks keys up in it; the first byte picks
// the form, the bytes up to the first line end name the key. A store written by the XML form
// must load back to the same text.
// fuzz-sources: slideshow/core/key_store.cpp slideshow/core/text_number.cpp
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "slideshow/core/key_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0] & 1;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = rest.find('\n');
  const std::string key(cut == std::string_view::npos ? std::string_view() : rest.substr(0, cut));
  const std::string_view text = cut == std::string_view::npos ? rest : rest.substr(cut + 1);

  slideshow::class_init store(mode);
  const int loaded = store.load_from_text(text);
  store.read_string(key, "d");
  store.read_int(key, 7);
  store.read_bool(key, 1);
  // Every found value moves the search position forward, so the walk ends.
  int64_t last = -1;
  while (!store.read_next(key).empty()) {
    if (store.search_pos() <= last) std::abort();
    last = store.search_pos();
  }

  if (mode == 1 && loaded == 1 && store.root_name().find('<') == std::string::npos) {
    const std::string saved = store.get_text();
    slideshow::class_init again(1);
    if (again.load_from_text(saved) != 1 || again.get_text() != saved) std::abort();
  }
  store.write_string(key, std::string(text.substr(0, 16)));
  store.clear();
  return 0;
}
