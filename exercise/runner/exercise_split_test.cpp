/*
 * Table-driven checks of SplitExercise and QuestionNumberText. Each SplitCase gives exercise lines
 * and a language flag, and the test compares all three work texts with the expected lists. The
 * cases cover pages without questions, ordinary and empty questions, answer trimming, the default
 * comment in each language, and files that end partway through a question's blocks.
 */
#include "exercise/runner/exercise_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// These are the exact lines the splitter writes for an empty general comment. If
// DefaultCommentLine's wording changes, these must change with it, or every case that uses them
// fails.
const std::string kDefaultEnglish = "# Sorry, wrong answer. Try again, please.";
const std::string kDefaultSpanish = "# Lo siento, no es correcto. Prueba otra vez, por favor.";

// name becomes the suffix of the generated test name, so it must be unique and contain only
// letters, digits or underscores. exercise is the input, and the last three fields are the
// expected text, answers and comments.
struct SplitCase {
  const char* name;
  Lines exercise;
  bool english;
  Lines text;
  Lines answers;
  Lines comments;
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

// Each work text is compared on its own, so a failure shows which of the three lists differs.
TEST_P(SplitTest, WritesTheThreeWorkTexts) {
  const SplitCase& c = GetParam();
  ExerciseSplit split = SplitExercise(c.exercise, c.english);
  EXPECT_EQ(split.text, c.text);
  EXPECT_EQ(split.answers, c.answers);
  EXPECT_EQ(split.comments, c.comments);
}

// In OrdinaryQuestion, the line "@He has gone home." becomes the page marker "@ 1 " and the answer
// "He has gone home.". The comments get the header " 1 " followed by the anticipated and general
// blocks unchanged. NoQuestions shows that "@" only starts a question in the first column: a line
// with leading blanks before "@", or with "@" in mid-line, stays page text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    testing::Values(
        SplitCase{"NoQuestions",
                  {"First line", "", "  @ not a question", "a@b <4red>"},
                  true,
                  {"First line", "", "  @ not a question", "a@b <4red>"},
                  {},
                  {}},
        SplitCase{"OrdinaryQuestion",
                  {"Intro", "@He has gone home.", "*He has went home.",
                   "# The past participle of go is gone.", "#", "@", "# Look at the verb again.",
                   "#", "After"},
                  true,
                  {"Intro", "@ 1 ", "After"},
                  {"He has gone home."},
                  {" 1 ", "*He has went home.", "# The past participle of go is gone.", "#", "@",
                   "# Look at the verb again.", "#"}},
        SplitCase{"AnswerTrimmedAndEmptyAnswer",
                  {"@   spaced answer   ", "@", "#", "#", "@", "@", "#", "#"},
                  true,
                  {"@ 1 ", "@ 2 "},
                  {"spaced answer", ""},
                  {" 1 ", "@", kDefaultEnglish, "#", "#", " 2 ", "@", kDefaultEnglish, "#", "#"}},
        SplitCase{"DefaultCommentFollowsTheLanguage",
                  {"@x", "@", "#", "#"},
                  false,
                  {"@ 1 "},
                  {"x"},
                  {" 1 ", "@", kDefaultSpanish, "#", "#"}},
        SplitCase{"ClosingAtWithBlanksIsWrittenExactly",
                  {"@x", "*y", "#", "  @  ", "# comment", "#"},
                  true,
                  {"@ 1 "},
                  {"x"},
                  {" 1 ", "*y", "#", "@", "# comment", "#"}},
        // A general comment ending in "#" ends its block; the next question's two-"#" block
        // still gets the default comment and its second "#" is not shown as page text.
        SplitCase{"CommentEndingInHashThenEmptyForm",
                  {"@a", "@", "# Look again #", "@b", "@", "#", "#", "Text after"},
                  true,
                  {"@ 1 ", "@ 2 ", "Text after"},
                  {"a", "b"},
                  {" 1 ", "@", "# Look again #", "#", " 2 ", "@", kDefaultEnglish, "#", "#"}},
        // One "#" line followed by text: the text line is read without being written and the
        // block goes on up to a line ending in "#".
        SplitCase{"SingleHashThenTextLine",
                  {"@a", "@", "#", "swallowed", "kept comment", "end #", "Page"},
                  true,
                  {"@ 1 ", "Page"},
                  {"a"},
                  {" 1 ", "@", kDefaultEnglish, "#", "kept comment", "end #", "#"}},
        SplitCase{"EndsInsideAnticipatedBlock",
                  {"Text", "@a", "*b", "# why"},
                  true,
                  {"Text", "@ 1 "},
                  {"a"},
                  {" 1 ", "*b", "# why", "@", kDefaultEnglish, "#", "#"}},
        SplitCase{"EndsRightAfterQuestionLine",
                  {"@a"},
                  false,
                  {"@ 1 "},
                  {"a"},
                  {" 1 ", "@", kDefaultSpanish, "#", "#"}},
        SplitCase{"EndsInsideGeneralComment",
                  {"@a", "@", "# half a comment"},
                  true,
                  {"@ 1 "},
                  {"a"},
                  {" 1 ", "@", "# half a comment", "#"}},
        SplitCase{"EndsAfterFirstHashOfEmptyForm",
                  {"@a", "@", "#"},
                  true,
                  {"@ 1 "},
                  {"a"},
                  {" 1 ", "@", kDefaultEnglish, "#", "#"}},
        SplitCase{"EndsAfterSwallowedTextLine",
                  {"@a", "@", "#", "swallowed"},
                  true,
                  {"@ 1 "},
                  {"a"},
                  {" 1 ", "@", kDefaultEnglish, "#", "#"}},
        SplitCase{"LongTextLineKeptWhole",
                  {std::string(120, 'x')},
                  true,
                  {std::string(120, 'x')},
                  {},
                  {}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// The number is surrounded by one blank on each side whatever its digit count. This gives the " 1
// " comment headers and the "@ 1 " page markers expected in the split cases.
TEST(QuestionNumberTextTest, BlankDigitsBlank) {
  EXPECT_EQ(QuestionNumberText(7), " 7 ");
  EXPECT_EQ(QuestionNumberText(123), " 123 ");
}

}  // namespace
