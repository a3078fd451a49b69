/*
 * Writes fixture bytes to disk in two ways. write_whole fills a mkstemp temporary beside the
 * target and renames it over the target only after every byte is written and the mode is set, so
 * readers see either the old file or the whole new one. make_new creates the file exclusively.
 * Both go through write_all, which resumes after short writes.
 */
#include "tests/support/fixture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace fixture_file {
namespace {

bool write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns zero counts as a failure, so a call that makes no progress cannot loop
    // forever.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool write_whole(const std::filesystem::path& target, std::string_view bytes) {
  std::string pattern = (target.parent_path() / (target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  const bool whole = write_all(fd, bytes) && ::fchmod(fd, 0644) == 0;
  if (::close(fd) != 0 || !whole || ::rename(pattern.c_str(), target.c_str()) != 0) {
    ::unlink(pattern.c_str());
    return false;
  }
  return true;
}

bool make_new(const std::filesystem::path& target, std::string_view bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool whole = write_all(fd, bytes);
  return ::close(fd) == 0 && whole;
}

}  // namespace fixture_file
