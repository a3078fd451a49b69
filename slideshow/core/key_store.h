// The key store: named text values kept as one text and found by plain text search.
//
// Stored as plain lines key="value", or in XML as one <key>value</key> element per key inside a
// root element. A lookup searches the whole text for the first place where the key's pattern
// occurs, so in the plain form a key also matches the end of a longer key or text inside another
// line's value, and the order of the lines decides which one is found. Writing always appends a
// line and escapes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace slideshow {

class class_init {
 public:
  // xml_mode 1: XML form; any other value: plain form.
  explicit class_init(uint8_t xml_mode = 0);

  bool is_xml() const { return xml_mode_ == 1; }
  const std::string& root_name() const { return root_name_; }

  // XML form only: the root element's name, with the header and footer built from it.
  void set_root_name(const std::string& name);
  // Header, entries and footer (the entries alone in the plain form).
  std::string get_text() const;
  int save_to_file(const std::string& path) const;
  // 0 when the file cannot be read or is empty; the text up to its first NUL is loaded.
  int load_from_file(const std::string& path);
  int load_from_text(std::string_view text);
  void clear();

  void write_string(const std::string& key, const std::string& value);
  void write_int(const std::string& key, int32_t n);
  void write_bool(const std::string& key, bool flag);
  // Appends text to the entries (after two blanks in the XML form).
  void append_line(std::string_view text);

  // The value of the first entry for key at or after start; moves the search position past it.
  std::string find_value(int64_t start, const std::string& key);
  std::string read_string(const std::string& key, const std::string& fallback);
  int32_t read_int(const std::string& key, int32_t fallback);
  int read_bool(const std::string& key, int fallback);
  // The next entry for key after the last value found (by any key); empty text when none.
  std::string read_next(const std::string& key);

  int64_t search_pos() const { return search_pos_; }

 private:
  uint8_t xml_mode_;
  std::string root_name_ = "InitFile";
  std::string header_;
  std::string footer_;
  std::string body_;
  int64_t search_pos_ = 0;
};

}  // namespace slideshow
