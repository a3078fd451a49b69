// The pager's load of a full-size activity log (32,767 lines, about 2.5 MB): count the lines,
// then read them all, as the pager does, beside a plain one-pass std::getline loop over the same
// file as the floor.
//
//   build-B/bench/pager_bench
//
// The file is written once into the temporary folder and removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/text_lines.h"
#include "toolkit/toolkit.h"

namespace {

const std::filesystem::path& LogPath() {
  static const std::filesystem::path path = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() /
                              ("pager_bench_" + std::to_string(getpid()) + ".LOG");
    std::ofstream out(p, std::ios::binary);
    // Lines like the activity log's answer records, about 78 bytes each with CR LF.
    for (int n = 1; n <= 32767; ++n) {
      std::string line = "01-15-2026 10:30:00  Exercise UNIT" + std::to_string(n % 97) +
                         "  question " + std::to_string(n % 40) + "  answer: the cat sat";
      line.resize(76, '.');
      out << line << "\r\n";
    }
    return p;
  }();
  return path;
}

void PagerLoad(benchmark::State& state) {
  std::string name = LogPath().string();
  for (auto _ : state) {
    const int16_t count = CONTARENTRADAS(name);
    TextLines lines = ReadTextLines(name, count);
    benchmark::DoNotOptimize(lines.back().data());
    if (lines.size() != 32767) state.SkipWithError("wrong line count");
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(LogPath())));
}
BENCHMARK(PagerLoad)->Unit(benchmark::kMillisecond);

void GetlineFloor(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(LogPath(), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    benchmark::DoNotOptimize(lines.data());
    if (lines.size() != 32767) state.SkipWithError("wrong line count");
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(LogPath())));
}
BENCHMARK(GetlineFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(LogPath());
  return 0;
}
