// Line counting and the file presence test.
#include <filesystem>
#include <string>
#include <system_error>

#include "console/numbered_files.h"  // native_path: the name as the runtime opens it
#include "console/runtime.h"
#include "toolkit/text_lines.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kCountFileNumber = 7;

}  // namespace

int16_t CountLinesOfExistingFile(const std::string& file_name) {
  con::file_open(file_name, con::FileMode::Input, kCountFileNumber);
  // Counts stop at the largest 16-bit count: a longer file is taken as its first lines.
  int count = 0;
  while (count < kMaxLineCount && !con::file_eof(kCountFileNumber)) {
    ++count;
    con::file_line_input(kCountFileNumber);
  }
  con::file_close(kCountFileNumber);
  return static_cast<int16_t>(count);
}

int16_t CONTARENTRADAS(Ref<std::string> file_name) {
  // Append mode creates a missing file empty, so a missing file counts 0 lines.
  con::file_open(file_name.get(), con::FileMode::Append, kCountFileNumber);
  con::file_close(kCountFileNumber);
  return CountLinesOfExistingFile(file_name.get());
}

int16_t FileExists(Ref<std::string> file_name, Ref<std::string> routine_name,
                   Ref<int16_t> line_number) {
  // Asks only: never creates the file, and removes nothing but an empty (0-byte) file of
  // exactly this name, so "*" or "?" in a name can never reach other files.
  const std::filesystem::path path = con::native_path(file_name.get());
  std::error_code error;
  int16_t count = 0;
  if (std::filesystem::exists(path, error)) {
    count = CountLinesOfExistingFile(file_name.get());
  }
  if (count != 0) return -1;

  if (std::filesystem::is_regular_file(path, error) &&
      std::filesystem::file_size(path, error) == 0 && !error) {
    std::filesystem::remove(path, error);
  }
  if (!routine_name->empty() && routine_name->front() == '*') {
    con::screen_print("File not found in procedure " + routine_name.get() + " Linea ", false);
    con::screen_print(con::number_text(line_number.get()) + " ");
  }
  return 0;
}
