#include "slideshow/ui/main_window/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tavrolin {

bool wants_single_instance(const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments)
    if (a.size() == 2 && a[0] == '/' && (a[1] == 's' || a[1] == 'S')) return true;
  return false;
}

std::string instance_lock_path() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder;
  if (runtime && *runtime && std::filesystem::is_directory(runtime)) {
    folder = runtime;
  } else {
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec).string();
    if (folder.empty()) folder = "/tmp";
  }
  // Outside XDG_RUNTIME_DIR the folder is shared by every user: the user id keeps locks apart.
  return folder + "/Tavrolin-" + std::to_string(getuid()) + ".lock";
}

bool take_instance_lock(bool single_instance, const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (single_instance) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return false;
    }
  }
  // Kept open for the whole run: the descriptor holds the lock.
  flock(fd, LOCK_SH);
  return true;
}

}  // namespace tavrolin
