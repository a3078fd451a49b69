#include "exercise/read_whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/runtime.h"

std::optional<std::string> ReadWholeFile(const std::string& name) {
  const int fd = ::open(con::native_path(name).c_str(), O_RDONLY | O_CLOEXEC);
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
      return std::nullopt;  // a folder, or a read error
    }
  }
  ::close(fd);
  return bytes;
}
