#include "console/group_share.h"

#include <sys/stat.h>
#include <unistd.h>

namespace con {
namespace {

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void share_with_folder_group(int fd, const std::string& path) {
  struct stat folder {};
  if (::stat(folder_of(path).c_str(), &folder) != 0 || !(folder.st_mode & S_IWGRP)) return;
  struct stat file {};
  if (::fstat(fd, &file) != 0 || file.st_uid != ::geteuid()) return;
  // Fails when the user is not in the folder's group: the bits below still help its members.
  if (file.st_gid != folder.st_gid) (void)::fchown(fd, static_cast<uid_t>(-1), folder.st_gid);
  const mode_t wanted = (file.st_mode & 07777) | S_IRGRP | S_IWGRP;
  if (wanted != (file.st_mode & 07777)) (void)::fchmod(fd, wanted);
}

}  // namespace con
