/*
 * Reads a file into a string block by block until end of file, retrying reads that a signal
 * interrupts; any failure leaves the string empty.
 */
#include "tools/read_whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace whole_file {

bool read(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char block[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n > 0) {
      bytes.append(block, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      ::close(fd);
      // Emptied, so a partly read file cannot pass as a whole one.
      bytes.clear();
      return false;
    }
  }
  ::close(fd);
  return true;
}

}  // namespace whole_file
