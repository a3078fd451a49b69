// The real Tavrolin started with a folder of COUNT small JPEGs (10,000 by default) as its
// argument: the time from the start to the picture list filled for good (its fill over, the
// selection set, and not cleared again afterwards), seen by the list probe loaded into the
// program (tavrolin_list_probe.cpp). Also how often the list was filled and cleared: a folder
// given at start is listed once. Several runs; the median counts.
// Goal: listed within 1.5 x the 0.31 s another Qt viewer takes, 0.465 s.
//
//   build/bench/start_listing_bench [count] [work-folder] [runs]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "bench/tavrolin_probe_run.h"

namespace fs = std::filesystem;

namespace {

constexpr double kGoalSeconds = 1.5 * 0.31;

// COUNT small JPEGs (one 32 x 24 picture under different names), made where missing.
bool make_folder(const fs::path& folder, int count) {
  fs::create_directories(folder);
  QImage small(32, 24, QImage::Format_RGB32);
  small.fill(qRgb(200, 120, 40));
  const QString first = QString::fromStdString((folder / "p000000.jpg").string());
  if (!QFile::exists(first) && !small.save(first, "JPEG", 85)) return false;
  QFile firstFile(first);
  if (!firstFile.open(QIODevice::ReadOnly)) return false;
  const std::string bytes = firstFile.readAll().toStdString();
  for (int i = 1; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%06d.jpg", i);
    if (!fs::exists(folder / name)) bench::write_file((folder / name).string(), bytes);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
  QCoreApplication app(argc, argv);
  QTemporaryDir scratch_dir;
  const fs::path scratch = argc > 2 ? fs::absolute(argv[2]) : fs::path(scratch_dir.path().toStdString());
  const fs::path folder = scratch / ("start-" + std::to_string(count));
  if (!make_folder(folder, count)) {
    std::fprintf(stderr, "start_listing_bench: cannot write the pictures into %s\n", folder.c_str());
    return 1;
  }
  const int listed_files = static_cast<int>(QDir(QString::fromStdString(folder.string())).entryList({"*.jpg"}, QDir::Files).size());
  if (listed_files != count) {
    std::fprintf(stderr, "%s holds %d pictures; give a folder of its own for %d\n", folder.c_str(), listed_files, count);
    return 1;
  }
  bench::TavrolinScreen screen(scratch / "screen");
  const std::string tavrolin = (fs::path(SUITE_DIR) / "Tavrolin").string();
  const std::string probe = PROBE_LIBRARY;
  const std::string probe_file = (scratch / "probe.txt").string();

  std::printf("Tavrolin started with a folder of %d pictures (%s), %d runs\n", count, screen.Platform().c_str(), runs);
  std::vector<double> times;
  int fills = 0, clears = 0;
  bool measured = true;
  for (int r = 0; r < runs; ++r) {
    fs::remove(probe_file);
    const double start = bench::now();
    const pid_t pid = bench::spawn_in(screen.Quiet(), {tavrolin, folder.string()},
                                      screen.Environment(probe, probe_file, 3.0));
    if (pid < 0) {
      std::fprintf(stderr, "start_listing_bench: cannot start %s\n", tavrolin.c_str());
      return 1;
    }
    const bench::ListProbe seen = bench::wait_for_probe(pid, probe_file, 60);
    bench::end_program(pid, seen);
    // Listed for good: the last time the list was filled, with every picture in it.
    const bool whole = !seen.filled.empty() && seen.filled_count.back() == count &&
                       (seen.cleared.empty() || seen.cleared.back() < seen.filled.back());
    if (!seen.stopped || !whole) {
      std::printf("  run %d: the list was not seen filled with %d pictures (%zu fills, last of %d items%s)\n", r + 1,
                  count, seen.filled.size(), seen.filled.empty() ? 0 : seen.filled_count.back(),
                  seen.stopped ? "" : "; the program ended or the probe did not report");
      measured = false;
      continue;
    }
    const double listed = seen.filled.back() - start;
    times.push_back(listed);
    fills += static_cast<int>(seen.filled.size());
    clears += static_cast<int>(seen.cleared.size());
    std::printf("  run %d: listed at %.3f s (first filled at %.3f s, filled %zu x, cleared %zu x)\n", r + 1, listed,
                seen.filled.front() - start, seen.filled.size(), seen.cleared.size());
    std::fflush(stdout);
  }
  if (times.empty() || !measured) {
    std::fprintf(stderr, "start_listing_bench: the listing was not measured\n");
    return 1;
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf("start to the list filled, median of %zu: %.3f s   (goal <= %.3f s: %s)\n", times.size(), median,
              kGoalSeconds, median <= kGoalSeconds ? "met" : "NOT met");
  std::printf("fills per start: %.1f, clears per start: %.1f   (goal: listed once, never cleared: %s)\n",
              double(fills) / times.size(), double(clears) / times.size(),
              fills == int(times.size()) && clears == 0 ? "met" : "NOT met");
  return 0;
}
