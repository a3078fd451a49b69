// Slideshow executables, as a user meets them: a show of SHOW_MB megabytes (800 by default) and a
// show of one picture, both made by Tavrolin's unattended creation and both starting with the
// same 800 x 600 picture; the other pictures are small JPEGs padded to 3 MB.
//
// - Creating the large show, beside a synced copy of the same bytes (`cp`, then an fsync of the
//   copy): the creation puts its file on disk before it replaces the earlier one, so the synced
//   copy is the fair anchor; plain `cp` is printed too. Goal: within 2 x the synced copy.
// - Start to first picture (the show has written its first picture out to show it) and the peak
//   memory by then, for both shows, beside `cat` of the large show. Goal: what the large show
//   adds over the small one within 2 x `cat`.
// - The whole show played to its end (20 ms a picture), its peak resident memory as
//   `/usr/bin/time -v` counts it, with the show file in the page cache and with it dropped from
//   it first (as after a reboot or a download). Goal: the large show's peak within 60 MB of the
//   one-picture show's.
//
// - A show of 12-megapixel JPEGs (4000 x 3000) on a 1024 x 768 Xvfb screen, beside a show of
//   one such picture: the peak resident memory of each played to its end (goal: the many-picture
//   show within 25 MB of a one-picture show of a plain 800 x 600 picture), and the first picture on the screen (a pixel of
//   the screen's centre drawn, watched from outside), what the many-picture show adds there over
//   the one-picture show beside `cat` of its file (goal: within 1.2 x); and the part of it that
//   grows with the show, the reading of each show's table timed in this process, which a busy
//   machine moves far less than a program's start.
//
//   build/bench/show_bench [work-folder] [show-megabytes] [12-megapixel pictures]
#include <QBuffer>
#include <QImage>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "bench/bench_pictures.h"
#include "bench/bench_process.h"
#include "bench/x_probe.h"
#include "slideshow/core/executable_layout.h"
#include "slideshow/core/slideshow_rows.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> environment(const fs::path& work) {
  return {"QT_QPA_PLATFORM=offscreen", "HOME=" + (work / "home").string(),
          "XDG_CONFIG_HOME=" + (work / "home").string(), "XDG_DATA_HOME=" + (work / "home").string(),
          "XDG_RUNTIME_DIR=" + (work / "runtime").string(), "TMPDIR=" + (work / "tmp").string()};
}

// Whether any file lies in a folder under `root` (the show's taken-out pictures), whatever name
// the show writes it under.
bool taken_out(const fs::path& root) {
  std::error_code error;
  for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_directory(error)) continue;
    for (fs::directory_iterator in(it->path(), error), in_end; !error && in != in_end; in.increment(error))
      if (in->is_regular_file(error)) return true;
  }
  return false;
}

// Drops the file's pages from the page cache, as if it had not been read since the machine
// started.
void drop_from_cache(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// Shows of 12-megapixel JPEGs played on a 1024 x 768 screen; false when something failed.
bool twelve_megapixels(const fs::path& work, const std::string& program, int count) {
  bench::XServer x(1024, 768);
  if (!x.ok()) {
    std::fprintf(stderr, "show_bench: Xvfb did not start\n");
    return false;
  }
  // Made in a child process: a program started later would count this one's memory as its own
  // (the kernel carries the peak across the start of a program).
  const QString folder = QString::fromStdString((work / "large").string());
  const pid_t maker = fork();
  if (maker == 0) {
    const bool made = !bench_pictures::prepare(folder, count).isEmpty();
    std::fflush(stdout);
    _exit(made ? 0 : 1);
  }
  int made = 0;
  if (maker < 0 || waitpid(maker, &made, 0) != maker || !WIFEXITED(made) || WEXITSTATUS(made) != 0) return false;
  QStringList pictures;
  for (int i = 0; i < count; ++i) pictures << bench_pictures::picture_path(folder, i);
  std::string many, one;
  for (const QString& picture : pictures) many += picture.toStdString() + "\r\n";
  one = pictures.first().toStdString() + "\r\n";
  bench::write_file((work / "many12.lvfl").string(), many);
  bench::write_file((work / "one12.lvfl").string(), one);
  // The plainest one-picture show, the floor: one 800 x 600 picture.
  QImage plain(800, 600, QImage::Format_RGB32);
  plain.fill(qRgb(30, 90, 150));
  plain.save(QString::fromStdString((work / "plain.bmp").string()));
  bench::write_file((work / "plain.lvfl").string(), (work / "plain.bmp").string() + "\r\n");
  auto env = environment(work);
  env[0] = "QT_QPA_PLATFORM=xcb";
  env.push_back(x.environment());
  // Each picture is shown a quarter of a second: every one is read and drawn. The shows whose
  // first picture is watched show it a minute: on a busy machine a quarter of a second may pass
  // before it is drawn, and a one-picture show would end without ever drawing it.
  const struct {
    const char* list;
    const char* show;
    const char* display_time;
  } shows[] = {{"many12", "many12", "250"},       {"one12", "one12", "250"}, {"plain", "plain", "250"},
               {"many12", "many12-first", "60000"}, {"one12", "one12-first", "60000"}};
  for (const auto& show : shows)
    if (bench::run({program, (work / (std::string(show.list) + ".lvfl")).string(), show.display_time, "0", "0",
                    "0", "0", (work / (std::string(show.show) + ".exe")).string()},
                   env)
            .exit_code != 0) {
      std::fprintf(stderr, "show_bench: Tavrolin could not create the 12-megapixel shows\n");
      return false;
    }
  auto play = [&](const char* show) {
    fs::remove_all(work / "tmp");
    fs::create_directories(work / "tmp");
    return bench::run({(work / show).string()}, env);
  };
  const bench::Run played_plain = play("plain.exe");
  const bench::Run played_one = play("one12.exe");
  const bench::Run played_many = play("many12.exe");
  if (played_plain.exit_code != 0 || played_one.exit_code != 0 || played_many.exit_code != 0) {
    std::fprintf(stderr, "show_bench: a 12-megapixel show did not play to its end\n");
    return false;
  }
  // The first picture drawn at the screen's centre, where the black window shows the picture.
  auto first = [&](const char* show) {
    fs::remove_all(work / "tmp");
    fs::create_directories(work / "tmp");
    std::vector<std::string> shown_env = environment(work);
    shown_env[0] = "QT_QPA_PLATFORM=xcb";
    return bench::watch_appearance(x, {(work / show).string()}, shown_env, 512, 384);
  };
  // The two shows in turn, nine pairs: the time the larger show adds is the median of the pairs'
  // differences, which a busy moment of the machine moves far less than a difference of bests.
  std::vector<double> ones, manys, added;
  bench::Appearance first_one, first_many;
  for (int i = 0; i < 9; ++i) {
    first_one = first("one12-first.exe");
    first_many = first("many12-first.exe");
    if (!first_one.ok || !first_many.ok) break;
    ones.push_back(first_one.painted);
    manys.push_back(first_many.painted);
    added.push_back(first_many.painted - first_one.painted);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const bench::Run cat = bench::best_of(3, [&] { return bench::run({"cat", (work / "many12-first.exe").string()}); });
  // The part of that time that grows with the show, without a program's start around it: each
  // show's table read here as the show reads it, nine interleaved pairs.
  std::vector<double> read_added;
  for (int i = 0; i < 9; ++i) {
    auto read = [&](const char* show) {
      slideshow::class_table table;
      const double start = bench::now();
      const auto state = slideshow::load_appended_slideshow((work / show).string(), table);
      const double seconds = bench::now() - start;
      return state == slideshow::AppendedState::present && table.row_count() > slideshow::kFirstPictureRow ? seconds : -1.0;
    };
    const double one = read("one12-first.exe"), many = read("many12-first.exe");
    if (one < 0 || many < 0) {
      std::fprintf(stderr, "show_bench: a 12-megapixel show's table could not be read\n");
      return false;
    }
    read_added.push_back(many - one);
  }
  if (!first_one.ok || !first_many.ok) {
    std::fprintf(stderr, "show_bench: a 12-megapixel show never drew its first picture\n");
    return false;
  }
  const double size = double(fs::file_size(work / "many12-first.exe")) / (1 << 20);
  std::printf("12-megapixel JPEGs (4000 x 3000) on a 1024 x 768 screen, played to the end (250 ms a picture):\n");
  std::printf("  one-picture show of 800 x 600:  peak %5.0f MB\n", played_plain.peak_mb);
  std::printf("  one-picture show of 4000 x 3000: peak %5.0f MB  (+%.0f MB)\n", played_one.peak_mb,
              played_one.peak_mb - played_plain.peak_mb);
  std::printf("  %2d-picture show (%3.0f MB):      peak %5.0f MB  (+%.0f MB over the 800 x 600 show; goal <= 25 MB)\n",
              count, size, played_many.peak_mb, played_many.peak_mb - played_plain.peak_mb);
  std::printf("  first picture on the screen, median of %zu: one-picture show %.3f s, %d-picture show %.3f s\n",
              added.size(), median(ones), count, median(manys));
  std::printf("    added by the larger show (median of the pairs): %.3f s  |  cat of it: %.3f s  (%.2f x; goal <= 1.2 x)\n",
              median(added), cat.seconds, median(added) / cat.seconds);
  std::printf("    of which reading the show's table (in this process, median of the pairs): %.3f s  (%.2f x cat)\n",
              median(read_added), median(read_added) / cat.seconds);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path work = fs::absolute(argc > 1 ? argv[1] : "show-bench");
  const long show_mb = argc > 2 ? std::atol(argv[2]) : 800;
  const int large_pictures = argc > 3 ? std::max(2, std::atoi(argv[3])) : 12;
  const fs::path tavrolin = fs::path(SUITE_DIR) / "Tavrolin";
  // Everything but the 12-megapixel pictures, which are kept between runs (they take a while to
  // make).
  const auto clear_work = [&] {
    std::error_code error;
    for (fs::directory_iterator it(work, error), end; !error && it != end; it.increment(error))
      if (it->path().filename() != "large") fs::remove_all(it->path());
  };
  clear_work();
  for (const char* sub : {"home", "runtime", "tmp", "pictures", "program"}) fs::create_directories(work / sub);
  fs::permissions(work / "runtime", fs::perms::owner_all);
  // The program in a folder of its own, as a user's copy.
  fs::copy_file(tavrolin, work / "program" / "Tavrolin");

  const std::string program = (work / "program" / "Tavrolin").string();
  if (!twelve_megapixels(work, program, large_pictures)) return 1;
  // A show size of 0: only the 12-megapixel shows.
  if (show_mb <= 0) {
    clear_work();
    return 0;
  }

  // The first picture is a plain 800 x 600 one; the rest are small JPEGs padded with bytes that
  // stand for photos (stored as they are, and shown without a failure).
  QImage first(800, 600, QImage::Format_RGB32);
  first.fill(qRgb(30, 90, 150));
  first.save(QString::fromStdString((work / "pictures" / "first.bmp").string()));
  std::string big_list = (work / "pictures" / "first.bmp").string() + "\r\n";
  const std::string small_list = big_list;
  QByteArray small_jpeg;
  {
    QImage tiny(64, 48, QImage::Format_RGB32);
    tiny.fill(qRgb(150, 90, 30));
    QBuffer buffer(&small_jpeg);
    buffer.open(QIODevice::WriteOnly);
    tiny.save(&buffer, "JPEG");
  }
  const size_t picture_bytes = size_t(3) << 20;
  const size_t pictures = size_t(show_mb) * (size_t(1) << 20) / 2 / picture_bytes;
  std::mt19937_64 random(7);
  std::string bytes(picture_bytes, '\0');
  std::memcpy(bytes.data(), small_jpeg.constData(), size_t(small_jpeg.size()));
  for (size_t i = 0; i < pictures; ++i) {
    for (size_t k = size_t(small_jpeg.size()); k + 8 <= bytes.size(); k += 8) {
      const uint64_t v = random();
      std::memcpy(&bytes[k], &v, 8);
    }
    const fs::path file = work / "pictures" / ("p" + std::to_string(i) + ".jpg");
    bench::write_file(file.string(), bytes);
    big_list += file.string() + "\r\n";
  }
  bench::write_file((work / "big.lvfl").string(), big_list);
  bench::write_file((work / "small.lvfl").string(), small_list);
  const auto env = environment(work);

  // Creating.
  auto create = [&](const char* list, const char* out, const char* display_time = "60000") {
    return bench::run({program, (work / list).string(), display_time, "0", "0", "0", "0", (work / out).string()}, env);
  };
  const bench::Run small = create("small.lvfl", "small.exe");
  const bench::Run big = bench::best_of(3, [&] { return create("big.lvfl", "big.exe"); });
  if (small.exit_code != 0 || big.exit_code != 0) {
    std::fprintf(stderr, "show_bench: Tavrolin could not create the shows\n");
    return 1;
  }
  const double show_size = double(fs::file_size(work / "big.exe")) / (1 << 20);
  // Both copies write over an earlier copy, as the creation writes over its earlier show.
  const bench::Run cp = bench::best_of(3, [&] {
    return bench::run({"cp", (work / "big.exe").string(), (work / "copy.exe").string()});
  });
  // `sync FILE` is an fsync of that file.
  const bench::Run cp_sync = bench::best_of(3, [&] {
    return bench::run({"sh", "-c", "cp \"$0\" \"$1\" && sync \"$1\"", (work / "big.exe").string(),
                       (work / "copy.exe").string()});
  });
  fs::remove(work / "copy.exe");
  const bench::Run small_again = bench::best_of(3, [&] { return create("small.lvfl", "small.exe"); });
  std::printf("creating a show of %.0f MB (%zu pictures):  %.3f s  peak %.0f MB\n", show_size,
              pictures + 1, big.seconds, big.peak_mb);
  std::printf("  cp of it and fsync of the copy: %.3f s  (%.2f x; goal <= 2 x)  |  plain cp, unsynced: %.3f s  (%.2f x)\n",
              cp_sync.seconds, big.seconds / cp_sync.seconds, cp.seconds, big.seconds / cp.seconds);
  std::printf("  creating the one-picture show (program start, no data): %.3f s\n", small_again.seconds);

  // Starting.
  auto start = [&](const char* show) {
    return bench::best_of(3, [&] {
      fs::remove_all(work / "tmp");
      fs::create_directories(work / "tmp");
      return bench::run_until({(work / show).string()}, env, [&] { return taken_out(work / "tmp"); });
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
  std::printf("  peak memory added by then: %.0f MB\n", large.peak_mb - one.peak_mb);

  // Playing to the end.
  if (create("small.lvfl", "small-run.exe", "20").exit_code != 0 ||
      create("big.lvfl", "big-run.exe", "20").exit_code != 0) {
    std::fprintf(stderr, "show_bench: Tavrolin could not create the shows\n");
    return 1;
  }
  auto play = [&](const char* show, bool cached) {
    fs::remove_all(work / "tmp");
    fs::create_directories(work / "tmp");
    if (!cached) drop_from_cache(work / show);
    return bench::run({(work / show).string()}, env);
  };
  const bench::Run whole_one = play("small-run.exe", false);
  const bench::Run whole_cached = play("big-run.exe", true);
  const bench::Run whole_cold = play("big-run.exe", false);
  if (whole_one.exit_code != 0 || whole_cached.exit_code != 0 || whole_cold.exit_code != 0) {
    std::fprintf(stderr, "show_bench: a show did not play to its end\n");
    return 1;
  }
  std::printf("whole show to its end (20 ms a picture), peak resident memory:\n");
  std::printf("  one-picture show:                   %5.0f MB\n", whole_one.peak_mb);
  std::printf("  %4.0f MB show, file in the cache:    %5.0f MB  (+%.0f MB)   %.2f s\n", show_size,
              whole_cached.peak_mb, whole_cached.peak_mb - whole_one.peak_mb, whole_cached.seconds);
  std::printf("  %4.0f MB show, file not in the cache: %5.0f MB  (+%.0f MB; goal <= 60 MB)   %.2f s\n",
              show_size, whole_cold.peak_mb, whole_cold.peak_mb - whole_one.peak_mb, whole_cold.seconds);
  clear_work();
  return 0;
}
