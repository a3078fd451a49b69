// JPEG decoding for list thumbnails through libjpeg-turbo's scaled decoder.
//
// The picture is decoded at one eighth of its size with the fastest settings; when that gives
// fewer than `min_width` pixels of width or `min_height` of height it is decoded again in full.
#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace picture_jpeg {

enum class outcome { decoded, unreadable, too_large };

struct thumbnail {
  outcome result = outcome::unreadable;
  QImage image;              // the decoded picture, RGB32
  std::uint32_t width = 0;   // the picture's true size, from the JPEG header
  std::uint32_t height = 0;
};

thumbnail decode_thumbnail(const QString& file_name, int min_width = 100, int min_height = 80);
// The same from a JPEG file's bytes already in memory (the caller reads the file once and also
// takes its EXIF data from these bytes).
thumbnail decode_thumbnail(const unsigned char* data, std::size_t size, int min_width = 100,
                           int min_height = 80);

}  // namespace picture_jpeg
