// Splitting an exercise file into its three work texts: the page text (text lines and question
// marker lines), the correct answers (one per question) and the comments (per question a header,
// the anticipated-answer block and the general comment). Plain functions over lines, so they can
// be tested and fuzzed without the console runtime.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ExerciseSplit {
  std::vector<std::string> text;      // TEXT.TMP
  std::vector<std::string> answers;   // ANSWERS.TMP
  std::vector<std::string> comments;  // COMMENTS.TMP
};

// Blanks (code 32 only) removed from both ends, or from the right end only.
std::string TrimBlanks(std::string_view text);
std::string TrimRightBlanks(std::string_view text);

// The question number as the runtime's number_text gives it, followed by one blank: " 7 ".
std::string QuestionNumberText(long number);

// The comment line written for a question whose general comment is left empty.
std::string DefaultCommentLine(bool english);

// Splits the lines of an exercise file. A file that ends inside a question's blocks is closed
// off as if the blocks had ended there (a closing "@", the default comment, "#").
ExerciseSplit SplitExercise(const std::vector<std::string>& lines, bool english);
