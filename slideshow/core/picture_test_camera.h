// JPEG pictures of one colour for tests, made at test time and written a row at a time, so a
// camera-sized photo (45 megapixels) costs a few kilobytes of memory and of disk.
#pragma once

#include <QFile>
#include <QRgb>
#include <QString>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace picture_camera {

// Writes a baseline JPEG of width x height pixels, each the samples of `pixel` (one per
// component, in `space`), stored as `stored` (JCS_UNKNOWN: the library's choice for `space`).
inline bool write_jpeg_of(const QString& path, int width, int height, const std::vector<JSAMPLE>& pixel,
                          J_COLOR_SPACE space, J_COLOR_SPACE stored = JCS_UNKNOWN) {
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = int(pixel.size());
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  if (stored != JCS_UNKNOWN) jpeg_set_colorspace(&info, stored);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row;
  row.reserve(std::size_t(width) * pixel.size());
  for (int x = 0; x < width; ++x) row.insert(row.end(), pixel.begin(), pixel.end());
  JSAMPROW rows[1] = {row.data()};
  while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(file) == 0;
}

// An RGB JPEG of one colour.
inline bool write_jpeg(const QString& path, int width, int height, QRgb colour) {
  return write_jpeg_of(path, width, height,
                       {JSAMPLE(qRed(colour)), JSAMPLE(qGreen(colour)), JSAMPLE(qBlue(colour))}, JCS_RGB);
}

}  // namespace picture_camera
