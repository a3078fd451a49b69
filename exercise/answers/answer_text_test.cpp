#include "exercise/answers/answer_text.h"

#include <gtest/gtest.h>

#include "exercise/answers/answers.h"

namespace {

TEST(StripPunctuation, RemovesBlanksAndMarksKeepsTheRest) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"The cat sat.", "Thecatsat"},
      {"\xA8" "C\xA2mo est\xA0s?", "C\xA2moest\xA0s"},  // inverted and plain question marks
      {"\xAD" "Hola!", "Hola"},                            // inverted exclamation mark
      {"Yes, I do; (really) [sure] {ok} \"no\" don't", "YesIdoreallysureoknodont"},
      {"10:30 well-known", "10:30well-known"},             // colon, hyphen and digits stay
      {"\x82\x90\xA4", "\x82\x90\xA4"},                    // accented letters stay
      {"a\tb", "a\tb"},                                    // a tab is not a blank
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StripPunctuation(c.in), c.out) << c.in;
}

TEST(FirstChar, IsEmptyForEmptyOrBlankStart) {
  EXPECT_EQ(FirstChar(""), "");
  EXPECT_EQ(FirstChar(" abc"), "");
  EXPECT_EQ(FirstChar("@ 7 "), "@");
  EXPECT_EQ(FirstChar("\x90xyz"), "\x90");
}

TEST(AfterFirstChar, TrimsAndCutsTheArgumentAndReturnsWithoutLeadingBlanks) {
  struct Case {
    std::string in, result, argument_after;
  } cases[] = {
      {"*  He has went home.  ", "He has went home.", "  He has went home."},
      {"  #  ", "#", "#"},  // one character stays
      {"#", "#", "#"},
      {"", "", ""},
      {"   ", "", ""},
      {"##", "#", "#"},
      {"#(c)", "(c)", "(c)"},
  };
  for (const Case& c : cases) {
    std::string arg = c.in;
    EXPECT_EQ(AfterFirstChar(arg), c.result) << "[" << c.in << "]";
    EXPECT_EQ(arg, c.argument_after) << "[" << c.in << "]";
  }
  // A literal argument is a copy and still gives the result.
  EXPECT_EQ(AfterFirstChar(std::string("*x")), "x");
}

TEST(NormaliseAnswer, TrimsAndFoldsRunsOfBlanks) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"  The   cat  sat.   ", "The cat sat."},
      {"     ", ""},
      {"a\t\tb", "a\t\tb"},  // only blanks fold
      {"x", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(answers::NormaliseAnswer(c.in), c.out) << c.in;
}

}  // namespace
