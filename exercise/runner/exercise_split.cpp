#include "exercise/runner/exercise_split.h"

#include <cstddef>

std::string TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string TrimRightBlanks(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return {};
  return std::string(text.substr(0, last + 1));
}

std::string QuestionNumberText(long number) {
  std::string digits = std::to_string(number);
  return (number < 0 ? "" : " ") + digits + " ";
}

std::string DefaultCommentLine(bool english) {
  return english ? "# Sorry, wrong answer. Try again, please."
                 : "# Lo siento, no es correcto. Prueba otra vez, por favor.";
}

ExerciseSplit SplitExercise(const std::vector<std::string>& lines, bool english) {
  ExerciseSplit out;
  std::size_t next = 0;
  auto at_end = [&] { return next >= lines.size(); };
  long question = 0;

  while (!at_end()) {
    const std::string& line = lines[next++];
    if (line.empty() || line[0] != '@') {
      out.text.push_back(line);
      continue;
    }

    // A question line: its answer, the comment section's header and the page's marker line.
    out.answers.push_back(TrimBlanks(std::string_view(line).substr(1)));
    ++question;
    std::string number = QuestionNumberText(question);
    out.comments.push_back(number);
    out.text.push_back("@" + number);

    // Anticipated answers, up to the closing "@". The comment display looks for that line as
    // exactly "@", so blanks around it are dropped; a file that ends here gets the closing line.
    for (;;) {
      if (at_end()) {
        out.comments.push_back("@");
        break;
      }
      const std::string& block_line = lines[next++];
      if (TrimBlanks(block_line) == "@") {
        out.comments.push_back("@");
        break;
      }
      out.comments.push_back(block_line);
    }

    // General comment, up to a line whose last non-blank character is "#". Whether a comment
    // line was written is tracked per question: a block of two "#" lines gets the default
    // comment even when the previous question's comment ended in "#".
    bool written = false;
    bool default_given = false;
    for (;;) {
      if (at_end()) {
        if (!written && !default_given) {
          out.comments.push_back(DefaultCommentLine(english));
          out.comments.push_back("#");
        }
        break;
      }
      std::string block_line = lines[next++];
      if (TrimBlanks(block_line) != "#") {
        out.comments.push_back(block_line);
        written = true;
      } else {
        if (!written) {
          out.comments.push_back(DefaultCommentLine(english));
          out.comments.push_back("#");
          default_given = true;
          // The second "#" of the empty form is read without being written.
          if (at_end()) break;
          block_line = lines[next++];
        }
        written = false;
      }
      std::string right = TrimRightBlanks(block_line);
      if (!right.empty() && right.back() == '#') break;
    }
    out.comments.push_back("#");
  }
  return out;
}
