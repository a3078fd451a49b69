#include "slideshow/ui/creators/work_folder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace work_folder {
namespace {

const char kLockName[] = ".lock";

// The parent folder locked while it is swept or a folder is made in it. Another run holds it
// only for a sweep, so the wait is short; one that lasts beyond seconds counts as busy. Where the
// file system has no locks, no run can sweep there, and folders are made without it.
class ParentLock {
 public:
  enum State { locked, busy, unsupported };

  explicit ParentLock(const QString& folder) {
    fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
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
  ~ParentLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  ParentLock(const ParentLock&) = delete;
  ParentLock& operator=(const ParentLock&) = delete;
  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = busy;
};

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

std::unique_ptr<WorkFolder> MakeIn(const QString& parent, const QString& prefix) {
  if (parent.isEmpty() || !QDir().mkpath(parent)) return nullptr;
  const ParentLock guard(parent);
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

int RemoveStale(const QString& parent, const QString& prefix) {
  const ParentLock guard(parent);
  return guard.state() == ParentLock::locked ? RemoveStaleLocked(parent, prefix) : 0;
}

}  // namespace work_folder
