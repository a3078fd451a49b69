// JPEG decoding through libjpeg-turbo: list thumbnails with its scaled decoder, and CMYK
// pictures in full.
//
// The picture is decoded at one eighth of its size with the fastest settings; when that gives
// fewer than `min_width` pixels of width or `min_height` of height it is decoded again in full.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace picture_jpeg {

// `other`: the file is not one the decoder was asked to take (decode_cmyk).
enum class outcome { decoded, unreadable, too_large, other };

struct thumbnail {
  outcome result = outcome::unreadable;
  QImage image;              // the decoded picture, RGB32
  std::uint32_t width = 0;   // the picture's true size, from the JPEG header
  std::uint32_t height = 0;
  QByteArray exif;  // the EXIF data in its TIFF form (after "Exif\0\0"); empty when none or not asked
};

// The file is opened once and read in small pieces. With `with_exif`, the EXIF data of its APP1
// marker comes along, so the caller need not open the file again for the orientation.
thumbnail decode_thumbnail(const QString& file_name, int min_width = 100, int min_height = 80,
                           bool with_exif = false);

// Decodes the whole picture, RGB32, when the file is a JPEG whose samples are CMYK or YCCK (the
// inverted form Adobe writes, where 255 is no ink); `other` for any other file. The image
// library hands such samples over uninverted, as if the four channels were RGBA.
outcome decode_cmyk(const QString& file_name, QImage& image);

// The size and EXIF data of a JPEG, from its header alone (nothing is decoded).
struct header {
  outcome result = outcome::unreadable;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  QByteArray exif;  // in its TIFF form, as for thumbnails; empty when none
};
header read_header(const QString& file_name);

// Decodes the whole picture at 1/denominator of its size (1, 2, 4 or 8: the decoder's own
// scales), RGB32, with the decoder's careful settings: a picture meant to be looked at. With a
// `target` smaller than that, the rows are averaged down to it as they are decoded, so the
// larger picture is never held.
// `warning`, when given, receives the decoder's first warning about the data of a picture that
// decoded all the same (damaged, or cut short with its missing part grey); empty when none.
outcome decode_scaled(const QString& file_name, unsigned denominator, QImage& image, QSize target = QSize(),
                      QString* warning = nullptr);

// The whole picture, RGB32, with the decoder's careful settings, whatever its colour space (no
// allocation limit but the holder's own); `other` when the file does not start as a JPEG.
outcome decode_whole(const QString& file_name, QImage& image, QString* warning = nullptr);

}  // namespace picture_jpeg
