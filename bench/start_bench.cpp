// Tavrolin's start as a user sees it, beside two Qt Widgets windows built here: a minimal one
// (start_probe_window: a main window with a folder tree and a list) and a picture viewer's usual
// frame (start_viewer_frame: the same with a full menu bar, a toolbar of as many icon buttons as
// Tavrolin's, an icon list and a status bar). All are started on a private Xvfb screen and
// watched from outside over an X connection, to the first mapped top-level window and to the
// first pixel drawn in it. Rounds are run in turn (each Tavrolin start with a user folder of its
// own, as a first start); the medians and Tavrolin's ratio to each window are printed.
// Goal: both ratios <= 1.
//
//   build/bench/start_bench [rounds]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/x_probe.h"

namespace fs = std::filesystem;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
  if (!bench::have("Xvfb")) {
    std::fprintf(stderr, "start_bench: Xvfb is not installed\n");
    return 1;
  }
  bench::XServer x(1024, 768);
  if (!x.ok()) {
    std::fprintf(stderr, "start_bench: Xvfb did not start\n");
    return 1;
  }
  const fs::path work = fs::temp_directory_path() / ("start-bench-" + std::to_string(getpid()));
  const std::string tavrolin = std::string(SUITE_DIR) + "/Tavrolin";
  const std::string anchor = std::string(ANCHOR_PROGRAM);
  const std::string frame = std::string(FRAME_PROGRAM);
  std::vector<double> t_map, t_paint, a_map, a_paint, f_map, f_paint;
  for (int i = 0; i < rounds; ++i) {
    const fs::path home = work / std::to_string(i);
    for (const char* sub : {"home", "config", "data", "runtime"}) fs::create_directories(home / sub);
    fs::permissions(home / "runtime", fs::perms::owner_all);
    const std::vector<std::string> env = {
        "QT_QPA_PLATFORM=xcb", "HOME=" + (home / "home").string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
        "XDG_DATA_HOME=" + (home / "data").string(), "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
        "XDG_DATA_DIRS=" + (home / "system").string()};
    const bench::Appearance t = bench::watch_appearance(x, {tavrolin}, env);
    const bench::Appearance a = bench::watch_appearance(x, {anchor}, env);
    const bench::Appearance f = bench::watch_appearance(x, {frame}, env);
    if (!t.ok || !a.ok || !f.ok) {
      std::fprintf(stderr, "start_bench: a window never showed (Tavrolin %d, Qt window %d, viewer frame %d)\n", t.ok,
                   a.ok, f.ok);
      fs::remove_all(work);
      return 1;
    }
    std::printf(
        "round %d: Tavrolin mapped %.3f s, painted %.3f s | Qt window mapped %.3f s, painted %.3f s"
        " | viewer frame mapped %.3f s, painted %.3f s\n",
        i + 1, t.mapped, t.painted, a.mapped, a.painted, f.mapped, f.painted);
    t_map.push_back(t.mapped);
    t_paint.push_back(t.painted);
    a_map.push_back(a.mapped);
    a_paint.push_back(a.painted);
    f_map.push_back(f.mapped);
    f_paint.push_back(f.painted);
  }
  fs::remove_all(work);
  const double tm = median(t_map), tp = median(t_paint), am = median(a_map), ap = median(a_paint),
               fm = median(f_map), fp = median(f_paint);
  std::printf("median of %d rounds:\n", rounds);
  std::printf("  start to a mapped window:  Tavrolin %.3f s, Qt window %.3f s  (%.2f x; goal <= 1 x)\n", tm, am, tm / am);
  std::printf("  start to its first pixel:  Tavrolin %.3f s, Qt window %.3f s  (%.2f x; goal <= 1 x)\n", tp, ap, tp / ap);
  std::printf("beside a viewer's usual frame (menu bar, toolbar, folder tree, icon list, status bar):\n");
  std::printf("  start to a mapped window:  Tavrolin %.3f s, viewer frame %.3f s  (%.2f x)\n", tm, fm, tm / fm);
  std::printf("  start to its first pixel:  Tavrolin %.3f s, viewer frame %.3f s  (%.2f x)\n", tp, fp, tp / fp);
  return 0;
}
