#include "slideshow/core/picture_jpeg_thumbnail.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include <jpeglib.h>

#include "slideshow/core/picture_file_bytes.h"
#include "slideshow/core/picture_limits.h"

namespace picture_jpeg {
namespace {

struct error_exit_manager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

[[noreturn]] void on_error(j_common_ptr info) {
  auto* manager = reinterpret_cast<error_exit_manager*>(info->err);
  std::longjmp(manager->escape, 1);
}

void ignore_message(j_common_ptr, int) {}

// CMYK JPEGs (Adobe's inverted form, the only one in use) to RGB32.
void cmyk_row_to_rgb32(const JSAMPLE* in, QRgb* out, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, in += 4) {
    const int k = in[3];
    out[x] = qRgb(in[0] * k / 255, in[1] * k / 255, in[2] * k / 255);
  }
}

// One decode at 1/denominator of the size. Plain data and the jmp_buf only between setjmp and
// the end, so nothing with a destructor is skipped by longjmp.
outcome decode(const unsigned char* data, unsigned long size, unsigned denominator,
               QImage& image, std::uint32_t& width, std::uint32_t& height) {
  jpeg_decompress_struct info;
  error_exit_manager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = on_error;
  errors.base.emit_message = ignore_message;
  // Kept outside the setjmp scope so the longjmp path can free it.
  JSAMPLE* volatile cmyk_row = nullptr;
  if (setjmp(errors.escape)) {
    jpeg_destroy_decompress(&info);
    std::free(cmyk_row);
    image = QImage();
    return outcome::unreadable;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  width = info.image_width;
  height = info.image_height;
  if (!picture_limits::acceptable(width, height)) {
    jpeg_destroy_decompress(&info);
    return outcome::too_large;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  info.scale_num = 1;
  info.scale_denom = denominator;
  if (denominator > 1) {
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
  }
  jpeg_start_decompress(&info);
  image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                 QImage::Format_RGB32);
  if (image.isNull()) {
    jpeg_destroy_decompress(&info);
    return outcome::unreadable;
  }
  if (cmyk) cmyk_row = static_cast<JSAMPLE*>(std::malloc(std::size_t{info.output_width} * 4));
  while (info.output_scanline < info.output_height) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(info.output_scanline)));
    if (cmyk) {
      JSAMPROW rows[1] = {cmyk_row};
      jpeg_read_scanlines(&info, rows, 1);
      cmyk_row_to_rgb32(cmyk_row, line, info.output_width);
    } else {
      JSAMPROW rows[1] = {reinterpret_cast<JSAMPLE*>(line)};
      jpeg_read_scanlines(&info, rows, 1);
    }
  }
  // A picture cut short decodes with its missing part grey; that is still worth showing.
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::free(cmyk_row);
  return outcome::decoded;
}

}  // namespace

thumbnail decode_thumbnail(const unsigned char* data, std::size_t size, int min_width,
                           int min_height) {
  thumbnail result;
  if (data == nullptr || size == 0 || size > std::numeric_limits<unsigned long>::max()) return result;
  const auto length = static_cast<unsigned long>(size);
  result.result = decode(data, length, 8, result.image, result.width, result.height);
  if (result.result == outcome::decoded &&
      (result.image.width() < min_width || result.image.height() < min_height)) {
    result.result = decode(data, length, 1, result.image, result.width, result.height);
  }
  return result;
}

thumbnail decode_thumbnail(const QString& file_name, int min_width, int min_height) {
  const picture_file_bytes bytes(file_name);
  return decode_thumbnail(bytes.data(), bytes.size(), min_width, min_height);
}

}  // namespace picture_jpeg
