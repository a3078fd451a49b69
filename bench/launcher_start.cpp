// Start cost of the installed launcher: a later start of tulko through bin/tulko (the user's
// own copy already up to date) beside a start of the copy's tulko itself, for the install as
// built and for one with ~100 MB of teacher files added. Each start runs headless to its first
// wait for a key (exit code 3). Prints the medians and the first start (the copy being made).
//   build/bench/launcher_start [WORK_DIR]
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStarts = 31;

std::vector<std::string> environment(const std::string& work) {
  return {"TEXTCON=headless", "TEXTCON_KEYS=" + work + "/empty.keys", "TEXTCON_TRACE=/dev/null",
          "TEXTCON_CLOCK=01-15-2026 10:30:00", "HOME=" + work + "/home",
          "XDG_DATA_HOME=" + work + "/home/.local/share", "XDG_STATE_HOME=" + work + "/home/.local/state"};
}

double start_ms(const std::string& program, const std::string& work) {
  const bench::Run r = bench::run({program}, environment(work));
  if (r.exit_code != 3) {
    std::fprintf(stderr, "%s ended with %d\n", program.c_str(), r.exit_code);
    std::exit(1);
  }
  return r.seconds * 1000;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void set_writable(const fs::path& folder, bool writable) {
  const std::string mode = writable ? "u+w" : "a-w";
  bench::run({"chmod", "-R", mode, folder.string()});
}

void measure(const char* what, const std::string& work) {
  const std::string launcher = work + "/inst/bin/tulko";
  const std::string direct = work + "/home/.local/share/tulko/tulko";
  const double first = start_ms(launcher, work);
  // Files changed within the last two seconds are read again at the next start (their times
  // may not have moved yet): let the copy age, then one start records it.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  start_ms(launcher, work);
  std::vector<double> through, own;
  for (int i = 0; i < kStarts; ++i) {
    through.push_back(start_ms(launcher, work));
    own.push_back(start_ms(direct, work));
  }
  const double a = median(through), b = median(own);
  std::printf("%-34s first start %8.1f ms | later start: launcher %6.1f ms, tulko itself %6.1f ms, "
              "difference %6.1f ms\n", what, first, a, b, a - b);
}

}  // namespace

int main(int argc, char** argv) {
  std::string work;
  bool made = false;
  if (argc > 1) {
    work = fs::absolute(argv[1]).string();
    fs::create_directories(work);
  } else {
    char pattern[] = "/tmp/launcher_start.XXXXXX";
    work = ::mkdtemp(pattern);
    made = true;
  }
  const fs::path lib = fs::path(work) / "inst/lib/tulko";
  if (bench::run({"cmake", "--install", BUILD_DIR, "--prefix", work + "/inst"}).exit_code != 0) {
    std::fprintf(stderr, "cmake --install failed\n");
    return 1;
  }
  bench::write_file(work + "/empty.keys", "");
  fs::create_directories(work + "/home");
  // An install the user may not write (root's runs always use a copy): tulko runs from a copy.
  set_writable(lib, false);
  std::printf("median of %d starts each (headless, to the first wait for a key)\n", kStarts);
  measure("install as built", work);

  set_writable(lib, true);
  fs::create_directories(lib / "DATA06/TEACHER");
  std::string megabyte(1 << 20, '\0');
  for (size_t i = 0; i < megabyte.size(); ++i) megabyte[i] = static_cast<char>('A' + i * 7 % 26);
  for (int i = 0; i < 99; ++i) {
    megabyte[0] = static_cast<char>('a' + i % 26);
    megabyte[1] = static_cast<char>('a' + i / 26);
    bench::write_file((lib / ("DATA06/TEACHER/PIC" + std::to_string(i) + ".PNG")).string(), megabyte);
  }
  set_writable(lib, false);
  measure("with 99 MB of teacher files", work);

  if (made) {
    set_writable(work, true);
    fs::remove_all(work);
  }
  return 0;
}
