#include "slideshow/ui/creators/work_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "slideshow/core/folder_lock.h"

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
  lock_fd = ::open(QFile::encodeName(folder + "/" + kLockName).constData(),
                   O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (lock_fd < 0) return errno == ENOENT;
  return ::flock(lock_fd, LOCK_EX | LOCK_NB) == 0;
}

// The sweep itself; the caller holds the parent's lock.
int RemoveStaleLocked(const QString& parent, const QString& prefix) {
  int removed = 0;
  const QStringList names = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden |
                                                   QDir::System | QDir::NoSymLinks);
  for (const QString& name : names) {
    if (!IsWorkFolderName(name, prefix)) continue;
    const QString folder = QDir(parent).filePath(name);
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    int lock_fd = -1;
    if (IsStale(folder, lock_fd) && QDir(folder).removeRecursively()) ++removed;
    if (lock_fd >= 0) ::close(lock_fd);
  }
  return removed;
}

std::unique_ptr<WorkFolder> MakeIn(const QString& parent, const QString& prefix, bool make_parent = true) {
  if (parent.isEmpty() || (make_parent ? !QDir().mkpath(parent) : !QFileInfo(parent).isDir())) return nullptr;
  const ParentLock guard(QFile::encodeName(parent).toStdString());
  // A folder made while another run sweeps could be taken for a left-over one.
  if (guard.state() == ParentLock::busy) return nullptr;
  if (guard.state() == ParentLock::locked) RemoveStaleLocked(parent, prefix);
  QByteArray name = QFile::encodeName(QDir(parent).filePath(prefix + "XXXXXX"));
  if (::mkdtemp(name.data()) == nullptr) return nullptr;
  // A folder without its lock file would look left over to the next sweep: none is used then.
  const int lock_fd = ::open((name + "/" + kLockName).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (lock_fd < 0) {
    ::rmdir(name.constData());
    return nullptr;
  }
  // Where the file system has no locks the folder is simply never taken for a left-over one.
  ::flock(lock_fd, LOCK_EX | LOCK_NB);
  return std::make_unique<WorkFolder>(QFile::decodeName(name), lock_fd);
}

}  // namespace

WorkFolder::~WorkFolder() {
  QDir(path_).removeRecursively();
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
  const ParentLock guard(QFile::encodeName(parent).toStdString());
  return guard.state() == ParentLock::locked ? RemoveStaleLocked(parent, prefix) : 0;
}

}  // namespace work_folder
