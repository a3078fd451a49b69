#include "slideshow/core/picture_staged_file.h"

#include "slideshow/core/file_extension.h"
#include "slideshow/core/native_file_name.h"

#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool picture_write_whole(const QString& path, const QByteArray& bytes) {
  const int fd = ::open(native_file_name::Encode(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = slideshow::WriteAll(fd, std::string_view(bytes.constData(), size_t(bytes.size())));
  if (ok && ::fsync(fd) != 0 && errno != EINVAL) ok = false;
  if (::close(fd) != 0) ok = false;
  return ok;
}

picture_staged_file::picture_staged_file(const QString& target) {
  // Named with the target's own bytes, so a target named in an 8-bit code page gets its
  // temporary beside it like any other; the temporary ends in the target's extension, by which
  // the picture writers choose the format.
  const QFileInfo info(target);
  if (info.fileName().isEmpty()) return;
  const QByteArray tail = native_file_name::Encode(file_extension::Of(target));
  const QByteArray name = native_file_name::Encode(target);
  // The picture library and the metadata writer write the temporary by its name.
  if (file_.open(std::string(name.constData(), size_t(name.size())),
                 std::string_view(tail.constData(), size_t(tail.size()))) &&
      file_.close_for_writer())
    temp_path_ = native_file_name::Decode(QByteArray::fromStdString(file_.temp_path()));
}

bool picture_staged_file::write(const QByteArray& bytes) {
  return !temp_path_.isEmpty() && picture_write_whole(temp_path_, bytes);
}

bool picture_staged_file::commit() {
  if (temp_path_.isEmpty() || !file_.commit()) return false;
  temp_path_.clear();
  return true;
}
