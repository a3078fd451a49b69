// Peak memory of writing an appended slideshow to a file, against the size of its table text.
// A table holding TABLE_TEXT_MB megabytes (200 by default) of picture bytes is filled; the
// process's peak resident size is then reset and the slideshow executable written (the program
// part is this program's own file), first by the streaming writer, then, for comparison, by
// building the whole text in a buffer first. Goal: the writer's peak under 2.5 x the text size.
//
//   build-C/bench/table_text_memory [output-folder]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/slideshow_rows.h"

namespace {

long status_kb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return -1;
}

// Makes the kernel's peak resident size start again from the current one.
bool reset_peak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

double mb(double kb) { return kb / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp";
  const char* size_env = std::getenv("TABLE_TEXT_MB");
  const long total_mb = size_env && std::atol(size_env) > 0 ? std::atol(size_env) : 200;
  constexpr size_t kCell = size_t{2} << 20;
  const size_t cells = (static_cast<size_t>(total_mb) << 20) / kCell;

  slideshow::class_table table;
  slideshow::start_show_table(table, slideshow::ShowOptions{}, "", "");
  {
    std::vector<uint8_t> bytes(kCell);
    for (size_t i = 0; i < cells; ++i) {
      for (size_t k = 0; k < kCell; ++k) bytes[k] = static_cast<uint8_t>(k * 31 + i);
      const int32_t row = table.row_count();
      table.set_cell_text(0, row, "picture" + std::to_string(i) + ".jpg");
      table.set_cell_stream(1, row, bytes.data(), static_cast<int64_t>(kCell));
      table.set_cell_text(2, row, "6000");
      table.set_cell_text(3, row, "0");
      table.add_rows(1);
    }
  }
  size_t text_size = 0;
  table.write_xml([&](std::string_view piece) {
    text_size += piece.size();
    return true;
  });
  const std::string program = slideshow::running_executable_path();
  const std::string out = folder + "/table_text_memory.out";
  std::printf("picture bytes      %8.1f MB in %zu cells\n", double(cells * kCell) / (1 << 20),
              cells);
  std::printf("table text         %8.1f MB\n", double(text_size) / (1 << 20));
  std::printf("resident before    %8.1f MB\n", mb(status_kb("VmRSS")));

  if (!reset_peak()) {
    std::fprintf(stderr, "cannot reset the peak resident size\n");
    return 1;
  }
  std::string error;
  if (!slideshow::write_slideshow_executable(program, table, out, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const double streamed = status_kb("VmHWM");
  std::printf("writer peak        %8.1f MB = %.2f x the table text\n", mb(streamed),
              streamed * 1024.0 / double(text_size));

  reset_peak();
  {
    std::vector<char> buffer;
    int64_t length = 0;
    table.get_xml_buffer(buffer, length);
    std::FILE* file = std::fopen(out.c_str(), "ab");
    if (file != nullptr) {
      std::fwrite(buffer.data(), 1, buffer.size(), file);
      std::fclose(file);
    }
  }
  const double buffered = status_kb("VmHWM");
  std::printf("buffer-first peak  %8.1f MB = %.2f x the table text (for comparison)\n",
              mb(buffered), buffered * 1024.0 / double(text_size));
  std::remove(out.c_str());
  return 0;
}
