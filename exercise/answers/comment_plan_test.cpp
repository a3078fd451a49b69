/*
 * Checks PlanComment against a short comments text of three numbered sections, fed through a
 * reader that hands out one line per call and nothing at the end. Each case starts a new reader at
 * the first line. Expected rows are plain strings, with a leading "^" marking a row that restarts
 * the box. The cases cover matching, hints, the "(c)" mark, where a comment ends, and texts that
 * stop early.
 */
#include "exercise/answers/comment_plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace answers {
namespace {

// COMMENTS.TMP of three questions as the exercise split writes it.
const std::vector<std::string> kComments = {
    " 1 ",
    "*He has went home.",
    "# The past participle of go is gone.",
    "#",
    "+He's gone home.",
    "#That is right too.(C)",
    "#",
    "@",
    "# Look at the verb again.",
    "#",
    " 2 ",
    "@",
    "# General comment of two,",
    "second line.",
    "#",
    " 3 ",
    "*0",
    "# zero is fine",
    "#",
    "=Yes I do",
    "#(c)",
    "#",
    "@",
    "# Sorry, wrong answer. Try again, please.",
    "#",
    "#",
};

// The reader captures this object by pointer, so the Source must outlive every call of the reader
// it returns.
struct Source {
  std::vector<std::string> lines;
  size_t next = 0;
  LineSource Reader() {
    return [this]() -> std::optional<std::string> {
      if (next >= lines.size()) return std::nullopt;
      return lines[next++];
    };
  }
};

// Turns rows into strings so one EXPECT_EQ checks both the text and restart_box: a restarting row
// "x" becomes "^x".
std::vector<std::string> Texts(const CommentPlan& p) {
  std::vector<std::string> out;
  for (const CommentRow& r : p.rows) out.push_back((r.restart_box ? "^" : "") + r.text);
  return out;
}

// For example, "Hes gone home" matches "+He's gone home." once punctuation is stripped, but not
// byte for byte. So that block's comment is shown with its "(C)" cut off and counted once.
TEST(PlanComment, ChoosesTheCommentForTheAnswer) {
  struct Case {
    const char* name;
    int question;
    std::string given;
    bool hint;
    bool english;
    bool matched, exactly, silent;
    std::vector<std::string> rows;
    int acceptances;
  } cases[] = {
      {"general comment", 1, "He go home.", false, true, false, false, false,
       {"Look at the verb again."}, 0},
      {"anticipated answer, punctuation ignored", 1, "He has went home", false, true, true, false,
       false, {"The past participle of go is gone."}, 0},
      {"anticipated answer exactly", 1, "He has went home.", false, true, true, true, false,
       {"The past participle of go is gone."}, 0},
      {"letter case counts in the match", 1, "he has went home.", false, true, false, false, false,
       {"Look at the verb again."}, 0},
      {"(C) accepts and is cut off", 1, "Hes gone home", false, true, true, false, false,
       {"That is right too."}, 1},
      {"a hint hides the comment", 1, "He go home.", true, true, false, false, false, {}, 0},
      {"an exact match shows its comment over a hint", 1, "He has went home.", true, true, true,
       true, false, {"The past participle of go is gone."}, 0},
      {"lines without # are shown as they are", 2, "x", false, true, false, false, false,
       {"General comment of two,", "second line."}, 0},
      {"an anticipated 0 accepts 0 silently", 3, "0", false, true, true, true, true, {}, 0},
      {"(c) alone gives the standard sentence on a new box", 3, "Yes, I do.", false, true, true,
       false, false, {"^Your answer is correct, although there is another correct answer."}, 1},
      {"... in Spanish", 3, "Yes, I do.", false, false, true, false, false,
       {"^Tu respuesta es correcta, aunque tambi\x82n se puede decir de otra forma."}, 1},
  };
  for (const Case& c : cases) {
    // Each case gets a new Source holding its own copy of kComments, so one case's reading
    // position never carries into the next.
    Source src{kComments};
    const CommentPlan p = PlanComment(src.Reader(), c.question, c.given, c.hint, c.english);
    // Every case names a question that kComments holds, so the section is always found.
    EXPECT_TRUE(p.section_found) << c.name;
    EXPECT_EQ(p.matched, c.matched) << c.name;
    EXPECT_EQ(p.matched_exactly, c.exactly) << c.name;
    EXPECT_EQ(p.silent_accept, c.silent) << c.name;
    EXPECT_EQ(Texts(p), c.rows) << c.name;
    EXPECT_EQ(p.acceptances, c.acceptances) << c.name;
  }
}

TEST(PlanComment, ZeroIsAcceptedOnlyByTheQuestionsOwnBlock) {
  // Question 2 has an empty anticipated-answer block: an earlier question's "0" line must not
  // accept the answer 0 here.
  Source src{kComments};
  // The "@" right after " 2 " ends the anticipated block at once, so question 3's "*0" further on
  // is never reached and question 2's general comment is read.
  const CommentPlan p = PlanComment(src.Reader(), 2, "0", false, true);
  EXPECT_FALSE(p.matched);
  EXPECT_FALSE(p.silent_accept);
  EXPECT_EQ(Texts(p), (std::vector<std::string>{"General comment of two,", "second line."}));
}

TEST(PlanComment, CommentLineRules) {
  // A "##" line ends the comment before anything is shown.
  Source src{{" 1 ", "@", "##", "never shown"}};
  EXPECT_TRUE(Texts(PlanComment(src.Reader(), 1, "x", false, true)).empty());

  // "   #" is shown as it is, and "(c)" is cut only when it is the last three characters. A bare
  // "(c)" becomes the standard sentence on a restarted box, and two of these lines count as
  // acceptances.
  Source blanks{{" 1 ", "@", "   #", "a (c) ", "two(c)", "(c)", "#"}};
  const CommentPlan p = PlanComment(blanks.Reader(), 1, "x", false, true);
  EXPECT_EQ(Texts(p),
            (std::vector<std::string>{"   #", "a (c) ", "two",
                                      "^Your answer is correct, although there is another "
                                      "correct answer."}));
  EXPECT_EQ(p.acceptances, 2);

  // Once "x" matches, its comment stops at the "@" that opens the general comment, so the general
  // comment is never read.
  Source at{{" 1 ", "*x", "comment", "@", "general", "#"}};
  EXPECT_EQ(Texts(PlanComment(at.Reader(), 1, "x", false, true)),
            (std::vector<std::string>{"comment"}));
}

TEST(PlanComment, StopsAtTheEndOfTheText) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool section;
    std::vector<std::string> rows;
  } cases[] = {
      {"empty file", {}, false, {}},
      {"no section for the question", {" 1 ", "@", "#"}, false, {}},
      {"section without its @", {" 2 ", "*y", "c"}, true, {}},
      {"comment without its #", {" 2 ", "@", "open comment"}, true, {"open comment"}},
  };
  for (const Case& c : cases) {
    Source src{c.lines};
    const CommentPlan p = PlanComment(src.Reader(), 2, "x", false, true);
    EXPECT_EQ(p.section_found, c.section) << c.name;
    EXPECT_EQ(Texts(p), c.rows) << c.name;
  }
}

}  // namespace
}  // namespace answers
