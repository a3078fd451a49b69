/*
 * Keeps all entries as one text body, writes by appending a formatted line, and reads by searching
 * for the key's opening pattern and then the next closing pattern. In the XML form set_root_name
 * rebuilds the header and footer that get_text wraps around the body, and load_from_text recovers
 * the root name from the first tag after the declaration. find_value records where its match ended
 * in search_pos_, which read_next resumes from, so alternating read_next calls walk paired entries
 * in order.
 */
#include "slideshow/core/key_store.h"

#include <cstdio>
#include <vector>

#include "slideshow/core/text_number.h"

namespace slideshow {

class_init::class_init(uint8_t xml_mode) : xml_mode_(xml_mode) { set_root_name("InitFile"); }

void class_init::set_root_name(const std::string& name) {
  if (!is_xml()) return;
  root_name_ = name;
  header_ = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + root_name_ + ">\r\n";
  footer_ = "</" + root_name_ + ">\r\n";
}

std::string class_init::get_text() const {
  if (!is_xml()) return body_;
  return header_ + body_ + footer_;
}

int class_init::save_to_file(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "w+b");
  if (file == nullptr) return 0;
  const std::string text = get_text();
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // A file that did not reach the disk whole is reported, never taken as saved.
  if (std::fclose(file) != 0) ok = false;
  return ok ? 1 : 0;
}

int class_init::load_from_file(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  std::string text;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  // An empty or unreadable file fails and leaves the current body untouched.
  if (failed || text.empty()) return 0;
  size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return load_from_text(text);
}

int class_init::load_from_text(std::string_view text) {
  if (!is_xml()) {
    body_ = std::string(text);
    return 1;
  }
  constexpr auto npos = std::string_view::npos;
  const size_t q = text.find("?>");
  // The root tag is the first '<' after the declaration's '?>', so text without a declaration
  // fails here; the root name is reset to InitFile and the body is kept.
  const size_t b = q == npos ? npos : text.find('<', q);
  const size_t c = b == npos ? npos : text.find('>', b);
  if (c == npos) {
    set_root_name("InitFile");
    return 0;
  }
  // Everything between '<' and '>' becomes the name, so attributes end up in it and the end tag
  // searched for below is not found.
  set_root_name(std::string(text.substr(b + 1, c - b - 1)));
  size_t pos = c + 1;
  // One line end after the root tag, CR LF or LF alone, is skipped so the body starts at the first
  // entry.
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
  const size_t e = text.find("</" + root_name_ + ">", pos);
  // A missing end tag keeps the old body but leaves the root name just read.
  if (e == npos) return 0;
  body_ = std::string(text.substr(pos, e - pos));
  return 1;
}

void class_init::clear() {
  body_.clear();
  // Resetting the position makes the next read_next start from the top.
  search_pos_ = 0;
}

void class_init::write_string(const std::string& key, const std::string& value) {
  if (is_xml()) {
    append_line("<" + key + ">" + value + "</" + key + ">\r\n");
  } else {
    append_line(key + "=\"" + value + "\"\r\n");
  }
}

void class_init::write_int(const std::string& key, int32_t n) {
  write_string(key, std::to_string(n));
}

void class_init::write_bool(const std::string& key, bool flag) {
  write_string(key, flag ? "1" : "0");
}

void class_init::append_line(std::string_view text) {
  if (is_xml()) body_ += "  ";
  body_ += text;
}

std::string class_init::find_value(int64_t start, const std::string& key) {
  constexpr auto npos = std::string::npos;
  if (start < 0) start = 0;
  // A start past the end finds nothing and, like any failed lookup, leaves the position as it was.
  if (static_cast<uint64_t>(start) > body_.size()) return std::string();
  const std::string pattern = is_xml() ? "<" + key + ">" : key + "=\"";
  const std::string end_pattern = is_xml() ? "</" + key + ">" : "\"";
  const size_t p = body_.find(pattern, static_cast<size_t>(start));
  if (p == npos) return std::string();
  const size_t value_start = p + pattern.size();
  const size_t e = body_.find(end_pattern, value_start);
  if (e == npos) return std::string();
  // Only a found value moves the position, to just past its closing pattern.
  search_pos_ = static_cast<int64_t>(e + end_pattern.size());
  return body_.substr(value_start, e - value_start);
}

std::string class_init::read_string(const std::string& key, const std::string& fallback) {
  std::string value = find_value(0, key);
  // An empty value counts as missing, so an entry written empty reads as the fallback.
  return value.empty() ? fallback : value;
}

int32_t class_init::read_int(const std::string& key, int32_t fallback) {
  std::string value = find_value(0, key);
  return value.empty() ? fallback : leading_int32(value);
}

int class_init::read_bool(const std::string& key, int fallback) {
  std::string value = find_value(0, key);
  if (value.empty()) return fallback;
  // Only a leading number of exactly 1 is true; 2 or -3 read as 0.
  return leading_int32(value) == 1 ? 1 : 0;
}

std::string class_init::read_next(const std::string& key) { return find_value(search_pos_, key); }

}  // namespace slideshow
