#include "slideshow/core/picture_staged_file.h"

#include "slideshow/core/native_file_name.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

bool picture_write_whole(const QString& path, const QByteArray& bytes) {
  const int fd = ::open(native_file_name::Encode(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  bool ok = true;
  while (left > 0) {
    const ssize_t n = ::write(fd, data, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n;
    left -= n;
  }
  if (ok && ::fsync(fd) != 0 && errno != EINVAL) ok = false;
  if (::close(fd) != 0) ok = false;
  return ok;
}

picture_staged_file::picture_staged_file(const QString& target) : target_(target) {
  // Made with the name's own bytes: a target named in an 8-bit code page gets its temporary
  // beside it like any other.
  const QFileInfo info(target);
  if (info.fileName().isEmpty()) return;
  struct stat existing {};
  if (::stat(native_file_name::Encode(target).constData(), &existing) == 0 && S_ISDIR(existing.st_mode))
    return;
  const QString suffix = info.suffix();
  const QByteArray tail = suffix.isEmpty() ? QByteArray() : "." + native_file_name::Encode(suffix);
  QByteArray name = native_file_name::Encode(info.absolutePath() + QStringLiteral("/.") +
                                             info.completeBaseName()) +
                    ".XXXXXX" + tail;
  const int fd = ::mkostemps(name.data(), int(tail.size()), O_CLOEXEC);
  if (fd < 0) return;
  ::close(fd);
  temp_path_ = native_file_name::Decode(name);
}

picture_staged_file::~picture_staged_file() {
  if (!temp_path_.isEmpty()) native_file_name::Remove(temp_path_);
}

bool picture_staged_file::write(const QByteArray& bytes) {
  return !temp_path_.isEmpty() && picture_write_whole(temp_path_, bytes);
}

bool picture_staged_file::commit() {
  if (temp_path_.isEmpty()) return false;
  const QByteArray from = native_file_name::Encode(temp_path_);
  const QByteArray to = native_file_name::Encode(target_);
  struct stat existing {};
  mode_t mode;
  if (::stat(to.constData(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::chmod(from.constData(), mode);
  if (std::rename(from.constData(), to.constData()) != 0) return false;
  temp_path_.clear();
  return true;
}
