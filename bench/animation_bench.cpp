// AVI clips and animated GIFs as a user makes them: Tavrolin's unattended creation from a list of
// PICTURES (100 by default) pictures of 800 x 600, beside the outside tools on the same frames.
//
// - AVI, 1000 ms a picture (one frame each) and 6000 ms a picture (six frames each), uncompressed:
//   time and peak memory (Tavrolin with its converter), beside `ffmpeg -c:v rawvideo` writing the
//   same frames (a constant one frame a second, each picture repeated for its time; both frame
//   counts are printed). Goals: within 3 x ffmpeg, peak memory under 150 MB for any length.
// - Animated GIF, 1000 ms a picture: wall time beside ImageMagick's `convert-im6.q16 -delay 100
//   -loop 0`. Goal: at least 4 x faster.
// An anchor whose tool is not installed is skipped with a message.
//
//   build/bench/animation_bench [work-folder] [pictures]
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/bench_process.h"

namespace fs = std::filesystem;

// The total frame count in an AVI file's main header; -1 when it has none.
long AviFrames(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  head.resize(size_t(in.gcount()));
  const size_t avih = head.find("avih");
  if (avih == std::string::npos || avih + 8 + 20 > head.size()) return -1;
  const auto* b = reinterpret_cast<const unsigned char*>(head.data() + avih + 8 + 16);
  return long(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24);
}

int main(int argc, char** argv) {
  const fs::path work = fs::absolute(argc > 1 ? argv[1] : "animation-bench");
  const int count = argc > 2 ? std::atoi(argv[2]) : 100;
  fs::remove_all(work);
  for (const char* sub : {"home", "runtime", "pictures", "program"}) fs::create_directories(work / sub);
  fs::permissions(work / "runtime", fs::perms::owner_all);
  for (const char* program : {"Tavrolin", "bmp2avi", "jpeg2swf"})
    fs::copy_file(fs::path(SUITE_DIR) / program, work / "program" / program);

  // Photos stand-ins: a gradient with noise, as JPEG files.
  std::mt19937 random(5);
  std::string list;
  for (int i = 0; i < count; ++i) {
    QImage image(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < 600; ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < 800; ++x)
        row[x] = qRgb((x + i * 7) % 256, (y + random() % 32) % 256, (x + y + i) % 256);
    }
    char name[32];
    std::snprintf(name, sizeof name, "pic%03d.jpg", i + 1);
    image.save(QString::fromStdString((work / "pictures" / name).string()), "JPEG", 90);
    list += (work / "pictures" / name).string() + "\r\n";
  }
  bench::write_file((work / "pictures.lvfl").string(), list);
  const std::vector<std::string> env = {
      "QT_QPA_PLATFORM=offscreen", "HOME=" + (work / "home").string(),
      "XDG_CONFIG_HOME=" + (work / "home").string(), "XDG_DATA_HOME=" + (work / "home").string(),
      "XDG_RUNTIME_DIR=" + (work / "runtime").string()};
  const std::string program = (work / "program" / "Tavrolin").string();
  auto create = [&](const char* time, const std::string& out) {
    return bench::best_of(2, [&] {
      return bench::run({program, (work / "pictures.lvfl").string(), time, "0", "0", "0", "0", (work / out).string()}, env);
    });
  };

  const bool ffmpeg = bench::have("ffmpeg");
  for (const char* time : {"1000", "6000"}) {
    const bench::Run avi = create(time, std::string("clip") + time + ".avi");
    if (avi.exit_code != 0) {
      std::fprintf(stderr, "animation_bench: Tavrolin could not create the clip\n");
      return 1;
    }
    const double mb = double(fs::file_size(work / (std::string("clip") + time + ".avi"))) / (1 << 20);
    std::printf("AVI, %d pictures, %s ms each (%.0f MB):  %.3f s  peak %.0f MB", count, time, mb,
                avi.seconds, avi.peak_mb);
    if (ffmpeg) {
      const std::string rate = std::string(time) == "1000" ? "1" : "1/6";
      const bench::Run ff = bench::best_of(2, [&] {
        // Without a constant frame rate ffmpeg writes each picture once, whatever its time.
        return bench::run({"ffmpeg", "-y", "-loglevel", "error", "-framerate", rate, "-i",
                           (work / "pictures" / "pic%03d.jpg").string(), "-r", "1", "-fps_mode", "cfr",
                           "-c:v", "rawvideo", "-pix_fmt", "bgr24", (work / "ffmpeg.avi").string()});
      });
      std::printf("   |  ffmpeg -c:v rawvideo: %.3f s  peak %.0f MB  (%.2f x; goal <= 3 x)  frames %ld / %ld\n",
                  ff.seconds, ff.peak_mb, avi.seconds / ff.seconds,
                  AviFrames(work / (std::string("clip") + time + ".avi")), AviFrames(work / "ffmpeg.avi"));
    } else {
      std::printf("   |  ffmpeg not installed: anchor skipped\n");
    }
  }

  const bench::Run gif = create("1000", "show.gif");
  if (gif.exit_code != 0) {
    std::fprintf(stderr, "animation_bench: Tavrolin could not create the GIF\n");
    return 1;
  }
  std::printf("GIF, %d pictures:  %.3f s  peak %.0f MB", count, gif.seconds, gif.peak_mb);
  if (bench::have("convert-im6.q16")) {
    std::vector<std::string> command = {"convert-im6.q16", "-delay", "100", "-loop", "0"};
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "pic%03d.jpg", i + 1);
      command.push_back((work / "pictures" / name).string());
    }
    command.push_back((work / "magick.gif").string());
    const bench::Run im = bench::run(command);
    std::printf("   |  convert-im6.q16: %.3f s  (%.2f x faster; goal >= 4 x)\n", im.seconds, im.seconds / gif.seconds);
  } else {
    std::printf("   |  convert-im6.q16 not installed: anchor skipped\n");
  }
  fs::remove_all(work);
  return 0;
}
