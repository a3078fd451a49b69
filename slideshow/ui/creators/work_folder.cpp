#include "slideshow/ui/creators/work_folder.h"

#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "slideshow/core/folder_lock.h"
#include "slideshow/core/native_file_name.h"

namespace work_folder {
namespace {

const char kLockName[] = ".lock";

using ParentLock = slideshow::FolderLock;

bool IsAsciiLetterOrDigit(QChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsWorkFolderName(const QString& name, const QString& prefix) {
  if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) return false;
  for (int i = prefix.size(); i < name.size(); ++i)
    if (!IsAsciiLetterOrDigit(name[i])) return false;
  return true;
}

// Whether the folder is left over: its lock file is free (then it stays locked by us through
// `lock_fd` until the folder is gone) or missing. A lock that cannot be tested counts as held.
bool IsStale(const QString& folder, int& lock_fd) {
  lock_fd = ::open(native_file_name::Bytes(folder + "/" + kLockName).c_str(),
                   O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (lock_fd < 0) return errno == ENOENT;
  return ::flock(lock_fd, LOCK_EX | LOCK_NB) == 0;
}

// Removes a folder with all it holds, by the name's own bytes (a folder beside an output named in
// an 8-bit code page has such a name); links inside are removed, never followed.
bool RemoveTree(const QString& folder) {
  std::error_code failed;
  std::filesystem::remove_all(native_file_name::Bytes(folder), failed);
  return !failed;
}

// The sweep itself; the caller holds the parent's lock.
int RemoveStaleLocked(const QString& parent, const QString& prefix) {
  int removed = 0;
  for (const QString& name : native_file_name::Entries(parent, native_file_name::Kind::folders)) {
    if (!IsWorkFolderName(name, prefix)) continue;
    const QString folder = QDir(parent).filePath(name);
    // A link to a folder is never followed into and emptied.
    struct stat info {};
    if (::lstat(native_file_name::Bytes(folder).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    int lock_fd = -1;
    if (IsStale(folder, lock_fd) && RemoveTree(folder)) ++removed;
    if (lock_fd >= 0) ::close(lock_fd);
  }
  return removed;
}

std::unique_ptr<WorkFolder> MakeIn(const QString& parent, const QString& prefix, bool make_parent = true) {
  if (parent.isEmpty()) return nullptr;
  if (make_parent) {
    // The name's own bytes: a folder named in an 8-bit code page is made as it is named.
    std::error_code ignored;
    std::filesystem::create_directories(native_file_name::Bytes(parent), ignored);
  }
  if (!native_file_name::Stat(parent).isFolder) return nullptr;
  const ParentLock guard(native_file_name::Bytes(parent));
  // A folder made while another run sweeps could be taken for a left-over one.
  if (guard.state() == ParentLock::busy) return nullptr;
  if (guard.state() == ParentLock::locked) RemoveStaleLocked(parent, prefix);
  QByteArray name = QByteArray::fromStdString(native_file_name::Bytes(QDir(parent).filePath(prefix + "XXXXXX")));
  if (::mkdtemp(name.data()) == nullptr) return nullptr;
  // A folder without its lock file would look left over to the next sweep: none is used then.
  const int lock_fd = ::open((name + "/" + kLockName).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (lock_fd < 0) {
    ::rmdir(name.constData());
    return nullptr;
  }
  // Where the file system has no locks the folder is simply never taken for a left-over one.
  ::flock(lock_fd, LOCK_EX | LOCK_NB);
  return std::make_unique<WorkFolder>(native_file_name::Decode(name), lock_fd);
}

}  // namespace

WorkFolder::~WorkFolder() {
  RemoveTree(path_);
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::unique_ptr<WorkFolder> Make(const QString& parent, const QString& prefix) {
  if (auto folder = MakeIn(parent, prefix)) return folder;
  return MakeIn(QDir::tempPath(), prefix);
}

std::unique_ptr<WorkFolder> MakeBeside(const QString& parent, const QString& prefix) {
  return MakeIn(parent, prefix, false);
}

int RemoveStale(const QString& parent, const QString& prefix) {
  const ParentLock guard(native_file_name::Bytes(parent));
  return guard.state() == ParentLock::locked ? RemoveStaleLocked(parent, prefix) : 0;
}

}  // namespace work_folder
