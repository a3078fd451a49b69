// Camera-sized JPEG pictures for tests, made at test time: one colour, written a row at a time,
// so a 45-megapixel photo costs a few kilobytes of memory and of disk.
#pragma once

#include <QRgb>
#include <QString>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace picture_camera {

// Writes a baseline JPEG of width x height pixels of one colour; false when it cannot.
inline bool write_jpeg(const QString& path, int width, int height, QRgb colour) {
  std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(std::size_t(width) * 3);
  for (int x = 0; x < width; ++x) {
    row[std::size_t(x) * 3] = JSAMPLE(qRed(colour));
    row[std::size_t(x) * 3 + 1] = JSAMPLE(qGreen(colour));
    row[std::size_t(x) * 3 + 2] = JSAMPLE(qBlue(colour));
  }
  JSAMPROW rows[1] = {row.data()};
  while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(file) == 0;
}

}  // namespace picture_camera
