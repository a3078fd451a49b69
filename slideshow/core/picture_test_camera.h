// JPEG pictures of one colour for tests, made at test time and compressed a row at a time, so a
// camera-sized photo (45 megapixels) costs a few kilobytes of memory and of disk. The file is
// written whole through the tests' fixture writer, under the name's own bytes.
#pragma once

#include <QRgb>
#include <QString>

#include <cstdlib>
#include <string_view>
#include <vector>

#include <jpeglib.h>

#include "slideshow/core/native_file_name.h"
#include "tests/support/fixture_file.h"

namespace picture_camera {

// Writes a baseline JPEG of width x height pixels, each the samples of `pixel` (one per
// component, in `space`), stored as `stored` (JCS_UNKNOWN: the library's choice for `space`).
inline bool write_jpeg_of(const QString& path, int width, int height, const std::vector<JSAMPLE>& pixel,
                          J_COLOR_SPACE space, J_COLOR_SPACE stored = JCS_UNKNOWN) {
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &bytes, &size);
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
  const bool written = fixture_file::write_whole(native_file_name::Bytes(path),
                                                 std::string_view(reinterpret_cast<const char*>(bytes), size));
  std::free(bytes);
  return written;
}

// An RGB JPEG of one colour.
inline bool write_jpeg(const QString& path, int width, int height, QRgb colour) {
  return write_jpeg_of(path, width, height,
                       {JSAMPLE(qRed(colour)), JSAMPLE(qGreen(colour)), JSAMPLE(qBlue(colour))}, JCS_RGB);
}

}  // namespace picture_camera
