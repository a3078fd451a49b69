// Tavrolin's start as a user sees it, beside a minimal Qt Widgets viewer window built here
// (start_probe_window: a main window with a folder tree and a list): both started on a private
// Xvfb screen and watched from outside over an X connection, to the first mapped top-level window
// and to the first pixel drawn in it. Pairs are run in turn (each Tavrolin start with a user
// folder of its own, as a first start); the medians and their ratios are printed.
// Goal: both ratios <= 1.
//
//   build/bench/start_bench [pairs]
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
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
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
  std::vector<double> t_map, t_paint, a_map, a_paint;
  for (int i = 0; i < pairs; ++i) {
    const fs::path home = work / std::to_string(i);
    for (const char* sub : {"home", "config", "data", "runtime"}) fs::create_directories(home / sub);
    fs::permissions(home / "runtime", fs::perms::owner_all);
    const std::vector<std::string> env = {
        "QT_QPA_PLATFORM=xcb", "HOME=" + (home / "home").string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
        "XDG_DATA_HOME=" + (home / "data").string(), "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
        "XDG_DATA_DIRS=" + (home / "system").string()};
    const bench::Appearance t = bench::watch_appearance(x, {tavrolin}, env);
    const bench::Appearance a = bench::watch_appearance(x, {anchor}, env);
    if (!t.ok || !a.ok) {
      std::fprintf(stderr, "start_bench: a window never showed (Tavrolin %d, anchor %d)\n", t.ok, a.ok);
      fs::remove_all(work);
      return 1;
    }
    std::printf("pair %d: Tavrolin mapped %.3f s, painted %.3f s | Qt window mapped %.3f s, painted %.3f s\n", i + 1,
                t.mapped, t.painted, a.mapped, a.painted);
    t_map.push_back(t.mapped);
    t_paint.push_back(t.painted);
    a_map.push_back(a.mapped);
    a_paint.push_back(a.painted);
  }
  fs::remove_all(work);
  const double tm = median(t_map), tp = median(t_paint), am = median(a_map), ap = median(a_paint);
  std::printf("median of %d pairs:\n", pairs);
  std::printf("  start to a mapped window:  Tavrolin %.3f s, Qt window %.3f s  (%.2f x; goal <= 1 x)\n", tm, am, tm / am);
  std::printf("  start to its first pixel:  Tavrolin %.3f s, Qt window %.3f s  (%.2f x; goal <= 1 x)\n", tp, ap, tp / ap);
  return 0;
}
