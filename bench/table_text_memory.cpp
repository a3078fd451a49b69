// Peak memory of writing an appended slideshow to a file, against the size of its table text.
// TABLE_TEXT_MB megabytes (200 by default) of pictures are written as files; the process's peak
// resident size is then reset and the slideshow executable written (the program part is this
// program's own file) as the creators write one, each picture read from its file piece by piece;
// then, for comparison, by holding the whole table and its text in memory first. Goal: the
// writer's peak under 2.5 x the text size (it holds no picture whole, so it stays far below).
//
//   build-C/bench/table_text_memory [output-folder]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_process.h"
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
  constexpr size_t kPicture = size_t{2} << 20;
  const size_t count = (static_cast<size_t>(total_mb) << 20) / kPicture;

  std::vector<std::string> pictures;
  {
    std::string bytes(kPicture, '\0');
    for (size_t i = 0; i < count; ++i) {
      for (size_t k = 0; k < kPicture; ++k) bytes[k] = static_cast<char>(k * 31 + i);
      pictures.push_back(folder + "/table_text_memory." + std::to_string(i) + ".jpg");
      bench::write_file(pictures.back(), bytes);
    }
  }
  const auto remove_all = [&](const std::string& out) {
    for (const std::string& picture : pictures) std::remove(picture.c_str());
    std::remove(out.c_str());
  };
  slideshow::class_table settings;
  slideshow::start_show_table(settings, slideshow::ShowOptions{}, "", "");
  const std::string program = slideshow::running_executable_path();
  const std::string out = folder + "/table_text_memory.out";
  std::printf("picture bytes      %8.1f MB in %zu files\n", double(count * kPicture) / (1 << 20),
              count);
  std::printf("resident before    %8.1f MB\n", mb(status_kb("VmRSS")));

  if (!reset_peak()) {
    std::fprintf(stderr, "cannot reset the peak resident size\n");
    remove_all(out);
    return 1;
  }
  slideshow::ExecutableWriter writer;
  bool ok = writer.begin(program, out) &&
            writer.begin_table(settings.column_count(), settings.row_count() + int32_t(count)) &&
            writer.add_table_rows(settings);
  for (size_t i = 0; ok && i < count; ++i) {
    const std::string name = "picture" + std::to_string(i) + ".jpg";
    ok = writer.add_row({{name}, {{}, &pictures[i]}, {"6000"}, {"0"}});
  }
  if (!ok || !writer.finish_table()) {
    std::fprintf(stderr, "%s\n", writer.error().c_str());
    remove_all(out);
    return 1;
  }
  const double streamed = status_kb("VmHWM");
  slideshow::SlideshowSpan span;
  slideshow::read_layout(out, span);
  const double text_size = double(span.table_length);
  std::printf("table text         %8.1f MB\n", text_size / (1 << 20));
  std::printf("writer peak        %8.1f MB = %.2f x the table text\n", mb(streamed),
              streamed * 1024.0 / text_size);

  reset_peak();
  {
    slideshow::class_table table;
    table.set_size(settings.column_count(), settings.row_count());
    for (size_t i = 0; i < count; ++i) {
      const int32_t row = table.row_count();
      table.set_cell_text(0, row, "picture" + std::to_string(i) + ".jpg");
      table.set_cell_from_file(1, row, pictures[i]);
      table.add_rows(1);
    }
    std::vector<char> buffer;
    int64_t length = 0;
    table.get_xml_buffer(buffer, length);
  }
  const double buffered = status_kb("VmHWM");
  std::printf("table-first peak   %8.1f MB = %.2f x the table text (for comparison)\n",
              mb(buffered), buffered * 1024.0 / text_size);
  remove_all(out);
  return 0;
}
