#include "slideshow/core/picture_jpeg_thumbnail.h"

#include <QFile>

#include <algorithm>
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
  // The first warning about the data (a damaged or cut picture still decodes), as the decoder
  // words it; empty when there was none.
  char first_warning[JMSG_LENGTH_MAX];
};

[[noreturn]] void on_error(j_common_ptr info) {
  auto* manager = reinterpret_cast<error_exit_manager*>(info->err);
  std::longjmp(manager->escape, 1);
}

// Warnings are kept for the caller instead of going to standard error; trace messages go.
void keep_warning(j_common_ptr info, int level) {
  auto* manager = reinterpret_cast<error_exit_manager*>(info->err);
  if (level >= 0) return;
  if (manager->base.num_warnings++ == 0) manager->base.format_message(info, manager->first_warning);
}

// CMYK JPEGs (Adobe's inverted form, the only one in use) to RGB32.
void cmyk_row_to_rgb32(const JSAMPLE* in, QRgb* out, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, in += 4) {
    const int k = in[3];
    out[x] = qRgb(in[0] * k / 255, in[1] * k / 255, in[2] * k / 255);
  }
}

// Brings decoded rows, one at a time, from sw x sh down to tw x th (neither side larger) by
// averaging the area each target pixel covers: the reduced picture is made without ever holding
// the larger one. Plain data in one malloc'd block (it lives across the decoder's longjmp).
struct row_reducer {
  std::uint64_t sw, sh, tw, th;
  std::uint64_t first_row;  // the target row acc[0] gathers; acc[1] the one after it
  std::uint32_t* across;    // one source row brought to tw pixels, 3 channels, weight sw each
  std::uint64_t* acc;       // two target rows, 3 channels, weight sw * sh each
};

row_reducer* make_reducer(std::uint32_t sw, std::uint32_t sh, int tw, int th) {
  const std::size_t width = std::size_t(tw);
  void* block = std::calloc(1, sizeof(row_reducer) + width * 3 * sizeof(std::uint32_t) +
                                   width * 6 * sizeof(std::uint64_t) + 8);
  if (block == nullptr) return nullptr;
  auto* r = static_cast<row_reducer*>(block);
  r->sw = sw, r->sh = sh, r->tw = std::uint64_t(tw), r->th = std::uint64_t(th);
  auto* rest = reinterpret_cast<unsigned char*>(r + 1);
  r->acc = reinterpret_cast<std::uint64_t*>(rest);
  r->across = reinterpret_cast<std::uint32_t*>(rest + width * 6 * sizeof(std::uint64_t));
  return r;
}

// Adds source row `sy` (sw pixels) and writes every target row it completes into `image`.
void reduce_row(row_reducer& r, const QRgb* row, std::uint64_t sy, QImage& image) {
  const std::uint64_t tw = r.tw, sw = r.sw;
  std::memset(r.across, 0, tw * 3 * sizeof(std::uint32_t));
  // Source pixel x spans [x * tw, x * tw + tw), target pixel t spans [t * sw, t * sw + sw): a
  // source pixel, never wider than a target one, falls in one or two of them.
  for (std::uint64_t x = 0; x < sw; ++x) {
    const std::uint64_t from = x * tw, to = from + tw, t = from / sw, edge = (t + 1) * sw;
    const std::uint32_t c[3] = {std::uint32_t(qRed(row[x])), std::uint32_t(qGreen(row[x])),
                                std::uint32_t(qBlue(row[x]))};
    const std::uint32_t here = std::uint32_t(std::min(to, edge) - from);
    for (int k = 0; k < 3; ++k) r.across[t * 3 + k] += c[k] * here;
    if (to > edge)
      for (int k = 0; k < 3; ++k) r.across[(t + 1) * 3 + k] += c[k] * std::uint32_t(to - edge);
  }
  // The same down the rows: source row sy spans [sy * th, sy * th + th).
  const std::uint64_t from = sy * r.th, to = from + r.th, edge = (r.first_row + 1) * r.sh;
  const std::uint64_t here = std::min(to, edge) - from, after = to > edge ? to - edge : 0;
  std::uint64_t* next = r.acc + tw * 3;
  for (std::uint64_t i = 0; i < tw * 3; ++i) {
    r.acc[i] += std::uint64_t(r.across[i]) * here;
    next[i] += std::uint64_t(r.across[i]) * after;
  }
  if (to < edge || r.first_row >= r.th) return;
  const std::uint64_t whole = r.sw * r.sh;
  auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(r.first_row)));
  for (std::uint64_t t = 0; t < tw; ++t) {
    const std::uint64_t* a = r.acc + t * 3;
    line[t] = qRgb(int((a[0] + whole / 2) / whole), int((a[1] + whole / 2) / whole), int((a[2] + whole / 2) / whole));
  }
  std::memcpy(r.acc, next, tw * 3 * sizeof(std::uint64_t));
  std::memset(next, 0, tw * 3 * sizeof(std::uint64_t));
  ++r.first_row;
}

// The EXIF block of an APP1 marker starts with this name.
constexpr char kExifName[] = {'E', 'x', 'i', 'f', 0, 0};

// One decode at 1/denominator of the size, from the file's current position; with `exif` given,
// the EXIF data of the file's APP1 marker is copied into it. Plain data and the jmp_buf only
// between setjmp and the end, so nothing with a destructor is skipped by longjmp.
// With `cmyk_only`, a file whose samples are not CMYK or YCCK is left undecoded (`other`); with
// `header_only`, nothing is decoded once the size and the EXIF data are known. `fast` trades
// quality for speed where the picture is decoded reduced (thumbnails). A `target` smaller than
// the decoded picture is what the decoded rows are averaged down to as they come.
outcome decode(std::FILE* file, unsigned denominator, QImage& image, std::uint32_t& width,
               std::uint32_t& height, QByteArray* exif, bool cmyk_only = false,
               bool header_only = false, bool fast = true, QSize target = QSize(),
               QString* warning = nullptr) {
  jpeg_decompress_struct info;
  error_exit_manager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = on_error;
  errors.base.emit_message = keep_warning;
  errors.first_warning[0] = '\0';
  // Kept outside the setjmp scope so the longjmp path can free it.
  JSAMPLE* volatile cmyk_row = nullptr;
  row_reducer* volatile reducer = nullptr;
  if (setjmp(errors.escape)) {
    jpeg_destroy_decompress(&info);
    std::free(cmyk_row);
    std::free(reducer);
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
  const bool reduce = !target.isEmpty() && target.width() <= int(info.output_width) &&
                      target.height() <= int(info.output_height) &&
                      (target.width() < int(info.output_width) || target.height() < int(info.output_height));
  image = reduce ? QImage(target, QImage::Format_RGB32)
                 : QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                          QImage::Format_RGB32);
  if (image.isNull()) {
    jpeg_destroy_decompress(&info);
    return outcome::unreadable;
  }
  // One decoded row (and, for CMYK, its samples before it): all a reduced decode holds.
  if (cmyk || reduce) cmyk_row = static_cast<JSAMPLE*>(std::malloc(std::size_t{info.output_width} * 8));
  if (reduce) reducer = make_reducer(info.output_width, info.output_height, target.width(), target.height());
  if ((cmyk || reduce) && (cmyk_row == nullptr || (reduce && reducer == nullptr))) {
    jpeg_destroy_decompress(&info);
    std::free(cmyk_row);
    std::free(reducer);
    image = QImage();
    return outcome::unreadable;
  }
  while (info.output_scanline < info.output_height) {
    const JDIMENSION y = info.output_scanline;
    auto* line = reduce ? reinterpret_cast<QRgb*>(cmyk_row + std::size_t{info.output_width} * 4)
                        : reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    if (cmyk) {
      JSAMPROW rows[1] = {cmyk_row};
      jpeg_read_scanlines(&info, rows, 1);
      cmyk_row_to_rgb32(cmyk_row, line, info.output_width);
    } else {
      JSAMPROW rows[1] = {reinterpret_cast<JSAMPLE*>(line)};
      jpeg_read_scanlines(&info, rows, 1);
    }
    if (reduce) reduce_row(*reducer, line, y, image);
  }
  // A picture cut short decodes with its missing part grey; that is still worth showing.
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::free(cmyk_row);
  std::free(reducer);
  // The library words its messages in ASCII.
  if (warning != nullptr) *warning = QString::fromLatin1(errors.first_warning);
  return outcome::decoded;
}

std::unique_ptr<std::FILE, int (*)(std::FILE*)> open_for_decoding(const QString& file_name) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      std::fopen(native_file_name::Encode(file_name).constData(), "rb"), &std::fclose);
  if (file) std::setvbuf(file.get(), nullptr, _IOFBF, 64 * 1024);
  return file;
}

// Only a file that starts as a JPEG does is handed to the decoder; it is left at its start.
bool starts_as_jpeg(std::FILE* file) {
  const int first = std::fgetc(file);
  const int second = std::fgetc(file);
  std::rewind(file);
  return first == 0xFF && second == 0xD8;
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
  if (!starts_as_jpeg(file.get())) return outcome::other;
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

outcome decode_scaled(const QString& file_name, unsigned denominator, QImage& image, QSize target,
                      QString* warning) {
  const auto file = open_for_decoding(file_name);
  if (!file) return outcome::unreadable;
  std::uint32_t width = 0, height = 0;
  return decode(file.get(), denominator, image, width, height, nullptr, false, false, false, target,
                warning);
}

outcome decode_whole(const QString& file_name, QImage& image, QString* warning) {
  const auto file = open_for_decoding(file_name);
  if (!file) return outcome::unreadable;
  if (!starts_as_jpeg(file.get())) return outcome::other;
  std::uint32_t width = 0, height = 0;
  return decode(file.get(), 1, image, width, height, nullptr, false, false, false, QSize(), warning);
}

}  // namespace picture_jpeg
