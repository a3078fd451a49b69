// Filling the picture list at scale, thumbnails off, as a user meets it:
//
// - A folder of COUNT small JPEGs (10,000 by default) opened through the folder tree of a shown
//   main window: the time until the list holds every file with its selection set, the longest
//   time the event loop went unserved meanwhile (a 5 ms timer ticks through the fill), and the
//   heap each list item takes. Beside it, the floor any lister pays: the folder's entries read
//   and each file's size and date asked for (QDirIterator + QFileInfo). Then a folder of three
//   times as many, for the growth.
//   Goals: listed within 0.4 s, no stall over 50 ms, at most 5 KB per item; three times the
//   files within 3.5 x the time (a fill that grows with the folder, not faster).
//   A round that does not end with every file listed and one item selected fails the benchmark.
// - Unattended slideshow executables made by the built Tavrolin from file lists of 300 and of
//   3,000 of those JPEGs: the larger within 15 x the smaller (a linear fill). Beside them, `cat`
//   of the 3,000 pictures.
//
//   build/bench/picture_list_fill_bench [count] [work-folder]
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_process.h"
#include "bench/event_loop_stall.h"
#include "slideshow/ui/browser/file_list_box.h"
#include "slideshow/ui/browser/folder_tree.h"
#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/main_window/main_window_maker.h"
#include "tests/support/ui_test_events.h"

namespace fs = std::filesystem;

namespace {

struct FillRound {
  double ms = 0;
  double change_ms = 0;  // the folder change itself, until the event loop runs again
  double mask_ms = 0;    // of which the folder's names matched against the picture mask
  double longest_stall_ms = 0;
  double bytes_per_item = 0;
  int items = 0;
  int selected = 0;
};

size_t heap_in_use() { return mallinfo2().uordblks; }

FillRound fill_round(const QString& folder, const QString& scratch, int count) {
  TStartInfo start;
  start.ExecutablePath = scratch + "/program/Tavrolin";
  const std::unique_ptr<QMainWindow> window = NewMainWindow(start);
  TPictureList* list = BrowserOf(*window);
  window->resize(1000, 700);
  window->show();
  ui_test::DeliverPendingEvents();
  FillRound round;
  bench::EventLoopStall stall;
  QElapsedTimer mask_timer;
  mask_timer.start();
  TFileListBox::MatchingFiles(folder, list->PictureMask());
  round.mask_ms = mask_timer.nsecsElapsed() / 1e6;
  const size_t heap_before = heap_in_use();
  QElapsedTimer timer;
  timer.start();
  stall.Start();
  list->FolderTree()->SetDirectory(folder);
  round.change_ms = timer.nsecsElapsed() / 1e6;
  auto done = [&] {
    return !list->ListFilling() && list->Count() == count && list->FirstSelected() >= 0;
  };
  ui_test::WaitUntil(done, 600000);
  round.ms = timer.nsecsElapsed() / 1e6;
  stall.Stop();
  round.longest_stall_ms = stall.LongestMs();
  round.items = list->Count();
  round.selected = static_cast<int>(list->SelectedItems().size());
  round.bytes_per_item = double(heap_in_use() - heap_before) / std::max(1, round.items);
  return round;
}

double stat_floor_ms(const QString& folder) {
  QElapsedTimer timer;
  timer.start();
  qint64 sum = 0;
  for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
    const QFileInfo info(it.next());
    sum += info.size() + info.lastModified().toSecsSinceEpoch() % 2;
  }
  const double ms = timer.nsecsElapsed() / 1e6;
  return sum >= 0 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir scratch_dir;
  const QString scratch = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() : scratch_dir.path();
  for (const char* sub : {"home", "program", "runtime", "tmp", "pictures"}) QDir().mkpath(scratch + "/" + sub);
  QFile::setPermissions(scratch + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The window reads and writes its settings in the scratch folder, not the user's.
  qputenv("HOME", (scratch + "/home").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (scratch + "/home").toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (scratch + "/home").toLocal8Bit());
  QApplication app(argc, argv);

  // COUNT small JPEGs (the same 32 x 24 picture under different names) in one folder, three
  // times as many in another.
  QImage small(32, 24, QImage::Format_RGB32);
  small.fill(qRgb(200, 120, 40));
  const QString first = scratch + "/small.jpg";
  if (!small.save(first, "JPEG", 85)) return 1;
  QFile firstFile(first);
  if (!firstFile.open(QIODevice::ReadOnly)) return 1;
  const std::string bytes = firstFile.readAll().toStdString();
  auto make_folder = [&](int n) {
    const QString folder = QString("%1/pictures%2").arg(scratch).arg(n);
    QDir().mkpath(folder);
    QStringList names;
    for (int i = 0; i < n; ++i) {
      const QString name = QString("%1/p%2.jpg").arg(folder).arg(i, 6, 10, QChar('0'));
      if (!QFileInfo::exists(name)) bench::write_file(QFile::encodeName(name).toStdString(), bytes);
      names << name;
    }
    // Only these pictures in the folder: more would be listed too.
    if (QDir(folder).entryList(QDir::Files).size() != n) {
      std::fprintf(stderr, "%s holds other files; give a work folder of its own\n", qPrintable(folder));
      std::exit(1);
    }
    return names;
  };
  const QStringList files = make_folder(count);
  make_folder(3 * count);

  // The list: warm the file cache once, then the best of two rounds. A round that did not end
  // with every file listed and one selected measured something else.
  auto best_round = [&](int n) {
    const QString folder = QString("%1/pictures%2").arg(scratch).arg(n);
    stat_floor_ms(folder);
    FillRound best;
    for (int r = 0; r < 2; ++r) {
      const FillRound round = fill_round(folder, scratch, n);
      if (round.items != n || round.selected != 1) {
        std::fprintf(stderr, "picture_list_fill_bench: a round ended with %d items (%d selected) of %d files: "
                     "nothing measured\n", round.items, round.selected, n);
        std::exit(1);
      }
      if (r == 0 || round.ms < best.ms) best = round;
    }
    return best;
  };
  const FillRound best = best_round(count);
  const FillRound triple = best_round(3 * count);
  const double floor_ms = stat_floor_ms(QString("%1/pictures%2").arg(scratch).arg(count));
  auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
  std::printf("folder of %d pictures listed (thumbnails off):   %8.1f ms   (%d items, %d selected; goal <= 400 ms: %s)\n",
              count, best.ms, best.items, best.selected, verdict(best.ms <= 400));
  std::printf("  longest wait of the event loop during the fill: %6.1f ms   (goal <= 50 ms: %s)\n",
              best.longest_stall_ms, verdict(best.longest_stall_ms <= 50));
  std::printf("  the folder change itself: %.1f ms, of which the names matched against the picture mask: %.1f ms\n",
              best.change_ms, best.mask_ms);
  std::printf("  heap per list item:                               %6.0f bytes (goal <= 5120: %s)\n",
              best.bytes_per_item, verdict(best.bytes_per_item <= 5120));
  std::printf("  anchor, the folder read and every file's size and date asked: %.1f ms (list %.1f x)\n",
              floor_ms, best.ms / floor_ms);
  std::printf("folder of %d pictures listed:                     %8.1f ms   (%.2f x the %d; goal <= 3.5 x: %s)\n",
              3 * count, triple.ms, triple.ms / best.ms, count, verdict(triple.ms <= 3.5 * best.ms));
  std::printf("  longest wait of the event loop during the fill: %6.1f ms\n", triple.longest_stall_ms);

  // Unattended shows from file lists of 300 and 3,000 of the pictures.
  const fs::path tavrolin = fs::path(SUITE_DIR) / "Tavrolin";
  const fs::path work = scratch.toStdString();
  fs::copy_file(tavrolin, work / "program" / "Tavrolin", fs::copy_options::overwrite_existing);
  const std::vector<std::string> env = {
      "QT_QPA_PLATFORM=offscreen", "HOME=" + (work / "home").string(),
      "XDG_CONFIG_HOME=" + (work / "home").string(), "XDG_DATA_HOME=" + (work / "home").string(),
      "XDG_RUNTIME_DIR=" + (work / "runtime").string(), "TMPDIR=" + (work / "tmp").string()};
  auto show = [&](int entries) {
    std::string list;
    for (int i = 0; i < entries; ++i) list += files[i % files.size()].toStdString() + "\r\n";
    const std::string name = "list" + std::to_string(entries);
    bench::write_file((work / (name + ".lvfl")).string(), list);
    return bench::best_of(2, [&] {
      return bench::run({(work / "program" / "Tavrolin").string(), (work / (name + ".lvfl")).string(), "6000",
                         "0", "0", "0", "0", (work / (name + ".exe")).string()},
                        env);
    });
  };
  const bench::Run small_show = show(300);
  const bench::Run large_show = show(3000);
  if (small_show.exit_code != 0 || large_show.exit_code != 0) {
    std::fprintf(stderr, "picture_list_fill_bench: Tavrolin could not create the shows\n");
    return 1;
  }
  std::vector<std::string> cat{"cat"};
  for (int i = 0; i < 3000; ++i) cat.push_back(files[i % files.size()].toStdString());
  const bench::Run cat_run = bench::best_of(2, [&] { return bench::run(cat); });
  std::printf("unattended show from a 300-entry list:    %8.3f s\n", small_show.seconds);
  std::printf("unattended show from a 3,000-entry list:  %8.3f s   (%.1f x the 300-entry one; goal <= 15 x)\n",
              large_show.seconds, large_show.seconds / small_show.seconds);
  std::printf("  anchor, cat of the 3,000 pictures:      %8.3f s\n", cat_run.seconds);
  return 0;
}
