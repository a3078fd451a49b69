#include "slideshow/ui/browser/file_list_format.h"

#include "slideshow/core/file_extension.h"

#include <utility>

namespace file_list_format {

bool is_file_list_name(const QString& path) { return file_extension::LowerOf(path) == QStringLiteral(".lvfl"); }

std::string write(const std::vector<std::string>& paths) {
  std::string out;
  for (const std::string& p : paths) {
    out += p;
    out += "\r\n";
  }
  return out;
}

std::vector<std::string> read(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = bytes.size();
    // A byte 26 that an old editor left is dropped where it stands; the path around it stays.
    std::string line(bytes.substr(i, end - i));
    std::erase(line, '\x1A');
    if (!line.empty() && line.find('\0') == std::string::npos) lines.push_back(std::move(line));
    i = end;
    if (i < bytes.size()) {
      // CR LF is one ending; a lone CR or LF is one too.
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      ++i;
    }
  }
  return lines;
}

}  // namespace file_list_format
