#include "slideshow/ui/viewing/picture_loading.h"

#include "slideshow/core/file_extension.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "slideshow/core/picture.h"
#include "slideshow/core/picture_exif.h"
#include "slideshow/core/picture_jpeg_thumbnail.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/core/picture_wrapper.h"
#include "slideshow/ui/viewing/player_rules.h"

namespace picture_loading {

namespace {

// A TColor value (0x00BBGGRR) as a colour.
QColor ColourOf(uint32_t value) {
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Icons are drawn on the icon background, so their transparent parts show in it. A JPEG goes to
// the program's own decoder, which takes camera-sized pictures and hands back what it says of a
// damaged one (`warning`) instead of printing it at every reading.
QImage ReadOwnFormat(const Request& request, QString* warning) {
  QImage image;
  const picture_jpeg::outcome jpeg = picture_jpeg::decode_whole(request.path, image, warning);
  if (jpeg == picture_jpeg::outcome::decoded) return image;
  if (jpeg != picture_jpeg::outcome::other) return QImage();
  QFile file;
  QImageReader reader;
  if (!picture_bitmap::open_reader(request.path, file, reader) ||
      !picture_bitmap::claims_acceptable_size(reader))
    return QImage();
  reader.setAutoTransform(false);
  image = reader.read();
  if (image.isNull() || !request.icon) return image;
  QImage drawn(image.size(), QImage::Format_RGB32);
  drawn.fill(ColourOf(request.icon_background));
  QPainter painter(&drawn);
  painter.drawImage(0, 0, image);
  painter.end();
  return drawn;
}

// A JPEG larger than the show's screen, decoded at the decoder's scale for it and brought to the
// size it is shown at there, so a show holds no more of a picture than the screen shows; a null
// image when the picture is not reduced (it is then read as any other).
QImage ReadReduced(const Request& request, QSize& full_size, QString* warning) {
  const QString ext = file_extension::LowerOf(request.path);
  if (!request.screen.isValid() || request.icon || (ext != ".jpg" && ext != ".jpeg")) return QImage();
  const picture_jpeg::header header = picture_jpeg::read_header(request.path);
  if (header.result != picture_jpeg::outcome::decoded) return QImage();
  int width = int(header.width), height = int(header.height);
  bool on_its_side = false;
  if (request.exif_rotation && !header.exif.isEmpty()) {
    // Orientations 5 to 8 stand the picture on its side: it is fitted to the screen turned.
    picture_exif exif;
    const std::optional<long> orientation = exif.process_exif_block(header.exif) ? exif.orientation() : std::nullopt;
    on_its_side = orientation && *orientation >= 5 && *orientation <= 8;
    if (on_its_side) std::swap(width, height);
  }
  const unsigned denominator =
      player_rules::decode_denominator(width, height, request.screen.width(), request.screen.height());
  if (denominator == 1) return QImage();
  // The rest of the way to the fitted size as the rows come (as the file stands, before any turn),
  // rather than at every paint of the player: the larger decode is never held.
  const player_rules::Placement fitted =
      player_rules::fit_to_screen(width, height, request.screen.width(), request.screen.height());
  const QSize shown = on_its_side ? QSize(fitted.height, fitted.width) : QSize(fitted.width, fitted.height);
  QImage image;
  if (picture_jpeg::decode_scaled(request.path, denominator, image, shown, warning) !=
      picture_jpeg::outcome::decoded)
    return QImage();
  full_size = QSize(width, height);
  return image;
}

}  // namespace

Request WholePicture(Request request) {
  request.screen = QSize();
  return request;
}

bool IsOwnFormat(const QString& ext) {
  static const QStringList own_formats = {".bmp", ".wmf", ".gif", ".ico", ".jpg", ".jpeg"};
  return own_formats.contains(ext);
}

Result Load(const Request& request) {
  Result result;
  picture_messages::capture messages;
  if (request.own_format) {
    QString warning;
    QImage image = ReadReduced(request, result.full_size, &warning);
    result.reduced = !image.isNull();
    if (!result.reduced) image = ReadOwnFormat(request, &warning);
    if (!image.isNull() && !warning.isEmpty()) result.warnings << request.path + ": " + warning;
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
  if (!request.name.isEmpty() && request.name != request.path) {
    for (QString& message : result.messages) message.replace(request.path, request.name);
    for (QString& warning : result.warnings) warning.replace(request.path, request.name);
  }
  if (request.remove_after) {
    if (result.reduced)
      result.kept_copy = request.path;
    else
      QFile::remove(request.path);
  }
  return result;
}

}  // namespace picture_loading
