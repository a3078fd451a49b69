// Line counting and the file presence test.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "console/numbered_files.h"
#include "console/runtime.h"
#include "toolkit/text_lines.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kCountFileNumber = 7;

}  // namespace

int16_t CountLinesOfExistingFile(const std::string& file_name) {
  // The count has files of its own, so a file that cannot be opened (missing, not a regular
  // file) is one error, not one for each step of the count that follows.
  con::NumberedFiles files;
  if (const int error = files.open(file_name, con::FileMode::Input, kCountFileNumber)) {
    con::runtime_error(error);
    return 0;
  }
  // Counts stop at the largest 16-bit count: a longer file is taken as its first lines.
  int count = 0;
  bool at_end = false;
  std::string line;
  while (count < kMaxLineCount && files.eof(kCountFileNumber, at_end) == 0 && !at_end) {
    ++count;
    files.line_input(kCountFileNumber, line);
  }
  return static_cast<int16_t>(count);
}

int16_t CONTARENTRADAS(Ref<std::string> file_name) {
  // A missing file is created empty and counts 0 lines. A file that is there is only read, so a
  // file the user may read but not write (a teacher's index, a read-only folder) counts without
  // an error. A missing file that cannot be created counts 0 all the same: that is not reported.
  struct stat st {};
  if (::stat(con::native_path(file_name.get()).c_str(), &st) != 0 && errno == ENOENT) {
    con::NumberedFiles creating;
    creating.open(file_name.get(), con::FileMode::Append, kCountFileNumber);
    return 0;
  }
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
