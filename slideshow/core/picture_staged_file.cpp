#include "slideshow/core/picture_staged_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>

picture_staged_file::picture_staged_file(const QString& target) : target_(target) {
  const QFileInfo info(target);
  if (info.fileName().isEmpty() || info.isDir()) return;
  const QString suffix = info.suffix();
  QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() +
                      QStringLiteral(".XXXXXX") +
                      (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix));
  temp.setAutoRemove(false);
  if (!temp.open()) return;
  temp_path_ = temp.fileName();
}

picture_staged_file::~picture_staged_file() {
  if (!temp_path_.isEmpty()) QFile::remove(temp_path_);
}

bool picture_staged_file::commit() {
  if (temp_path_.isEmpty()) return false;
  const QByteArray from = QFile::encodeName(temp_path_);
  const QByteArray to = QFile::encodeName(target_);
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
