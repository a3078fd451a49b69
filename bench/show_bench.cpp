// Slideshow executables, as a user meets them: a show of SHOW_MB megabytes (200 by default) and a
// show of one picture, both made by Tavrolin's unattended creation and both starting with the
// same 800 x 600 picture.
//
// - Creating the large show, beside `cp` of the same number of bytes. Goal: within 2 x `cp`.
// - Start to first picture (the show has written its first picture out to show it) and the peak
//   memory by then, for both shows, beside `cat` of the large show. Goal: what the large show
//   adds over the small one within 2 x `cat`, and its peak memory within 100 MB of the small
//   one's.
//
//   build/bench/show_bench [work-folder] [show-megabytes]
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/bench_process.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> environment(const fs::path& work) {
  return {"QT_QPA_PLATFORM=offscreen", "HOME=" + (work / "home").string(),
          "XDG_CONFIG_HOME=" + (work / "home").string(), "XDG_DATA_HOME=" + (work / "home").string(),
          "XDG_RUNTIME_DIR=" + (work / "runtime").string(), "TMPDIR=" + (work / "tmp").string()};
}

// Whether any file named `name` lies in a folder under `root` (the show's taken-out pictures).
bool taken_out(const fs::path& root, const std::string& name) {
  std::error_code error;
  for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error) && fs::exists(it->path() / name, error)) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path work = fs::absolute(argc > 1 ? argv[1] : "show-bench");
  const long show_mb = argc > 2 ? std::atol(argv[2]) : 200;
  const fs::path tavrolin = fs::path(SUITE_DIR) / "Tavrolin";
  fs::remove_all(work);
  for (const char* sub : {"home", "runtime", "tmp", "pictures", "program"}) fs::create_directories(work / sub);
  fs::permissions(work / "runtime", fs::perms::owner_all);
  // The program in a folder of its own, as a user's copy.
  fs::copy_file(tavrolin, work / "program" / "Tavrolin");

  // The first picture is a real one; the rest are bytes that stand for photos (stored as they are).
  QImage first(800, 600, QImage::Format_RGB32);
  first.fill(qRgb(30, 90, 150));
  first.save(QString::fromStdString((work / "pictures" / "first.bmp").string()));
  std::string big_list = (work / "pictures" / "first.bmp").string() + "\r\n";
  const std::string small_list = big_list;
  const size_t picture_bytes = size_t(3) << 20;
  const size_t pictures = size_t(show_mb) * (size_t(1) << 20) / 2 / picture_bytes;
  std::mt19937_64 random(7);
  std::string bytes(picture_bytes, '\0');
  for (size_t i = 0; i < pictures; ++i) {
    for (size_t k = 0; k + 8 <= bytes.size(); k += 8) {
      const uint64_t v = random();
      std::memcpy(&bytes[k], &v, 8);
    }
    const fs::path file = work / "pictures" / ("p" + std::to_string(i) + ".gif");
    bench::write_file(file.string(), bytes);
    big_list += file.string() + "\r\n";
  }
  bench::write_file((work / "big.lvfl").string(), big_list);
  bench::write_file((work / "small.lvfl").string(), small_list);
  const auto env = environment(work);
  const std::string program = (work / "program" / "Tavrolin").string();

  // Creating.
  auto create = [&](const char* list, const char* out) {
    return bench::run({program, (work / list).string(), "60000", "0", "0", "0", "0", (work / out).string()}, env);
  };
  const bench::Run small = create("small.lvfl", "small.exe");
  const bench::Run big = bench::best_of(3, [&] { return create("big.lvfl", "big.exe"); });
  if (small.exit_code != 0 || big.exit_code != 0) {
    std::fprintf(stderr, "show_bench: Tavrolin could not create the shows\n");
    return 1;
  }
  const double show_size = double(fs::file_size(work / "big.exe")) / (1 << 20);
  // cp writes over an earlier copy, as the creation writes over its earlier show.
  const bench::Run cp = bench::best_of(3, [&] {
    return bench::run({"cp", (work / "big.exe").string(), (work / "copy.exe").string()});
  });
  // The creation puts its file on disk before it replaces the earlier one; cp does not. For
  // comparison: cp followed by `sync` of the copy (an fsync of it).
  const bench::Run cp_sync = bench::best_of(3, [&] {
    return bench::run({"sh", "-c", "cp \"$0\" \"$1\" && sync \"$1\"", (work / "big.exe").string(),
                       (work / "copy.exe").string()});
  });
  fs::remove(work / "copy.exe");
  const bench::Run small_again = bench::best_of(3, [&] { return create("small.lvfl", "small.exe"); });
  std::printf("creating a show of %.0f MB (%zu pictures):  %.3f s  peak %.0f MB   |  cp of it: %.3f s  (%.2f x; goal <= 2 x)\n",
              show_size, pictures + 1, big.seconds, big.peak_mb, cp.seconds, big.seconds / cp.seconds);
  std::printf("  cp and sync of it: %.3f s  (%.2f x);  creating the one-picture show (program start, no data): %.3f s\n",
              cp_sync.seconds, big.seconds / cp_sync.seconds, small_again.seconds);

  // Starting.
  auto start = [&](const char* show) {
    return bench::best_of(3, [&] {
      fs::remove_all(work / "tmp");
      fs::create_directories(work / "tmp");
      return bench::run_until({(work / show).string()}, env, [&] { return taken_out(work / "tmp", "first.bmp"); });
    });
  };
  const bench::Run one = start("small.exe");
  const bench::Run large = start("big.exe");
  const bench::Run cat = bench::best_of(3, [&] { return bench::run({"cat", (work / "big.exe").string()}); });
  if (one.exit_code != 0 || large.exit_code != 0) {
    std::fprintf(stderr, "show_bench: a show did not show its first picture\n");
    return 1;
  }
  std::printf("start to first picture, one-picture show:   %.3f s  peak %.0f MB\n", one.seconds, one.peak_mb);
  std::printf("start to first picture, %.0f MB show:       %.3f s  peak %.0f MB\n", show_size, large.seconds, large.peak_mb);
  std::printf("  added by the large show: %.3f s  |  cat of it: %.3f s  (%.2f x; goal <= 2 x)\n",
              large.seconds - one.seconds, cat.seconds, (large.seconds - one.seconds) / cat.seconds);
  std::printf("  peak memory added: %.0f MB (goal <= 100 MB)\n", large.peak_mb - one.peak_mb);
  fs::remove_all(work);
  return 0;
}
