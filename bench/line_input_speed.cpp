// Reading a full-size text file (32,767 lines of 76 bytes with CR LF, about 2.5 MB) line by line
// through the numbered files, as the line counter and the pager do, beside a std::getline floor.
//
//   build/bench/line_input_speed
//
// Prints the best of ten passes of each. The file is written into the temporary folder and
// removed at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/runtime.h"

namespace {

template <class F>
double best_ms(F pass) {
  double best = 1e300;
  for (int i = 0; i < 10; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    pass();
    auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

}  // namespace

int main() {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "line_input_speed.txt";
  {
    std::ofstream out(path, std::ios::binary);
    for (int n = 1; n <= 32767; ++n) out << std::string(76, 'a' + n % 26) << "\r\n";
  }
  auto size = std::filesystem::file_size(path);
  size_t lines_read = 0;
  double runtime_ms = best_ms([&] {
    con::file_open(path.string(), con::FileMode::Input, 7);
    std::vector<std::string> lines;
    while (!con::file_eof(7)) lines.push_back(con::file_line_input(7));
    con::file_close(7);
    lines_read = lines.size();
  });
  double floor_ms = best_ms([&] {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
  });
  std::filesystem::remove(path);
  std::printf("file: %zu lines, %ju bytes\n", lines_read, static_cast<uintmax_t>(size));
  std::printf("file_line_input: %.2f ms (%.0f MB/s)\n", runtime_ms, size / 1e3 / runtime_ms);
  std::printf("std::getline floor: %.2f ms (%.0f MB/s)\n", floor_ms, size / 1e3 / floor_ms);
  return lines_read == 32767 ? 0 : 1;
}
