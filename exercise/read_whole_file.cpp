#include "exercise/read_whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/numbered_files.h"
#include "console/runtime.h"

std::optional<std::string> ReadWholeFile(const std::string& name) {
  // Only a regular file is read: a FIFO or a device could keep the read waiting or never end.
  const int fd = con::open_regular_file(con::native_path(name), O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char block[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n > 0) {
      bytes.append(block, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      ::close(fd);
      return std::nullopt;  // a read error
    }
  }
  ::close(fd);
  return bytes;
}
