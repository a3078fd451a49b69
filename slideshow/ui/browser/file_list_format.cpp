#include "slideshow/ui/browser/file_list_format.h"

#include "slideshow/core/file_extension.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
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

std::string line_problem(std::string_view bytes) {
  size_t line = 1;
  size_t start = 0;
  for (size_t i = 0; i <= bytes.size(); ++i) {
    const bool ends = i == bytes.size() || bytes[i] == '\r' || bytes[i] == '\n';
    if (!ends) continue;
    if (i - start > kMaxLineBytes)
      return "line " + std::to_string(line) + " is longer than a path can be (" + std::to_string(kMaxLineBytes) +
             " bytes)";
    if (i < bytes.size() && !(bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r')) ++line;
    start = i + 1;
  }
  return {};
}

bool read_bounded_file(const std::string& path, std::string& bytes, std::string& problem) {
  bytes.clear();
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    problem = std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (!ok) problem = std::strerror(errno);
  if (ok && !S_ISREG(info.st_mode)) {
    problem = "it is no regular file";
    ok = false;
  }
  if (ok && uint64_t(info.st_size) > kMaxFileBytes) {
    problem = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    ok = false;
  }
  std::string buffer(64 * 1024, '\0');
  while (ok) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = std::strerror(errno);
      ok = false;
    }
    if (n <= 0) break;
    bytes.append(buffer.data(), size_t(n));
    // A file that grows while it is read (or reports no size, as some system files do) is
    // bounded as it is read.
    if (bytes.size() > kMaxFileBytes) {
      problem = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
      ok = false;
    }
  }
  ::close(fd);
  if (ok) problem = line_problem(bytes);
  if (!problem.empty()) ok = false;
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace file_list_format
