// Fuzzes the exercise-file split: any bytes, cut into lines by the runtime's text-line reader,
// split into page text, answers and comments. Beyond not crashing, the reader must give lines
// without line ends or byte 26, and the split must keep its counts in step: one page marker and
// one comment section per answer, each section closed by "#".
// fuzz-sources: exercise/runner/exercise_split.cpp console/text_line_reader.cpp
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_line_reader.h"
#include "exercise/runner/exercise_split.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  bool english = size > 0 && (data[0] & 1) != 0;
  const std::vector<std::string> lines = con::split_text_lines(bytes);
  if (lines.size() != con::count_text_lines(bytes)) std::abort();
  for (const std::string& line : lines) {
    if (line.find_first_of(std::string_view("\r\n\x1a", 3)) != std::string::npos) std::abort();
  }
  ExerciseSplit split = SplitExercise(lines, english);

  std::size_t markers = 0;
  for (const std::string& line : split.text) {
    if (!line.empty() && line[0] == '@') {
      ++markers;
      if (line != "@" + QuestionNumberText(static_cast<long>(markers))) std::abort();
    }
  }
  if (markers != split.answers.size()) std::abort();

  std::size_t headers = 0;
  for (const std::string& line : split.comments) {
    if (line == QuestionNumberText(static_cast<long>(headers + 1))) ++headers;
  }
  if (headers < split.answers.size()) std::abort();
  if (!split.answers.empty() && split.comments.back() != "#") std::abort();
  for (const std::string& answer : split.answers) {
    if (!answer.empty() && (answer.front() == ' ' || answer.back() == ' ')) std::abort();
  }
  return 0;
}
