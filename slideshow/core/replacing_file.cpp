#include "slideshow/core/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace slideshow {

ReplacingFile::~ReplacingFile() { abandon(); }

bool ReplacingFile::open(const std::string& target, std::string_view suffix) {
  abandon();
  target_ = target;
  // Only a file is replaced: a device, a pipe or a folder of that name is not renamed over.
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return false;
  std::vector<char> name(target.begin(), target.end());
  for (char c : std::string_view(".XXXXXX")) name.push_back(c);
  name.insert(name.end(), suffix.begin(), suffix.end());
  name.push_back('\0');
  fd_ = mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd_ < 0) return false;
  temp_ = name.data();
  return true;
}

bool ReplacingFile::write(const void* bytes, size_t count) {
  if (fd_ < 0) return false;
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t n = ::write(fd_, at, count);
    if (n > 0) {
      at += n;
      count -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

bool ReplacingFile::write_at(uint64_t offset, std::string_view bytes) {
  if (fd_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      offset += static_cast<uint64_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

bool ReplacingFile::close_for_writer() {
  if (fd_ < 0) return false;
  const bool ok = ::close(fd_) == 0;
  fd_ = -1;
  return ok;
}

bool ReplacingFile::commit(int mode) {
  if (temp_.empty()) return false;
  struct stat old {};
  const mode_t wanted = mode >= 0                              ? static_cast<mode_t>(mode)
                        : ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777)
                                                             : 0644;
  bool ok = true;
  if (fd_ < 0) {
    // Written by another program: open it again to sync it.
    fd_ = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) ok = false;
  }
  if (ok && ::fchmod(fd_, wanted) != 0) ok = false;
  if (ok && ::fsync(fd_) != 0) ok = false;
  if (fd_ >= 0 && ::close(fd_) != 0) ok = false;
  fd_ = -1;
  if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) ok = false;
  if (!ok) {
    abandon();
    return false;
  }
  temp_.clear();
  return true;
}

void ReplacingFile::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace slideshow
