#include "exercise/dated_log_join.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "console/numbered_files.h"
#include "console/runtime.h"
#include "exercise/activity_log.h"

namespace {

constexpr std::size_t kPiece = 64 * 1024;

// An open file descriptor, closed with the object.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens a regular file (never waiting on a FIFO or a device) and tells its size; -1 with errno
// set otherwise.
int OpenRegular(const std::string& name, int flags, off_t& size) {
  const int fd = con::open_regular_file(con::native_path(name), flags);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  size = info.st_size;
  return fd;
}

// Reads `count` bytes at `offset`; false when the file holds fewer or the read fails.
bool ReadAt(int fd, off_t offset, char* into, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::pread(fd, into, count, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    into += n;
    offset += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

// What goes onto the dated log: a line end when it stops inside a line, then the aside's bytes.
// Its pieces are read from the aside as they are needed.
class Joined {
 public:
  Joined(int aside, off_t aside_size, bool line_end_first)
      : aside_(aside), aside_size_(aside_size), head_(line_end_first ? "\r\n" : "") {}
  off_t size() const { return static_cast<off_t>(head_.size()) + aside_size_; }
  // The bytes from `at` on, at most `count`.
  bool Read(off_t at, char* into, std::size_t count) const {
    const off_t head = static_cast<off_t>(head_.size());
    while (count > 0 && at < head) {
      *into++ = head_[static_cast<std::size_t>(at++)];
      --count;
    }
    return ReadAt(aside_, at - head, into, count);
  }

 private:
  int aside_;
  off_t aside_size_;
  std::string head_;
};

// Whether the file's bytes from `from` to `to` are the first bytes of `joined`.
bool StartsTheJoined(int dated, off_t from, off_t to, const Joined& joined) {
  if (to - from > joined.size()) return false;
  std::vector<char> mine(kPiece), theirs(kPiece);
  for (off_t at = from; at < to;) {
    const std::size_t count = static_cast<std::size_t>(std::min<off_t>(to - at, kPiece));
    if (!ReadAt(dated, at, mine.data(), count) || !joined.Read(at - from, theirs.data(), count) ||
        std::memcmp(mine.data(), theirs.data(), count) != 0)
      return false;
    at += static_cast<off_t>(count);
  }
  return true;
}

// Whether the file stops inside a line at `length`: its byte before is not a line end.
bool StopsInsideALine(int fd, off_t length) {
  char last = '\n';
  return length > 0 && ReadAt(fd, length - 1, &last, 1) && last != '\n' && last != '\r';
}

// Appends `joined` from `from` on to the end of `dated` (now `size` bytes long) and flushes it to
// the disk; on a failure cuts the file back to `size`. Returns 0 or 61.
int AppendRest(int dated, off_t size, const Joined& joined, off_t from) {
  std::vector<char> piece(kPiece);
  bool whole = true;
  for (off_t at = from; whole && at < joined.size();) {
    const std::size_t count = static_cast<std::size_t>(std::min<off_t>(joined.size() - at, kPiece));
    if (!joined.Read(at, piece.data(), count)) {
      whole = false;
      break;
    }
    std::size_t written = 0;
    while (written < count) {
      const ssize_t n = ::write(dated, piece.data() + written, count - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        whole = false;
        break;
      }
      written += static_cast<std::size_t>(n);
    }
    at += static_cast<off_t>(count);
  }
  if (whole && ::fsync(dated) == 0) return 0;
  while (::ftruncate(dated, size) != 0 && errno == EINTR) {
  }
  return 61;
}

bool AllDigits(const std::string& text) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string JoinAsideName(const std::string& dated, std::uintmax_t length) {
  return "AUXFILES\\" + dated.substr(0, dated.size() - 4) + "@" + std::to_string(length) + ".LOG";
}

bool ParseJoinAsideName(const std::string& file_name, std::string& dated, std::uintmax_t& length,
                        bool& has_length) {
  if (IsDatedLogName(file_name)) {
    dated = file_name;
    length = 0;
    has_length = false;
    return true;
  }
  const std::size_t mark = file_name.find('@');
  if (mark != 8 || file_name.size() < 14 || file_name.compare(file_name.size() - 4, 4, ".LOG") != 0)
    return false;
  const std::string digits = file_name.substr(9, file_name.size() - 13);
  dated = file_name.substr(0, 8) + ".LOG";
  if (!IsDatedLogName(dated) || !AllDigits(digits)) return false;
  length = std::stoull(digits);
  has_length = true;
  return true;
}

int FinishJoin(const std::string& aside, const std::string& dated, std::uintmax_t length,
               bool has_length) {
  off_t aside_size = 0;
  const Descriptor aside_fd(OpenRegular(aside, O_RDONLY, aside_size));
  if (aside_fd.get() < 0) return errno == ENOENT ? 0 : 53;
  off_t size = 0;
  const Descriptor dated_fd(OpenRegular(dated, O_RDWR | O_APPEND, size));
  if (dated_fd.get() < 0) {
    if (errno != ENOENT) return 53;
    return con::NumberedFiles::rename(aside, dated);
  }
  // How much of the log the dated log holds already: a run that ended in the middle of the
  // append left its first part, or all of it before the aside was removed.
  int error = -1;
  if (has_length) {
    const off_t from = static_cast<off_t>(length);
    if (from <= size) {
      const Joined joined(aside_fd.get(), aside_size, StopsInsideALine(dated_fd.get(), from));
      if (StartsTheJoined(dated_fd.get(), from, size, joined))
        error = AppendRest(dated_fd.get(), size, joined, size - from);
    }
  } else if (aside_size <= size) {
    // An earlier version replaced the dated log whole: it ends with the aside or holds none of it.
    const Joined alone(aside_fd.get(), aside_size, false);
    if (StartsTheJoined(dated_fd.get(), size - aside_size, size, alone)) error = 0;
  }
  if (error < 0) {
    // None of it is there (or the dated log was changed meanwhile): all of it goes at the end.
    const Joined joined(aside_fd.get(), aside_size, StopsInsideALine(dated_fd.get(), size));
    error = AppendRest(dated_fd.get(), size, joined, 0);
  }
  if (error != 0) return error;
  ::unlink(con::native_path(aside).c_str());
  return 0;
}
