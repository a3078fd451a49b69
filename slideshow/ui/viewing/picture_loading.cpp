#include "slideshow/ui/viewing/picture_loading.h"

#include <QColor>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include "slideshow/core/picture.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/core/picture_wrapper.h"

namespace picture_loading {

namespace {

// A TColor value (0x00BBGGRR) as a colour.
QColor ColourOf(uint32_t value) {
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Icons are drawn on the icon background, so their transparent parts show in it.
QImage ReadOwnFormat(const Request& request) {
  QFile file;
  QImageReader reader;
  if (!picture_bitmap::open_reader(request.path, file, reader)) return QImage();
  reader.setAutoTransform(false);
  QImage image = reader.read();
  if (image.isNull() || !request.icon) return image;
  QImage drawn(image.size(), QImage::Format_RGB32);
  drawn.fill(ColourOf(request.icon_background));
  QPainter painter(&drawn);
  painter.drawImage(0, 0, image);
  painter.end();
  return drawn;
}

}  // namespace

bool IsOwnFormat(const QString& ext) {
  static const QStringList own_formats = {".bmp", ".wmf", ".gif", ".ico", ".jpg", ".jpeg"};
  return own_formats.contains(ext);
}

Result Load(const Request& request) {
  Result result;
  picture_messages::capture messages;
  if (request.own_format) {
    QImage image = ReadOwnFormat(request);
    if (!image.isNull() && request.exif_rotation) {
      class_picture holder(request.library_folder);
      holder.take_graphic(image);
      holder.apply_exif_rotation(request.path);
      image = holder.image;
    }
    result.image = image;
    result.own_format_failed = image.isNull();
  } else {
    class_picture holder(request.library_folder);
    if (holder.load(request.path) == 1) result.image = holder.image;
  }
  result.messages = messages.take();
  if (result.own_format_failed) result.messages << picture_messages::could_not_open(request.path);
  // A private copy is no name the user knows: the picture is named as the show stores it.
  if (!request.name.isEmpty() && request.name != request.path)
    for (QString& message : result.messages) message.replace(request.path, request.name);
  if (request.remove_after) QFile::remove(request.path);
  return result;
}

}  // namespace picture_loading
