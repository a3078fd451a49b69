// The picture list's own path with thumbnails on: the time from opening a folder of large JPEGs
// in the folder tree to the last thumbnail applied, beside vipsthumbnail over the same files with
// one process per core (xargs -P $(nproc)), in the same run; also how often each file was decoded
// and the list process's peak memory.
//
//   build-dir/bench/picture_list_bench [count] [folder]
//
// count: pictures of 4000 × 3000 (default 1000). The pictures are generated into
// folder/pictures (default: the temporary folder's tavrolin-thumbnail-bench) by a child process
// the first time, so their making counts neither in the times nor in the peak memory. Each side
// runs two rounds; the best counts. vipsthumbnail comes with Debian's libvips-tools. A round
// that does not end with every picture listed and its thumbnail applied fails the benchmark.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "bench/bench_pictures.h"
#include "bench/event_loop_stall.h"
#include "slideshow/ui/browser/folder_tree.h"
#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/main_window/main_window_maker.h"
#include "tests/support/ui_test_events.h"

namespace {

constexpr int kRounds = 2;

struct ListRound {
  double ms = 0;
  double change_ms = 0;   // the folder change itself (the list rebuilt, thumbnails asked for)
  double longest_stall_ms = 0;  // the longest the event loop went unserved afterwards
  int items = 0;
  int applied = 0;
  int decoded_once = 0;
  int decoded_more = 0;
};

// A main window in a scratch program folder; the folder is opened through the tree and the event
// loop runs until every picture of the folder is in the list with its thumbnail applied (the
// thumbnails are asked for only once the list's fill in steps is over).
ListRound list_round(const QString& folder, const QString& scratch, int count) {
  TStartInfo start;
  start.ExecutablePath = scratch + "/program/Tavrolin";
  const std::unique_ptr<QMainWindow> window = NewMainWindow(start);
  TPictureList* list = BrowserOf(*window);
  // Thumbnails on as the user turns them on: the toolbar's button.
  window->findChild<QToolButton*>(QStringLiteral("BtnThumbs"))->click();
  list->CountThumbnailDecodes(true);
  ListRound round;
  // How long the window could not answer while the thumbnails came in.
  bench::EventLoopStall stall;
  QElapsedTimer timer;
  timer.start();
  list->FolderTree()->SetDirectory(folder);
  round.change_ms = timer.nsecsElapsed() / 1e6;
  stall.Start();
  ui_test::WaitUntil(
      [&] {
        return !list->ListFilling() && list->ThumbnailsOutstanding() == 0 && list->Count() == count &&
               list->ThumbnailCount() == count;
      },
      10 * 60 * 1000);
  round.ms = timer.nsecsElapsed() / 1e6;
  stall.Stop();
  round.longest_stall_ms = stall.LongestMs();
  round.items = list->Count();
  round.applied = list->ThumbnailCount();
  const QHash<QString, int> decodes = list->ThumbnailDecodes();
  for (int count : decodes) (count == 1 ? round.decoded_once : round.decoded_more)++;
  return round;
}

// vipsthumbnail into the list cell's interior (98 × 78), one process per core, each on one
// thread, the files handed out sixteen at a time.
double vips_round(const QStringList& files, const QString& out_folder, int processes) {
  QDir(out_folder).removeRecursively();
  QDir().mkpath(out_folder);
  QProcess xargs;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VIPS_CONCURRENCY", "1");
  xargs.setProcessEnvironment(env);
  QByteArray names;
  for (const QString& f : files) names += QFile::encodeName(f) + '\0';
  QElapsedTimer timer;
  timer.start();
  xargs.start("xargs", {"-0", "-P", QString::number(processes), "-n", "16", "vipsthumbnail",
                        "-s", "98x78", "-o", QDir(out_folder).filePath("%s.jpg")});
  xargs.write(names);
  xargs.closeWriteChannel();
  if (!xargs.waitForFinished(-1) || xargs.exitCode() != 0) {
    std::fprintf(stderr, "xargs vipsthumbnail failed: %s\n", xargs.readAllStandardError().constData());
    return -1;
  }
  return timer.nsecsElapsed() / 1e6;
}

double peak_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  const QString given = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

  if (argc > 3 && QByteArray(argv[3]) == "--generate") {
    // The child: makes the pictures, then ends (its memory is not the list's).
    QCoreApplication app(argc, argv);
    return bench_pictures::prepare(QDir(given).filePath("pictures"), count).isEmpty() ? 1 : 0;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir scratch;
  // The window reads and writes its settings in the scratch folder, not the user's.
  qputenv("HOME", (scratch.path() + "/home").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (scratch.path() + "/home").toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (scratch.path() + "/home").toLocal8Bit());
  QDir().mkpath(scratch.path() + "/home");
  QDir().mkpath(scratch.path() + "/program");
  QApplication app(argc, argv);
  const QString root = given.isEmpty() ? QDir(QDir::tempPath()).filePath("tavrolin-thumbnail-bench")
                                       : QDir(given).absolutePath();
  const QString folder = QDir(root).filePath("pictures");

  QProcess maker;
  maker.setProcessChannelMode(QProcess::ForwardedChannels);
  maker.start(QCoreApplication::applicationFilePath(),
              {QString::number(count), root, "--generate"});
  if (!maker.waitForFinished(-1) || maker.exitCode() != 0) return 1;
  QStringList files;
  for (int i = 0; i < count; ++i) files << bench_pictures::picture_path(folder, i);
  // Only these pictures in the folder: a larger set made by an earlier run would be listed too.
  const int listed = static_cast<int>(QDir(folder).entryList({"*.jpg"}, QDir::Files).size());
  if (listed != count) {
    std::fprintf(stderr, "%s holds %d pictures; give a folder of its own for %d\n",
                 qPrintable(folder), listed, count);
    return 1;
  }
  qint64 bytes = 0;
  for (const QString& f : files) bytes += QFileInfo(f).size();
  const int cores = QThread::idealThreadCount();
  std::printf("%d pictures of %d x %d, %.1f MB in all, %d cores\n", count, bench_pictures::kWidth,
              bench_pictures::kHeight, bytes / 1e6, cores);

  // What the process takes before any folder is opened (Qt, the window, the libraries).
  {
    TStartInfo start;
    start.ExecutablePath = scratch.path() + "/program/Tavrolin";
    const std::unique_ptr<QMainWindow> window = NewMainWindow(start);
    ui_test::DeliverPendingEvents();
  }
  const double base_mb = peak_mb();
  const QString vips = QStandardPaths::findExecutable("vipsthumbnail");
  ListRound best;
  best.ms = std::numeric_limits<double>::max();
  double best_vips = std::numeric_limits<double>::max();
  for (int round = 0; round < kRounds; ++round) {
    const ListRound r = list_round(folder, scratch.path(), count);
    // A round that did not end with every picture listed and its thumbnail made measured
    // something else.
    if (r.items != count || r.applied != count) {
      std::fprintf(stderr, "picture_list_bench: the round ended with %d items and %d thumbnails of %d pictures: "
                   "nothing measured\n", r.items, r.applied, count);
      return 1;
    }
    if (r.ms < best.ms) best = r;
    if (!vips.isEmpty()) {
      const double v = vips_round(files, QDir(root).filePath("vips"), cores);
      if (v >= 0) best_vips = std::min(best_vips, v);
    }
  }
  std::printf("picture list, folder opened to last thumbnail: %8.1f ms (%d items, %d thumbnails)\n",
              best.ms, best.items, best.applied);
  std::printf("of which the folder change itself: %.1f ms; longest wait of the event loop after it: "
              "%.1f ms\n", best.change_ms, best.longest_stall_ms);
  std::printf("files decoded once: %d, more than once: %d\n", best.decoded_once, best.decoded_more);
  std::printf("peak memory of the list process: %.1f MB (%.1f MB before a folder was opened)\n",
              peak_mb(), base_mb);
  if (vips.isEmpty()) {
    std::printf("vipsthumbnail: not installed (apt-get install libvips-tools)\n");
    return 0;
  }
  std::printf("xargs -P %d vipsthumbnail -s 98x78:                %8.1f ms\n", cores, best_vips);
  std::printf("ratio list/vips: %.2f\n", best.ms / best_vips);
  return 0;
}
