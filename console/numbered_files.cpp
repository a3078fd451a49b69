#include "console/numbered_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/group_share.h"
#include "console/text_line_reader.h"

namespace con {
namespace {

constexpr int kBadFile = 52;
constexpr int kNotFound = 53;
constexpr int kAlreadyOpen = 55;
constexpr int kFileExists = 58;
constexpr int kDiskFull = 61;
constexpr int kPastEnd = 62;

int open_error(int err) {
  return (err == ENOENT || err == ENOTDIR || err == EISDIR) ? kNotFound : kBadFile;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Errors of creating or renaming a file: a full disk or quota is a write that failed.
int create_error(int err) {
  return (err == ENOSPC || err == EDQUOT || err == EFBIG) ? kDiskFull : open_error(err);
}

// The folder part of a path ("." for a bare name).
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// A lock (flock) on a folder. Every replacement holds it shared from the creation of its new
// file to the rename, in whatever process; the removal of left new files takes it exclusively,
// so it never takes the new file of a replacement under way for one that a killed run left.
// Where the folder cannot be opened or locked (no locks on that file system) replacements go on
// without it and nothing is removed.
class FolderLock {
 public:
  FolderLock(const std::string& folder, int operation) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int rc;
    do {
      rc = ::flock(fd_, operation);
    } while (rc != 0 && errno == EINTR);
    held_ = rc == 0;
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// "NAME.XXXXXX", the new file a replacement of NAME writes (mkostemp's six letters and digits);
// the target's name, or an empty text.
std::string replaced_name(std::string_view name) {
  if (name.size() < 8 || name[name.size() - 7] != '.') return {};
  for (char c : name.substr(name.size() - 6)) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return {};
  }
  return std::string(name.substr(0, name.size() - 7));
}

}  // namespace

int open_regular_file(const std::string& path, int flags, mode_t mode) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for its other end (a reader or a writer
  // that may never come); what is not a regular file is then refused by its kind.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat st {};
  int refused = 0;
  if (::fstat(fd, &st) != 0) {
    refused = errno;
  } else if (S_ISDIR(st.st_mode)) {
    refused = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    refused = ENXIO;
  } else {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) refused = errno;
  }
  if (refused != 0) {
    ::close(fd);
    errno = refused;
    return -1;
  }
  return fd;
}

std::string native_path(std::string_view name) {
  std::string path(name);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // Iterative match with backtracking to the last "*".
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

struct NumberedFiles::OpenFile {
  int fd = -1;
  FileMode mode = FileMode::Input;
  // Input: the file read in large blocks, cut into lines by the one text-line reader.
  std::vector<char> buffer;
  TextLineReader lines{[this] { return next_block(); }};
  // Output and append: bytes written since the last line end, for the print zones.
  size_t column = 0;

  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }

  // The next block of the file; empty at its end or on a read error.
  std::string_view next_block() {
    if (buffer.empty()) buffer.resize(1 << 16);
    ssize_t n;
    do {
      n = ::read(fd, buffer.data(), buffer.size());
    } while (n < 0 && errno == EINTR);
    return n > 0 ? std::string_view(buffer.data(), static_cast<size_t>(n)) : std::string_view();
  }
};

NumberedFiles::NumberedFiles() = default;
NumberedFiles::~NumberedFiles() = default;

int NumberedFiles::open(const std::string& name, FileMode mode, int number) {
  if (number < 1 || number > kHighestNumber || name.empty()) return kBadFile;
  if (files_.count(number)) return kAlreadyOpen;
  std::string path = native_path(name);
  int flags = 0;
  switch (mode) {
    case FileMode::Input: flags = O_RDONLY; break;
    case FileMode::Output: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case FileMode::Append: flags = O_WRONLY | O_CREAT | O_APPEND; break;
  }
  int fd = open_regular_file(path, flags);
  if (fd < 0) return open_error(errno);
  if (mode != FileMode::Input) share_with_folder_group(fd, path);
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  file->mode = mode;
  files_[number] = std::move(file);
  return 0;
}

int NumberedFiles::close(int number) {
  if (files_.erase(number) == 0) return kBadFile;
  return 0;
}

void NumberedFiles::close_all() { files_.clear(); }

int NumberedFiles::eof(int number, bool& at_end) {
  at_end = true;
  auto it = files_.find(number);
  if (it == files_.end()) return kBadFile;
  if (it->second->mode == FileMode::Input) at_end = it->second->lines.at_end();
  return 0;
}

int NumberedFiles::line_input(int number, std::string& line) {
  line.clear();
  auto it = files_.find(number);
  if (it == files_.end() || it->second->mode != FileMode::Input) return kBadFile;
  return it->second->lines.next_line(line) ? 0 : kPastEnd;
}

int NumberedFiles::print(int number, std::string_view text, PrintEnd end) {
  auto it = files_.find(number);
  if (it == files_.end() || it->second->mode == FileMode::Input) return kBadFile;
  OpenFile& f = *it->second;
  std::string out(text);
  size_t last_end = out.find_last_of("\r\n");
  f.column = last_end == std::string::npos ? f.column + out.size() : out.size() - last_end - 1;
  switch (end) {
    case PrintEnd::LineEnd:
      out += "\r\n";
      f.column = 0;
      break;
    case PrintEnd::None:
      break;
    case PrintEnd::Zone: {
      size_t blanks = 14 - f.column % 14;
      out.append(blanks, ' ');
      f.column += blanks;
      break;
    }
    case PrintEnd::Blank:
      out += ' ';
      ++f.column;
      break;
  }
  // A print is whole or absent: when not every byte could be written (a full disk, a file-size
  // limit), the file is cut back to its length before the print, so the next print does not
  // continue a cut line.
  const off_t before = ::lseek(f.fd, 0, SEEK_END);
  if (!write_all(f.fd, out)) {
    if (before >= 0) {
      while (::ftruncate(f.fd, before) != 0 && errno == EINTR) {
      }
    }
    return kDiskFull;
  }
  return 0;
}

int NumberedFiles::free_number() const {
  for (int n = 1; n <= kHighestNumber; ++n) {
    if (!files_.count(n)) return n;
  }
  return 0;
}

int NumberedFiles::kill(const std::string& pattern) {
  std::string path = native_path(pattern);
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string element = slash == std::string::npos ? path : path.substr(slash + 1);
  if (element.empty()) return kNotFound;
  if (element.find_first_of("*?") == std::string::npos) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return kNotFound;
    return ::unlink(path.c_str()) == 0 ? 0 : kNotFound;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return kNotFound;
  std::vector<std::string> matches;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (wildcard_match(element, name)) matches.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  bool deleted_all = true;
  size_t deleted = 0;
  for (const auto& m : matches) {
    struct stat st {};
    if (::lstat(m.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;  // folders stay
    if (::unlink(m.c_str()) == 0) {
      ++deleted;
    } else {
      deleted_all = false;
    }
  }
  return deleted > 0 && deleted_all ? 0 : kNotFound;
}

int NumberedFiles::rename(const std::string& old_name, const std::string& new_name) {
  std::string from = native_path(old_name), to = native_path(new_name);
  if (from.empty() || to.empty()) return kBadFile;
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0) return kNotFound;
  // Renaming never replaces a file that exists: its contents would be lost.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno == EEXIST) return kFileExists;
  if (errno == EINVAL || errno == ENOSYS) {
    if (::lstat(to.c_str(), &st) == 0) return kFileExists;
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
  }
  return open_error(errno);
}

int NumberedFiles::replace_whole(const std::string& name, std::string_view bytes) {
  const std::string path = native_path(name);
  if (path.empty()) return kBadFile;
  const FolderLock replacing(folder_of(path), LOCK_SH);
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) return kNotFound;
  // A FIFO, device or socket in the file's place is refused, not renamed over.
  if (existed && !S_ISREG(old.st_mode)) return kBadFile;
  std::string scratch = path + ".XXXXXX";
  const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
  if (fd < 0) return create_error(errno);
  int error = 0;
  if (!write_all(fd, bytes)) error = kDiskFull;
  // The new file gets the old file's bits, or those an ordinary new file would get.
  mode_t mode = existed ? (old.st_mode & 07777) : 0;
  if (!existed) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (error == 0 && ::fchmod(fd, mode) != 0) error = kBadFile;
  if (error == 0) share_with_folder_group(fd, path);
  if (error == 0 && ::fsync(fd) != 0) error = kDiskFull;
  if (::close(fd) != 0 && error == 0) error = kDiskFull;
  if (error == 0 && ::rename(scratch.c_str(), path.c_str()) != 0) error = create_error(errno);
  if (error != 0) ::unlink(scratch.c_str());
  return error;
}

int NumberedFiles::remove_left_replacements(const std::string& folder,
                                            const std::function<bool(const std::string&)>& ours) {
  const std::string path = folder.empty() ? std::string(".") : native_path(folder);
  const FolderLock sweeping(path, LOCK_EX | LOCK_NB);
  if (!sweeping.held()) return 0;
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return 0;
  std::vector<std::string> left;
  while (dirent* entry = ::readdir(dir)) {
    const std::string target = replaced_name(entry->d_name);
    if (!target.empty() && ours(target)) left.push_back(path + "/" + entry->d_name);
  }
  ::closedir(dir);
  int removed = 0;
  for (const std::string& file : left) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(file.c_str()) == 0)
      ++removed;
  }
  return removed;
}

}  // namespace con
