// Choosing what the comment box shows for one answer, apart from the screen and the file: the
// question's section of the comments text is searched for an anticipated answer that matches,
// then the matching comment (or the general one) is read up to its closing "#".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace answers {

// The next line of the comments text, or nothing at its end.
using LineSource = std::function<std::optional<std::string>()>;

struct CommentRow {
  std::string text;
  bool restart_box = false;  // draw the top border again and show this on the first box row
};

struct CommentPlan {
  bool section_found = false;
  bool matched = false;          // an anticipated answer of this question matched
  bool matched_exactly = false;  // ... and equals the answer byte for byte: its comment wins
  bool silent_accept = false;    // the answer "0" matched an anticipated "0": accepted, no box
  std::vector<CommentRow> rows;  // filled only when the comment is read (no hint shown)
  int acceptances = 0;           // "(c)" lines among the rows: each accepts and scores 20
};

// Reads the comments of question `question` for `given_answer`. The comment lines are read when
// no hint is pending, or when an exact match hides the hint. Stops quietly at the end of the
// text, whatever is missing.
CommentPlan PlanComment(const LineSource& next_line, int question, const std::string& given_answer,
                        bool hint_pending, bool english);

}  // namespace answers
