#include "slideshow/core/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "slideshow/core/folder_lock.h"

namespace slideshow {
namespace {

// The random part's marker: a name a user would hardly give a file of their own, so that only
// this writer's temporaries are ever taken for left-overs.
constexpr std::string_view kMarker = ".~";

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsTemporaryOf(std::string_view entry, std::string_view name, std::string_view suffix) {
  const size_t head = name.size() + kMarker.size();
  if (entry.size() != head + 6 + suffix.size() || entry.substr(0, name.size()) != name ||
      entry.substr(name.size(), kMarker.size()) != kMarker || entry.substr(head + 6) != suffix)
    return false;
  for (char c : entry.substr(head, 6))
    if (!IsLetterOrDigit(c)) return false;
  return true;
}

// The sweep itself; the caller holds the folder's lock.
int RemoveLeftOversLocked(const std::string& folder, const std::string& name, std::string_view suffix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  std::vector<std::string> found;
  while (const dirent* entry = ::readdir(dir))
    if (IsTemporaryOf(entry->d_name, name, suffix)) found.push_back(folder + "/" + entry->d_name);
  ::closedir(dir);
  int removed = 0;
  for (const std::string& path : found) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (IsLeftOver(path) && ::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

// The process's umask, read without changing it: setting it to read it back would, for that moment,
// give files other threads create the wrong mode.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

mode_t NewFileMode() { return 0666 & ~CurrentUmask(); }

int RemoveLeftOverTemporaries(const std::string& target, std::string_view suffix) {
  const std::string folder = FolderOf(target);
  const FolderLock guard(folder);
  return guard.state() == FolderLock::locked ? RemoveLeftOversLocked(folder, NameOf(target), suffix) : 0;
}

ReplacingFile::~ReplacingFile() { abandon(); }

bool ReplacingFile::open(const std::string& target, std::string_view suffix) {
  abandon();
  target_ = target;
  // Only a file is replaced: a device, a pipe or a folder of that name is not renamed over.
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return false;
  const std::string folder = FolderOf(target);
  // The sweep and the making of the new temporary with its lock are one step for other writers
  // of this folder, so that none takes the new one for a left-over before it is locked.
  const FolderLock guard(folder);
  if (guard.state() == FolderLock::locked) RemoveLeftOversLocked(folder, NameOf(target), suffix);
  std::vector<char> name(target.begin(), target.end());
  name.insert(name.end(), kMarker.begin(), kMarker.end());
  for (char c : std::string_view("XXXXXX")) name.push_back(c);
  name.insert(name.end(), suffix.begin(), suffix.end());
  name.push_back('\0');
  fd_ = mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd_ < 0) return false;
  temp_ = name.data();
  // Held until the file is renamed or removed; where the file system has no locks the temporary
  // is simply never taken for a left-over.
  ::flock(fd_, LOCK_EX | LOCK_NB);
  return true;
}

bool ReplacingFile::write(const void* bytes, size_t count) {
  return fd_ >= 0 && WriteAll(fd_, std::string_view(static_cast<const char*>(bytes), count));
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
  handed_over_ = true;
  return true;
}

bool ReplacingFile::commit(int mode) {
  if (temp_.empty() || fd_ < 0) {
    abandon();
    return false;
  }
  struct stat old {};
  const mode_t wanted = mode >= 0                              ? static_cast<mode_t>(mode)
                        : ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777)
                                                             : NewFileMode();
  bool ok = true;
  if (handed_over_) {
    // The writer may have put another file at the name: the file that is renamed is the one
    // synced.
    struct stat held {}, named {};
    if (::fstat(fd_, &held) != 0 || ::stat(temp_.c_str(), &named) != 0) {
      ok = false;
    } else if (held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
      ::close(fd_);
      fd_ = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0) ok = false;
    }
  }
  if (ok && ::fchmod(fd_, wanted) != 0) ok = false;
  if (ok && ::fsync(fd_) != 0) ok = false;
  // Renamed while still open, so its lock holds it as this writer's up to the last moment.
  if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) ok = false;
  // Synced and in place: a complaint of the close changes nothing of that.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!ok) {
    abandon();
    return false;
  }
  temp_.clear();
  handed_over_ = false;
  return true;
}

void ReplacingFile::abandon() {
  // Removed before its lock goes, so no sweep meets it.
  if (!temp_.empty()) ::unlink(temp_.c_str());
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  temp_.clear();
  handed_over_ = false;
}

}  // namespace slideshow
