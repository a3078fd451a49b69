#include "slideshow/core/picture_wrapper.h"

#include "slideshow/core/file_extension.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "slideshow/core/native_file_name.h"
#include "slideshow/core/picture_jpeg_thumbnail.h"
#include "slideshow/core/picture_limits.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/core/picture_staged_file.h"

namespace picture_bitmap {

QImage opaque(const QImage& graphic, QColor background) {
  if (graphic.isNull() || !graphic.hasAlphaChannel()) return graphic;
  QImage flat(graphic.size(), QImage::Format_RGB32);
  flat.setDotsPerMeterX(graphic.dotsPerMeterX());
  flat.setDotsPerMeterY(graphic.dotsPerMeterY());
  flat.fill(background);
  QPainter painter(&flat);
  painter.drawImage(0, 0, graphic);
  return flat;
}

QString extension(const QString& file_name) { return file_extension::LowerOf(file_name).mid(1); }

bool open_reader(const QString& file_name, QFile& file, QImageReader& reader) {
  if (!native_file_name::OpenForReading(file, file_name)) return false;
  reader.setDevice(&file);
  // A file opened by a name in an 8-bit code page has no name of its own to guess from.
  if (file.fileName().isEmpty()) reader.setFormat(extension(file_name).toLatin1());
  // Qt's readers refuse by default what needs more than 128 MB (a 45-megapixel photo); the
  // limit is the whole process's, and every reader goes as far as the holder does.
  QImageReader::setAllocationLimit(picture_limits::kQtAllocationLimitMb);
  return true;
}

bool claims_acceptable_size(QImageReader& reader) {
  const QSize claimed = reader.size();
  return !claimed.isValid() || picture_limits::acceptable(claimed.width(), claimed.height());
}

read_result read_with_qt(const QString& file_name, QImage& out, QColor background) {
  QFile file;
  QImageReader reader;
  if (!open_reader(file_name, file, reader)) return read_result::failed;
  reader.setAutoTransform(false);
  if (!claims_acceptable_size(reader)) return read_result::too_large;
  QImage read;
  if (!reader.read(&read)) return read_result::failed;
  out = opaque(read, background);
  return read_result::ok;
}

bool write_with_qt(const QString& path, const char* format, const QImage& picture, int quality) {
  if (picture.isNull()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  if (!writer.write(picture)) return false;
  buffer.close();
  return picture_write_whole(path, bytes);
}

}  // namespace picture_bitmap

namespace {

using namespace picture_devil;

// Bytes in one sample of a pixel type; 0 for a type the library does not name.
int sample_bytes(ILint type) {
  switch (type) {
    case 0x1400: case 0x1401: return 1;              // (unsigned) byte
    case 0x1402: case 0x1403: case 0x140B: return 2;  // (unsigned) short, half
    case 0x1404: case 0x1405: case 0x1406: return 4;  // (unsigned) int, float
    case 0x140A: return 8;                            // double
    default: return 0;
  }
}

// Whether the bound image's description adds up: its sample type, bytes per sample and per
// pixel agree, and its data holds every pixel. The library's reader of 16-bit PNM files (the
// default of many editors) gets this wrong: it calls the samples 16-bit and 1 byte at once, and
// keeps half the bytes the picture needs, so its pixels must never be read.
bool library_image_sound(const entry_points& il) {
  const std::int64_t width = il.ilGetInteger(IL_IMAGE_WIDTH);
  const std::int64_t height = il.ilGetInteger(IL_IMAGE_HEIGHT);
  const std::int64_t depth = il.ilGetInteger(IL_IMAGE_DEPTH);
  const std::int64_t channels = il.ilGetInteger(IL_IMAGE_CHANNELS);
  const std::int64_t per_sample = il.ilGetInteger(IL_IMAGE_BPC);
  const std::int64_t per_pixel = il.ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
  const std::int64_t size = il.ilGetInteger(IL_IMAGE_SIZE_OF_DATA);
  return picture_limits::acceptable(width, height) && depth >= 1 && channels >= 1 &&
         per_sample == sample_bytes(il.ilGetInteger(IL_IMAGE_TYPE)) &&
         per_pixel == channels * per_sample && size >= width * height * depth * per_pixel;
}

// The bound image's pixels, 8-bit BGR after ilConvertImage, as an RGB32 picture; a null picture
// when the library's description of them does not add up.
QImage image_from_library(const entry_points& il) {
  if (!library_image_sound(il) || il.ilGetInteger(IL_IMAGE_TYPE) != ILint(IL_UNSIGNED_BYTE) ||
      il.ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL) != 3)
    return QImage();
  const ILint width = il.ilGetInteger(IL_IMAGE_WIDTH);
  const ILint height = il.ilGetInteger(IL_IMAGE_HEIGHT);
  const ILubyte* data = il.ilGetData();
  if (data == nullptr) return QImage();
  const bool bottom_up = il.ilGetInteger(IL_IMAGE_ORIGIN) == ILint(IL_ORIGIN_LOWER_LEFT);
  QImage out(width, height, QImage::Format_RGB32);
  if (out.isNull()) return out;
  const std::size_t stride = std::size_t(width) * 3;
  for (int y = 0; y < height; ++y) {
    const ILubyte* in = data + stride * std::size_t(bottom_up ? height - 1 - y : y);
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x, in += 3) line[x] = qRgb(in[2], in[1], in[0]);
  }
  return out;
}

// Makes the bound image an 8-bit BGR copy of `picture`, whatever origin the library keeps.
bool image_to_library(const entry_points& il, const QImage& picture) {
  if (picture.isNull()) return false;
  const QImage source = picture_bitmap::opaque(picture).convertToFormat(QImage::Format_RGB32);
  const int width = source.width(), height = source.height();
  if (il.ilTexImage(ILuint(width), ILuint(height), 1, 3, IL_BGR, IL_UNSIGNED_BYTE, nullptr) !=
      IL_TRUE)
    return false;
  ILubyte* data = il.ilGetData();
  if (data == nullptr) return false;
  const bool bottom_up = il.ilGetInteger(IL_IMAGE_ORIGIN) == ILint(IL_ORIGIN_LOWER_LEFT);
  const std::size_t stride = std::size_t(width) * 3;
  for (int y = 0; y < height; ++y) {
    ILubyte* out = data + stride * std::size_t(bottom_up ? height - 1 - y : y);
    const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < width; ++x, out += 3) {
      out[0] = ILubyte(qBlue(line[x]));
      out[1] = ILubyte(qGreen(line[x]));
      out[2] = ILubyte(qRed(line[x]));
    }
  }
  return true;
}

}  // namespace

class_picture_wrapper::class_picture_wrapper(const QString& folder) : library_folder(folder) {
  devil_ = bind(folder);
  if (devil_ != nullptr) {
    library_missing = false;
    background = Qt::white;
  }
}

bool class_picture_wrapper::load_with_library(const QString& file_name) {
  std::lock_guard turn(library_turn());
  devil_->ilGenImages(1, &image_name);
  devil_->ilBindImage(image_name);
  bool ok = devil_->ilLoadImage(native_file_name::Encode(file_name).constData()) == IL_TRUE &&
            library_image_sound(*devil_) &&
            devil_->ilConvertImage(IL_BGR, IL_UNSIGNED_BYTE) == IL_TRUE;
  if (ok) {
    image = image_from_library(*devil_);
    ok = !image.isNull();
  }
  devil_->ilDeleteImages(1, &image_name);
  return ok;
}

int class_picture_wrapper::load(const QString& file_name) {
  const QString ext = picture_bitmap::extension(file_name);
  if (ext == QLatin1String("bmp") || ext == QLatin1String("wmf") ||
      ext == QLatin1String("gif") || ext == QLatin1String("ico")) {
    if (picture_bitmap::read_with_qt(file_name, image, background) ==
        picture_bitmap::read_result::ok)
      return 1;
    picture_messages::show(picture_messages::could_not_open(file_name));
    return 0;
  }
  if (devil_ == nullptr) {
    picture_messages::show(picture_messages::could_not_open(file_name));
    return 0;
  }
  // A header that claims more pixels than the holder takes is refused before DevIL allocates
  // them; Qt can tell the claimed size of the common formats without decoding.
  bool acceptable = true;
  {
    QFile file;
    QImageReader reader;
    if (picture_bitmap::open_reader(file_name, file, reader))
      acceptable = picture_bitmap::claims_acceptable_size(reader);
  }
  if (!acceptable) {
    picture_messages::show(picture_messages::could_not_open(file_name));
    return 0;
  }
  // CMYK JPEGs are decoded here: the library would show them inverted.
  switch (picture_jpeg::decode_cmyk(file_name, image)) {
    case picture_jpeg::outcome::decoded:
      return 1;
    case picture_jpeg::outcome::too_large:
      picture_messages::show(picture_messages::could_not_open(file_name));
      return 0;
    default:
      break;
  }
  // What the library cannot read soundly, Qt's readers may (16-bit PNM files among them).
  if (load_with_library(file_name) ||
      picture_bitmap::read_with_qt(file_name, image, background) == picture_bitmap::read_result::ok)
    return 1;
  picture_messages::show(picture_messages::could_not_open(file_name));
  return 0;
}

int class_picture_wrapper::save(const QString& file_name, const QString& written_path) {
  const QString target = written_path.isEmpty() ? file_name : written_path;
  const QString ext = picture_bitmap::extension(file_name);
  if (!gif_to_bitmap()) {
    picture_messages::show(picture_messages::could_not_save(file_name));
    return 0;
  }
  if (ext == QLatin1String("bmp")) {
    if (picture_bitmap::write_with_qt(target, "bmp", image)) return 1;
    picture_messages::show(picture_messages::could_not_save(file_name));
    return 0;
  }
  if (devil_ == nullptr) {
    picture_messages::show(picture_messages::could_not_save(file_name));
    return 0;
  }
  // Saves need no image name of their own; one is made anyway so the library's default image
  // is never disturbed.
  std::lock_guard turn(library_turn());
  ILuint save_name = 0;
  devil_->ilGenImages(1, &save_name);
  devil_->ilBindImage(save_name);
  bool ok = image_to_library(*devil_, image);
  if (ok && (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") ||
             ext == QLatin1String("jpe"))) {
    // A quality below 100 asked for a .jpg file is used; anything else gets the library's own
    // default, set explicitly so that an earlier save's quality never carries over.
    // A quality outside 1-100 (a compression above 100 %) is taken as the nearest one.
    const int clamped = std::clamp(quality, 1, 100);
    const bool asked = ext == QLatin1String("jpg") && quality_set && clamped < 100;
    devil_->ilSetInteger(IL_JPG_QUALITY, asked ? clamped : kDefaultJpegQuality);
  }
  if (ok) {
    // Encoded in memory, then written and checked here: the library's own file writing reports
    // success when the disk is full or a size limit cuts the file.
    const ILenum type = devil_->ilTypeFromExt(native_file_name::Encode(file_name).constData());
    const ILuint size = type == IL_TYPE_UNKNOWN ? 0 : devil_->ilDetermineSize(type);
    QByteArray bytes;
    if (size > 0) bytes.resize(qsizetype(size));
    const ILuint written = size > 0 ? devil_->ilSaveL(type, bytes.data(), size) : 0;
    ok = written > 0 && written <= size;
    if (ok) {
      bytes.truncate(qsizetype(written));
      ok = picture_write_whole(target, bytes);
    }
  }
  devil_->ilDeleteImages(1, &save_name);
  if (!ok) {
    picture_messages::show(picture_messages::could_not_save(file_name));
    return 0;
  }
  return 1;
}

bool class_picture_wrapper::set_image(const QImage& graphic) {
  image = graphic;
  return true;
}

int class_picture_wrapper::get_image(QImage& target) const {
  target = image;
  return 1;
}

void class_picture_wrapper::set_quality(int q) {
  quality_set = true;
  quality = q;
}

bool class_picture_wrapper::gif_to_bitmap() {
  if (image.isNull()) return false;
  image = picture_bitmap::opaque(image, background);
  return true;
}

bool class_picture_wrapper::bitmap_to_library() {
  if (devil_ == nullptr || !gif_to_bitmap()) return false;
  std::lock_guard turn(library_turn());
  devil_->ilGenImages(1, &image_name);
  devil_->ilBindImage(image_name);
  if (image_to_library(*devil_, image)) return true;
  devil_->ilDeleteImages(1, &image_name);
  return false;
}

bool class_picture_wrapper::library_to_bitmap() {
  if (devil_ == nullptr) return false;
  std::lock_guard turn(library_turn());
  QImage scaled = image_from_library(*devil_);
  devil_->ilDeleteImages(1, &image_name);
  if (scaled.isNull()) return false;
  image = scaled;
  return true;
}

bool class_picture_wrapper::scale(int width, int height) {
  if (!picture_limits::acceptable(width, height) || devil_ == nullptr) return false;
  // One turn from the picture's way in to its way out: the scaled image is the bound one.
  std::lock_guard turn(library_turn());
  if (!bitmap_to_library()) return false;
  devil_->iluImageParameter(ILU_FILTER, ILU_SCALE_LANCZOS3);
  // The third argument is a depth of 10; Lanczos3 scaling of a flat picture keeps its depth of 1
  // whatever depth it is given.
  if (devil_->iluScale(ILuint(width), ILuint(height), 10) != IL_TRUE ||
      devil_->ilConvertImage(IL_BGR, IL_UNSIGNED_BYTE) != IL_TRUE) {
    devil_->ilDeleteImages(1, &image_name);
    return false;
  }
  return library_to_bitmap();
}
