/*
 * Takes an exclusive flock on the folder's own descriptor, retrying a refused lock up to 500 times
 * 10 ms apart, about five seconds, before leaving the state busy. The lock lasts until the
 * destructor closes the descriptor.
 */
#include "slideshow/core/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace slideshow {

FolderLock::FolderLock(const std::string& folder) {
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    state_ = unsupported;
    return;
  }
  for (int tries = 0; tries < 500; ++tries) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      state_ = locked;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      state_ = unsupported;
      return;
    }
    ::usleep(10000);
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool IsLeftOver(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  // Closing the descriptor releases this test lock at once.
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

}  // namespace slideshow
