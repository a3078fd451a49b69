#include "slideshow/core/picture_file_bytes.h"

picture_file_bytes::picture_file_bytes(const QString& file_name) : file_(file_name) {
  if (!file_.open(QIODevice::ReadOnly) || file_.size() <= 0) return;
  data_ = file_.map(0, file_.size());
  if (data_ != nullptr) {
    size_ = static_cast<std::size_t>(file_.size());
    return;
  }
  // Not mappable (a pipe, some network file systems): the bytes as far as they can be read.
  copy_ = file_.readAll();
  if (copy_.isEmpty()) return;
  data_ = reinterpret_cast<const unsigned char*>(copy_.constData());
  size_ = static_cast<std::size_t>(copy_.size());
}
