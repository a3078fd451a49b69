// Small pictures and folders that the picture holder's tests make for themselves.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include "slideshow/core/picture_messages.h"

namespace picture_fixture {

// Colours of a 3 × 2 grid of blocks, row by row; all far apart, so a turned or mirrored copy is
// told apart even after JPEG compression.
inline const std::vector<QRgb>& grid_colours() {
  static const std::vector<QRgb> colours = {qRgb(255, 0, 0),   qRgb(0, 255, 0),
                                            qRgb(0, 0, 255),   qRgb(255, 255, 0),
                                            qRgb(0, 255, 255), qRgb(255, 0, 255)};
  return colours;
}

// A picture of 3 × 2 solid blocks of `block` pixels each.
inline QImage block_grid(int block = 16) {
  QImage image(3 * block, 2 * block, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, grid_colours()[std::size_t((y / block) * 3 + x / block)]);
  return image;
}

// The colour index of the block whose centre is at block column bx, row by, or -1 when the
// pixel there is near none of the grid colours.
inline int block_at(const QImage& image, int bx, int by, int block = 16) {
  const QRgb pixel = image.pixel(bx * block + block / 2, by * block + block / 2);
  for (std::size_t i = 0; i < grid_colours().size(); ++i) {
    const QRgb c = grid_colours()[i];
    if (std::abs(qRed(c) - qRed(pixel)) < 40 && std::abs(qGreen(c) - qGreen(pixel)) < 40 &&
        std::abs(qBlue(c) - qBlue(pixel)) < 40)
      return int(i);
  }
  return -1;
}

// The picture's blocks as colour indexes, row by row.
inline std::vector<int> blocks_of(const QImage& image, int block = 16) {
  std::vector<int> out;
  for (int by = 0; by < image.height() / block; ++by)
    for (int bx = 0; bx < image.width() / block; ++bx) out.push_back(block_at(image, bx, by, block));
  return out;
}

inline bool write_jpeg(const QImage& image, const QString& path, int quality = 95) {
  QImageWriter writer(path, "jpeg");
  writer.setQuality(quality);
  return writer.write(image);
}

inline bool write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray read_file(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Sets EXIF tags of an existing JPEG, given as key/value texts.
inline void set_exif(const QString& path,
                     const std::vector<std::pair<std::string, std::string>>& tags) {
  auto image = Exiv2::ImageFactory::open(native(path));
  image->readMetadata();
  Exiv2::ExifData data = image->exifData();
  for (const auto& [key, value] : tags) data[key] = value;
  image->setExifData(data);
  image->writeMetadata();
}

inline void set_orientation(const QString& path, int value) {
  auto image = Exiv2::ImageFactory::open(native(path));
  image->readMetadata();
  Exiv2::ExifData data = image->exifData();
  data["Exif.Image.Orientation"] = uint16_t(value);
  image->setExifData(data);
  image->writeMetadata();
}

// The Orientation tag of a file, or -1 when it has none.
inline long orientation_of(const QString& path) {
  auto image = Exiv2::ImageFactory::open(native(path));
  image->readMetadata();
  const auto found = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
  return found == image->exifData().end() ? -1 : found->toLong();
}

inline std::string exif_text(const QString& path, const std::string& key) {
  auto image = Exiv2::ImageFactory::open(native(path));
  image->readMetadata();
  const auto found = image->exifData().findKey(Exiv2::ExifKey(key));
  return found == image->exifData().end() ? std::string() : found->toString();
}

// Records the holder's messages while it lives.
class message_recorder {
 public:
  message_recorder()
      : previous_(picture_messages::set_sink([this](const QString& m) { messages.push_back(m); })) {}
  ~message_recorder() { picture_messages::set_sink(previous_); }
  std::vector<QString> messages;

 private:
  picture_messages::sink previous_;
};

// Program folders: one where DevIL is the system's (when installed), one where it is absent.
inline QString folder_with_system_devil() { return QString(); }
inline QString folder_without_devil() { return QStringLiteral(PICTURE_NO_DEVIL_DIR); }

}  // namespace picture_fixture
