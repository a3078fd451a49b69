#include "slideshow/core/picture_jpeg_thumbnail.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>

#include "slideshow/core/native_file_name.h"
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

// The EXIF block of an APP1 marker starts with this name.
constexpr char kExifName[] = {'E', 'x', 'i', 'f', 0, 0};

// One decode at 1/denominator of the size, from the file's current position; with `exif` given,
// the EXIF data of the file's APP1 marker is copied into it. Plain data and the jmp_buf only
// between setjmp and the end, so nothing with a destructor is skipped by longjmp.
// With `cmyk_only`, a file whose samples are not CMYK or YCCK is left undecoded (`other`); with
// `header_only`, nothing is decoded once the size and the EXIF data are known. `fast` trades
// quality for speed where the picture is decoded reduced (thumbnails).
outcome decode(std::FILE* file, unsigned denominator, QImage& image, std::uint32_t& width,
               std::uint32_t& height, QByteArray* exif, bool cmyk_only = false,
               bool header_only = false, bool fast = true) {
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
  // Read in small pieces: only the reduced picture is ever held, never the file.
  jpeg_stdio_src(&info, file);
  if (exif != nullptr) jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  if (exif != nullptr) {
    for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
      if (m->data_length <= sizeof kExifName || std::memcmp(m->data, kExifName, sizeof kExifName) != 0)
        continue;
      *exif = QByteArray(reinterpret_cast<const char*>(m->data) + sizeof kExifName,
                         static_cast<qsizetype>(m->data_length - sizeof kExifName));
      break;
    }
  }
  width = info.image_width;
  height = info.image_height;
  if (!picture_limits::acceptable(width, height)) {
    jpeg_destroy_decompress(&info);
    return outcome::too_large;
  }
  if (header_only) {
    jpeg_destroy_decompress(&info);
    return outcome::decoded;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  if (cmyk_only && !cmyk) {
    jpeg_destroy_decompress(&info);
    return outcome::other;
  }
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  info.scale_num = 1;
  info.scale_denom = denominator;
  if (denominator > 1 && fast) {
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

std::unique_ptr<std::FILE, int (*)(std::FILE*)> open_for_decoding(const QString& file_name) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      std::fopen(native_file_name::Encode(file_name).constData(), "rb"), &std::fclose);
  if (file) std::setvbuf(file.get(), nullptr, _IOFBF, 64 * 1024);
  return file;
}

}  // namespace

thumbnail decode_thumbnail(const QString& file_name, int min_width, int min_height,
                           bool with_exif) {
  thumbnail result;
  // Opened once: a picture too small for its reduced copy is decoded again from the start.
  const auto file = open_for_decoding(file_name);
  if (!file) return result;
  result.result = decode(file.get(), 8, result.image, result.width, result.height,
                         with_exif ? &result.exif : nullptr);
  if (result.result == outcome::decoded &&
      (result.image.width() < min_width || result.image.height() < min_height)) {
    std::rewind(file.get());
    result.result = decode(file.get(), 1, result.image, result.width, result.height, nullptr);
  }
  return result;
}

outcome decode_cmyk(const QString& file_name, QImage& image) {
  const auto file = open_for_decoding(file_name);
  if (!file) return outcome::other;
  // Only a file that starts as a JPEG does is handed to the decoder.
  const int first = std::fgetc(file.get());
  const int second = std::fgetc(file.get());
  if (first != 0xFF || second != 0xD8) return outcome::other;
  std::rewind(file.get());
  std::uint32_t width = 0, height = 0;
  return decode(file.get(), 1, image, width, height, nullptr, true);
}

header read_header(const QString& file_name) {
  header result;
  const auto file = open_for_decoding(file_name);
  if (!file) return result;
  QImage none;
  result.result = decode(file.get(), 1, none, result.width, result.height, &result.exif, false, true);
  return result;
}

outcome decode_scaled(const QString& file_name, unsigned denominator, QImage& image) {
  const auto file = open_for_decoding(file_name);
  if (!file) return outcome::unreadable;
  std::uint32_t width = 0, height = 0;
  return decode(file.get(), denominator, image, width, height, nullptr, false, false, false);
}

}  // namespace picture_jpeg
