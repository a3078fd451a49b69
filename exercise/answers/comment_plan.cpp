#include "exercise/answers/comment_plan.h"

#include "console/runtime.h"
#include "exercise/answers/answer_text.h"
#include "exercise/answers/answers.h"

namespace answers {
namespace {

bool EndsInAcceptMark(const std::string& line) {
  if (line.size() < 3) return false;
  const std::string tail = LowerAscii(line.substr(line.size() - 3));
  return tail == "(c)";
}

}  // namespace

CommentPlan PlanComment(const LineSource& next_line, int question, const std::string& given_answer,
                        bool hint_pending, bool english) {
  CommentPlan plan;

  // The section starts at the first line whose leading number is the question's.
  while (true) {
    const std::optional<std::string> line = next_line();
    if (!line) return plan;
    if (con::number_value(*line) == question) break;
  }
  plan.section_found = true;

  // Anticipated answers: every line of the block is tried up to the lone "@".
  const std::string wanted = StripPunctuation(given_answer);
  while (true) {
    std::optional<std::string> line = next_line();
    if (!line || *line == "@") break;
    const std::string anticipated = AfterFirstChar(*line);
    if (wanted == StripPunctuation(anticipated)) {
      plan.matched = true;
      plan.matched_exactly = given_answer == anticipated;
      break;
    }
  }

  if (plan.matched && given_answer == "0") {
    plan.silent_accept = true;
    return plan;
  }
  if (hint_pending && !plan.matched_exactly) return plan;

  // The comment: lines up to a "#" line (or a line that starts the next block).
  while (true) {
    std::optional<std::string> read = next_line();
    if (!read) break;
    std::string line = *read;
    if (FirstChar(line) == "@") break;
    if (FirstChar(line) == "#") line = AfterFirstChar(line);
    bool restart = false;
    if (EndsInAcceptMark(line)) {
      line.resize(line.size() - 3);
      if (line.empty()) {
        restart = true;
        line = english ? "Your answer is correct, although there is another correct answer."
                       : "Tu respuesta es correcta, aunque tambi\x82n se puede decir de otra forma.";
      }
      ++plan.acceptances;
    }
    if (line == "#") break;
    plan.rows.push_back({line, restart});
  }
  return plan;
}

}  // namespace answers
