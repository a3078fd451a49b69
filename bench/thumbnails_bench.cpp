// List thumbnails for 200 JPEG pictures of 4000 × 3000 pixels through the holder's fast path,
// single-threaded, beside vipsthumbnail making thumbnails of the same size from the same files.
//
//   build-dir/bench/thumbnails_bench [folder] [count]
//
// The pictures are generated into the folder (default: the temporary folder's
// tavrolin-thumbnail-bench) the first time and reused afterwards. Each side runs three rounds
// over all files; the best round counts. vipsthumbnail comes with Debian's libvips-tools.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "bench/bench_pictures.h"
#include "slideshow/core/picture.h"

namespace {

using bench_pictures::kHeight;
using bench_pictures::kWidth;
constexpr int kRounds = 3;

double ours(const QStringList& files) {
  QElapsedTimer timer;
  timer.start();
  for (const QString& file : files) {
    class_picture holder(QCoreApplication::applicationDirPath());
    holder.set_thumbnail_mode(true);
    if (holder.load(file) != 1) std::fprintf(stderr, "cannot load %s\n", qPrintable(file));
    QImage cell;
    int w = 0, h = 0;
    holder.fit_thumbnail(cell, w, h);
  }
  return timer.nsecsElapsed() / 1e6;
}

// vipsthumbnail with one worker thread, the same 98 × 78 box as the list's cell interior.
double vips(const QString& program, const QStringList& files, const QString& out_folder) {
  QDir().mkpath(out_folder);
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VIPS_CONCURRENCY", "1");
  process.setProcessEnvironment(env);
  QStringList arguments = {"-s", "98x78", "-o", QDir(out_folder).filePath("%s.jpg")};
  arguments += files;
  QElapsedTimer timer;
  timer.start();
  process.start(program, arguments);
  if (!process.waitForFinished(-1) || process.exitCode() != 0) {
    std::fprintf(stderr, "vipsthumbnail failed: %s\n", process.readAllStandardError().constData());
    return -1;
  }
  return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString folder = args.size() > 1 ? args[1]
                                         : QDir(QDir::tempPath()).filePath("tavrolin-thumbnail-bench");
  const int count = args.size() > 2 ? args[2].toInt() : 200;
  const QStringList files = bench_pictures::prepare(QDir(folder).filePath("pictures"), count);
  if (files.isEmpty()) return 1;
  qint64 bytes = 0;
  for (const QString& f : files) bytes += QFileInfo(f).size();
  std::printf("%d pictures of %d x %d, %.1f MB in all\n", int(files.size()), kWidth, kHeight,
              bytes / 1e6);

  const QString vips_program = QStandardPaths::findExecutable("vipsthumbnail");
  double best_ours = std::numeric_limits<double>::max();
  double best_vips = std::numeric_limits<double>::max();
  for (int round = 0; round < kRounds; ++round) {
    best_ours = std::min(best_ours, ours(files));
    if (!vips_program.isEmpty()) {
      const double v = vips(vips_program, files, QDir(folder).filePath("vips"));
      if (v >= 0) best_vips = std::min(best_vips, v);
    }
  }
  std::printf("holder fast path : %8.1f ms in all, %6.2f ms per picture\n", best_ours,
              best_ours / files.size());
  if (vips_program.isEmpty()) {
    std::printf("vipsthumbnail    : not installed (apt-get install libvips-tools)\n");
    return 0;
  }
  std::printf("vipsthumbnail    : %8.1f ms in all, %6.2f ms per picture\n", best_vips,
              best_vips / files.size());
  std::printf("ratio holder/vips: %.2f\n", best_ours / best_vips);
  return 0;
}
