// A picture file's bytes in memory, read with one opening of the file: mapped where the system
// allows it, else read whole. The bytes stay valid while the object lives.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>

class picture_file_bytes {
 public:
  explicit picture_file_bytes(const QString& file_name);
  picture_file_bytes(const picture_file_bytes&) = delete;
  picture_file_bytes& operator=(const picture_file_bytes&) = delete;

  // Null (and size 0) when the file cannot be opened or is empty.
  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  QFile file_;
  QByteArray copy_;
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};
