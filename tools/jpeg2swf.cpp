// jpeg2swf: an SWF movie from JPEG frame files.
//
//   jpeg2swf -o OUTPUT [-q QUALITY] -r RATE [-f] [-X WIDTH -Y HEIGHT] FRAME...
//
// -q re-encodes every frame at that JPEG quality (1-100); -r is the frame rate in frames per
// second ("." decimal point); -X and -Y give the stage's size (else -f makes it the first
// frame's size, and without -f it is the largest frame); -f stretches every frame to the stage,
// without it each frame keeps its size, centred, shrunk with its proportions kept only when it
// is larger than a given stage.
// Frames that cannot be read are left out with a message. Exit code 0 when the movie was written;
// an earlier OUTPUT stays as it was when it was not. Ended by SIGTERM, SIGINT, SIGHUP or SIGXFSZ,
// it removes its temporary file beside OUTPUT first.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "slideshow/core/picture_limits.h"
#include "slideshow/core/replacing_file.h"
#include "tools/removed_on_signal.h"
#include "tools/swf_writer.h"
#include "tools/read_whole_file.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: jpeg2swf -o OUTPUT [-q QUALITY] -r RATE [-f] [-X WIDTH -Y HEIGHT] FRAME...\n");
  return 1;
}

bool reencode(std::string& jpeg, int quality) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(jpeg.data()), int(jpeg.size()), "JPEG"))
    return false;
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) return false;
  jpeg.assign(out.constData(), size_t(out.size()));
  return true;
}

bool parse_number(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  // Frames are pictures as the slideshow program holds them, camera photos included: Qt's
  // readers, which refuse more than 128 MB by default, go as far as the program does.
  QImageReader::setAllocationLimit(picture_limits::kQtAllocationLimitMb);
  std::string output;
  int quality = -1;
  swf::MovieOptions options;
  bool rate_given = false;
  std::vector<std::string> frame_files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg == "-q" && i + 1 < argc) {
      double q = 0;
      if (!parse_number(argv[++i], q)) return usage();
      quality = q < 1 ? 1 : q > 100 ? 100 : int(q);
    } else if (arg == "-r" && i + 1 < argc) {
      if (!parse_number(argv[++i], options.frame_rate) || !(options.frame_rate > 0))
        return usage();
      rate_given = true;
    } else if (arg == "-f") {
      options.fit = true;
    } else if ((arg == "-X" || arg == "-Y") && i + 1 < argc) {
      double v = 0;
      if (!parse_number(argv[++i], v) || !(v >= 1) || v > 65535) return usage();
      (arg == "-X" ? options.stage_width : options.stage_height) = int(v);
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else {
      frame_files.push_back(arg);
    }
  }
  if (output.empty() || !rate_given) return usage();

  std::vector<swf::Frame> frames;
  for (const std::string& name : frame_files) {
    swf::Frame f;
    if (!whole_file::read(name, f.jpeg) || (quality > 0 && !reencode(f.jpeg, quality)) ||
        !swf::jpeg_size(f.jpeg, f.width, f.height)) {
      std::fprintf(stderr, "jpeg2swf: %s is not a readable JPEG file, left out\n", name.c_str());
      continue;
    }
    frames.push_back(std::move(f));
  }
  if (frames.empty()) {
    std::fprintf(stderr, "jpeg2swf: no frames\n");
    return 1;
  }
  if (options.fit) {
    if (options.stage_width <= 0) options.stage_width = frames.front().width;
    if (options.stage_height <= 0) options.stage_height = frames.front().height;
  }
  const std::string movie = swf::build_movie(frames, options);
  // Written beside the output and renamed over it once whole: a failure keeps an earlier file.
  // A signal that ends the converter meanwhile takes the temporary file with it.
  slideshow::ReplacingFile out;
  const bool written = removed_on_signal::open(out, output) && out.write(movie) && out.commit();
  if (!written) out.abandon();
  removed_on_signal::forget();
  if (!written) {
    std::fprintf(stderr, "jpeg2swf: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
