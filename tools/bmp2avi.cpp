// bmp2avi: an AVI clip from numbered bitmap frame files in the working folder.
//
//   bmp2avi -i PREFIX -o OUTPUT_BASE [-k KEYS] [-q QUALITY] -f RATE [-w WAVE]
//
// Reads PREFIX00001.bmp, PREFIX00002.bmp, ... up to the first number that is missing, and writes
// OUTPUT_BASE.avi. -f is the frame rate in frames per second ("." decimal point). -q is ten times
// a compression percentage (0-1000): the frames are stored as MJPEG at quality 100 - QUALITY / 10;
// without it they are stored uncompressed. -w adds the PCM sound of a WAV file. -k (key-frame
// distance) is accepted for compatibility: every frame of either format is a key frame. Frames of
// another size than the first are scaled to it. Exit code 0 when the clip was written.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/avi_writer.h"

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

}  // namespace

int main(int argc, char** argv) {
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

  avi::Clip clip;
  clip.frame_rate = rate;
  clip.mjpeg = q >= 0;
  const int quality = q >= 0 ? std::max(1, std::min(100, int(100 - q / 10))) : 0;
  uint64_t frame_bytes = 0;
  for (int n = 1;; ++n) {
    const std::string name = frame_name(prefix, n);
    if (!QFile::exists(QString::fromStdString(name))) break;
    QImage image(QString::fromStdString(name));
    if (image.isNull()) {
      std::fprintf(stderr, "bmp2avi: %s is not a readable picture\n", name.c_str());
      return 1;
    }
    if (clip.frames.empty()) {
      clip.width = image.width();
      clip.height = image.height();
    } else if (image.size() != QSize(clip.width, clip.height)) {
      image = image.scaled(clip.width, clip.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    if (clip.mjpeg) {
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QImageWriter writer(&buffer, "jpeg");
      writer.setQuality(quality);
      if (!writer.write(image)) {
        std::fprintf(stderr, "bmp2avi: cannot encode %s\n", name.c_str());
        return 1;
      }
      clip.frames.emplace_back(bytes.constData(), size_t(bytes.size()));
    } else {
      clip.frames.push_back(avi::dib_from_argb(reinterpret_cast<const uint32_t*>(image.constBits()),
                                               image.width(), image.height(),
                                               int(image.bytesPerLine() / 4)));
    }
    // Stop before the clip outgrows what an AVI file can hold (and before it fills the memory).
    frame_bytes += clip.frames.back().size();
    if (!avi::clip_fits(frame_bytes, clip.frames.size(), 0)) {
      std::fprintf(stderr, "bmp2avi: the frames from %s on do not fit into one AVI file\n",
                   name.c_str());
      return 1;
    }
  }
  if (clip.frames.empty()) {
    std::fprintf(stderr, "bmp2avi: no frame %s\n", frame_name(prefix, 1).c_str());
    return 1;
  }

  avi::Audio audio;
  if (!wave.empty()) {
    std::ifstream in(wave, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!avi::parse_wav(bytes, audio)) {
      std::fprintf(stderr, "bmp2avi: %s is not a PCM WAV file; the clip has no sound\n",
                   wave.c_str());
    } else if (!avi::clip_fits(frame_bytes, clip.frames.size(), audio.data.size())) {
      std::fprintf(stderr, "bmp2avi: %s does not fit into the AVI file; the clip has no sound\n",
                   wave.c_str());
    } else {
      clip.audio = &audio;
    }
  }

  const std::string bytes = avi::build_clip(clip);
  const std::string path = output + ".avi";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "bmp2avi: cannot write %s\n", path.c_str());
    std::remove(path.c_str());
    return 1;
  }
  return 0;
}
