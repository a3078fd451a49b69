// bmp2avi: an AVI clip from numbered bitmap frame files in the working folder.
//
//   bmp2avi -i PREFIX -o OUTPUT_BASE [-k KEYS] [-q QUALITY] -f RATE [-w WAVE]
//
// Reads PREFIX00001.bmp, PREFIX00002.bmp, ... up to the first number that is missing, and writes
// OUTPUT_BASE.avi. The frames go to the file as they are read (memory stays flat however long
// the clip), under a temporary name that replaces OUTPUT_BASE.avi only once the clip is whole: a
// failure leaves an earlier file as it was. A frame file that is the same file as the one
// before (a hard link) is encoded once. An uncompressed 24-bit bitmap of the clip's size is
// taken as it stands: its rows are already the clip's. -f is the frame rate in frames per second ("." decimal point). -q is ten times
// a compression percentage (0-1000): the frames are stored as MJPEG at quality 100 - QUALITY / 10;
// without it they are stored uncompressed. -w adds the PCM sound of a WAV file. -k (key-frame
// distance) is accepted for compatibility: every frame of either format is a key frame. Frames of
// another size than the first are scaled to it. Exit code 0 when the clip was written. Ended by
// SIGTERM, SIGINT, SIGHUP or SIGXFSZ, it removes its temporary file first.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "slideshow/core/picture_limits.h"
#include "slideshow/core/replacing_file.h"
#include "tools/avi_writer.h"
#include "tools/little_endian.h"
#include "tools/removed_on_signal.h"
#include "tools/read_whole_file.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: bmp2avi -i PREFIX -o OUTPUT_BASE [-k KEYS] [-q QUALITY] -f RATE [-w WAVE]\n");
  return 1;
}

bool parse_number(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}

std::string frame_name(const std::string& prefix, int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", n);
  return prefix + digits + ".bmp";
}

// The pixel rows of an uncompressed bottom-up 24-bit bitmap of width x height, which are the
// clip's frame as it stands; empty when the file is another kind of bitmap.
std::string_view plain_rows(const std::string& file, int width, int height) {
  using little_endian::get16;
  using little_endian::get32;
  if (file.size() < 54 || file.compare(0, 2, "BM") != 0) return {};
  const uint32_t offset = get32(file, 10);
  const uint32_t header = get32(file, 14);
  if (header < 40 || int32_t(get32(file, 18)) != width || int32_t(get32(file, 22)) != height ||
      get16(file, 26) != 1 || get16(file, 28) != 24 || get32(file, 30) != 0)
    return {};
  const size_t size = (size_t(width) * 3 + 3) / 4 * 4 * size_t(height);
  if (offset > file.size() || file.size() - offset < size) return {};
  return std::string_view(file).substr(offset, size);
}

}  // namespace

int main(int argc, char** argv) {
  // Frames are pictures as the slideshow program holds them, camera photos included: Qt's
  // readers, which refuse more than 128 MB by default, go as far as the program does.
  QImageReader::setAllocationLimit(picture_limits::kQtAllocationLimitMb);
  std::string prefix, output, wave;
  double rate = 0, q = -1, keys = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    if (arg == "-i") {
      prefix = argv[++i];
    } else if (arg == "-o") {
      output = argv[++i];
    } else if (arg == "-w") {
      wave = argv[++i];
    } else if (arg == "-f") {
      if (!parse_number(argv[++i], rate) || !(rate > 0)) return usage();
    } else if (arg == "-q") {
      if (!parse_number(argv[++i], q) || q < 0) return usage();
    } else if (arg == "-k") {
      if (!parse_number(argv[++i], keys)) return usage();
    } else {
      return usage();
    }
  }
  if (prefix.empty() || output.empty() || !(rate > 0)) return usage();

  // The first frame gives the clip's size.
  std::string file;
  QImage first;
  if (!whole_file::read(frame_name(prefix, 1), file) ||
      !first.loadFromData(reinterpret_cast<const uchar*>(file.data()), int(file.size()))) {
    std::fprintf(stderr, "bmp2avi: no readable frame %s\n", frame_name(prefix, 1).c_str());
    return 1;
  }

  avi::Audio audio;
  avi::Format format;
  format.width = first.width();
  format.height = first.height();
  format.frame_rate = rate;
  format.mjpeg = q >= 0;
  const int quality = q >= 0 ? std::max(1, std::min(100, int(100 - q / 10))) : 0;
  if (!wave.empty()) {
    std::string bytes;
    if (!whole_file::read(wave, bytes) || !avi::parse_wav(bytes, audio)) {
      std::fprintf(stderr, "bmp2avi: %s is not a PCM WAV file; the clip has no sound\n",
                   wave.c_str());
    } else if (!avi::clip_fits(0, 1, audio.data.size())) {
      std::fprintf(stderr, "bmp2avi: %s does not fit into the AVI file; the clip has no sound\n",
                   wave.c_str());
    } else {
      format.audio = &audio;
    }
  }

  const std::string path = output + ".avi";
  // The clip grows under a temporary name; a signal that ends the converter takes it along.
  slideshow::ReplacingFile out;
  if (!removed_on_signal::open(out, path)) {
    std::fprintf(stderr, "bmp2avi: cannot write %s\n", path.c_str());
    return 1;
  }
  avi::ClipWriter writer(
      format, [&](std::string_view bytes) { return out.write(bytes); },
      [&](uint64_t offset, std::string_view bytes) { return out.write_at(offset, bytes); });
  if (!writer.begin()) {
    std::fprintf(stderr, "bmp2avi: cannot write %s\n", path.c_str());
    return 1;
  }

  std::string encoded;
  struct stat previous {};
  for (int n = 1;; ++n) {
    const std::string name = frame_name(prefix, n);
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) break;
    // The same file named again (a picture shown for several frames) is the same frame.
    const bool repeat = n > 1 && info.st_dev == previous.st_dev && info.st_ino == previous.st_ino;
    previous = info;
    if (!repeat) {
      if (n > 1 && !whole_file::read(name, file)) {
        std::fprintf(stderr, "bmp2avi: cannot read %s\n", name.c_str());
        return 1;
      }
      const std::string_view rows = format.mjpeg ? std::string_view() : plain_rows(file, format.width, format.height);
      if (!rows.empty()) {
        encoded.assign(rows);
      } else {
        QImage image;
        if (!image.loadFromData(reinterpret_cast<const uchar*>(file.data()), int(file.size()))) {
          std::fprintf(stderr, "bmp2avi: %s is not a readable picture\n", name.c_str());
          return 1;
        }
        if (image.size() != QSize(format.width, format.height))
          image = image.scaled(format.width, format.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image = image.convertToFormat(QImage::Format_RGB32);
        if (format.mjpeg) {
          QByteArray bytes;
          QBuffer buffer(&bytes);
          buffer.open(QIODevice::WriteOnly);
          QImageWriter jpeg(&buffer, "jpeg");
          jpeg.setQuality(quality);
          if (!jpeg.write(image)) {
            std::fprintf(stderr, "bmp2avi: cannot encode %s\n", name.c_str());
            return 1;
          }
          encoded.assign(bytes.constData(), size_t(bytes.size()));
        } else {
          encoded = avi::dib_from_argb(reinterpret_cast<const uint32_t*>(image.constBits()),
                                       image.width(), image.height(), int(image.bytesPerLine() / 4));
        }
      }
    }
    if (!writer.add_frame(encoded)) {
      std::fprintf(stderr, "bmp2avi: cannot write %s, or the frames from %s on do not fit into one AVI file\n",
                   path.c_str(), name.c_str());
      return 1;
    }
  }
  const bool committed = writer.finish() && out.commit();
  removed_on_signal::forget();
  if (!committed) {
    std::fprintf(stderr, "bmp2avi: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
