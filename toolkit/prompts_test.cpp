/*
 * Unit tests of the press-a-key prompts and yes/no questions, run against the fake console. Each
 * test queues keys with Type or TypedAhead, calls a prompt, then checks the screen cells, the
 * recorded tones and the keys left unread. Keys typed ahead go straight into the key buffer, and
 * the tests expect the prompt's flush to discard them; each Type key arrives only when the prompt
 * waits. PromptsTest sets LanguageSetting to English before each test and clears it afterwards, so
 * a case that changes the language does not leak into later tests.
 */
#include <string>

#include <gtest/gtest.h>

#include "console/runtime.h"
#include "toolkit/testing/fake_console.h"
#include "toolkit/toolkit.h"

namespace {

using toolkit_testing::CellAt;
using toolkit_testing::TextAt;
using toolkit_testing::Tone;

const std::string kEsc = "\x1B";
// A two-byte key name, a zero byte followed by the given code, used as a key that no prompt
// accepts.
std::string Scan(int code) { return std::string(1, '\0') + static_cast<char>(code); }

class PromptsTest : public toolkit_testing::ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    LanguageSetting = "English";
  }
  void TearDown() override {
    LanguageSetting.clear();
    ConsoleTest::TearDown();
  }
  // The framed line's text on row `row`, without the frame.
  std::string FramedText(int row, int length) {
    // Expects the framed text to start at column 39 - length/2 + 2: "Press any key now" is 17
    // long, so 39 - 8 + 2 = 33.
    return TextAt(row, 39 - length / 2 + 2, length);
  }
};

struct FramedCase {
  std::string keyword;
  std::string language;
  std::string shown;  // framed text for text "now"
};

TEST_F(PromptsTest, FramedFormsShowTheirTextAndEndOnTheirKey) {
  // The any-key and space-bar forms take their wording from the keyword, but escape and enter
  // follow LanguageSetting: "ANY KEY" under Spanish still shows English, while "ENTER" with an
  // empty setting shows Spanish.
  const std::vector<FramedCase> cases = {
      {"any key", "English", "Press any key now"},
      {"ANY KEY", "Spanish", "Press any key now"},
      {"cualquier tecla", "English", "Da cualquier tecla now"},
      {"escape", "English", "Press ESC now"},
      {"Escape", "Spanish", "Pulsa ESC now"},
      {"space bar", "Spanish", "Press the SPACE BAR now"},
      {"barra", "English", "Pulsa la BARRA now"},
      {"enter", "English", "Press ENTER now"},
      {"ENTER", "", "Pulsa ENTER now"},
  };
  for (const FramedCase& c : cases) {
    SCOPED_TRACE(c.keyword + " / " + c.language);
    con::screen_clear();
    LanguageSetting = c.language;
    const bool escape = c.keyword == "escape" || c.keyword == "Escape";
    const bool enter = c.keyword == "enter" || c.keyword == "ENTER";
    console.TypedAhead("q");  // typed before the prompt: discarded
    console.Type("x");
    // The ignored "x" is followed by the key that ends the form: Esc for escape, carriage return
    // for enter, and a blank for the rest. The any-key forms never read that blank.
    console.Type(escape ? kEsc : enter ? "\r" : " ");
    int16_t row = 12;
    std::string keyword = c.keyword;
    std::string result = PressKeyPrompt(keyword, std::string("now"), row, std::string("C"));
    EXPECT_EQ(result, "");
    EXPECT_EQ(FramedText(12, static_cast<int>(c.shown.size())), c.shown);
    // The framed forms leave the caller's keyword as it was, unlike the "any" form.
    EXPECT_EQ(keyword, c.keyword);
    const bool any = c.keyword == "any key" || c.keyword == "ANY KEY" ||
                     c.keyword == "cualquier tecla";
    // The any-key forms end on the first key after the flush; the others wait for theirs.
    EXPECT_EQ(console.KeysLeft(), any ? 1u : 0u);
    // None of the framed forms sounds a tone, not even for the ignored key.
    EXPECT_TRUE(console.tones.empty());
    while (console.KeysLeft() > 0) con::key_wait();
  }
}

TEST_F(PromptsTest, AnyKeyReportsEscOnlyForEsc) {
  struct Case {
    std::string key;
    std::string result;
  };
  for (const Case& c : std::vector<Case>{{kEsc, "Esc"}, {"a", ""}, {Scan(59), ""}}) {
    console.Type(c.key);
    int16_t row = 10;
    // The mixed-case "Any Key" is lowered to the "any key" form. Only Esc yields "Esc"; a letter
    // or a two-byte key gives the empty text.
    EXPECT_EQ(PressKeyPrompt(std::string("Any Key"), std::string(""), row, std::string("C")),
              c.result);
  }
}

TEST_F(PromptsTest, SpaceBarPromptLeftWithEsc) {
  // The "a" is ignored, and Esc ends the space-bar form just as the blank does.
  console.Type("a");
  console.Type(kEsc);
  int16_t row = 10;
  EXPECT_EQ(PressKeyPrompt(std::string("space bar"), std::string(""), row, std::string("C")),
            "Esc");
}

TEST_F(PromptsTest, PromptRowCorrectionReachesTheCaller) {
  console.Type("a");
  int16_t row = 1;
  PressKeyPrompt(std::string("any key"), std::string("x"), row, std::string("C"));
  // MENSAJE moved row 1 to 2, and the change reached the caller's variable through Ref.
  EXPECT_EQ(row, 2);
}

TEST_F(PromptsTest, AnyFormReplacesTheKeywordAndPaintsItsColours) {
  struct Case {
    std::string keyword;
    std::string replaced;
    std::string scheme;
    int fg, bg;
  };
  const std::vector<Case> cases = {
      {"any", " Press any key ", "C", 11, 6},
      {"ANY", " Press any key ", "B", 7, 0},
      {"cualquiera", " Da cualquier tecla ", "", 11, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    con::screen_clear();
    console.Type(kEsc);
    std::string keyword = c.keyword;
    std::string text = "to go on";
    int16_t row = 20;
    EXPECT_EQ(PressKeyPrompt(keyword, text, row, c.scheme), "Esc");
    // The "any" forms write the padded prompt back into the caller's keyword.
    EXPECT_EQ(keyword, c.replaced);
    // " Press any key " + "to go on" is 23 long: 11.5 rounds to 12, column 28.
    // " Da cualquier tecla " + "to go on" is 28 long: column 26.
    const int column = c.keyword == "cualquiera" ? 26 : 28;
    const std::string shown = c.replaced + text + " ";
    EXPECT_EQ(TextAt(20, column, static_cast<int>(shown.size())), shown);
    // The cell before the column stays blank, so the text starts exactly at the computed column.
    EXPECT_EQ(TextAt(20, column - 1, 1), " ");
    EXPECT_EQ(CellAt(20, column).fg, c.fg);
    EXPECT_EQ(CellAt(20, column).bg, c.bg);
    // It leaves grey on black behind it.
    con::screen_print("!", false);
    // The "!" printed after the prompt is grey on black, the colours restored before the wait.
    EXPECT_EQ(CellAt(20, column + static_cast<int>(shown.size())).fg, 7);
    EXPECT_EQ(CellAt(20, column + static_cast<int>(shown.size())).bg, 0);
  }
}

TEST_F(PromptsTest, AnyFormColumnRoundsHalvesToEven) {
  // " Press any key " (15) + "ab" = 17: 8.5 rounds to 8, column 32.
  // " Press any key " (15) + "abcd" = 19: 9.5 rounds to 10, column 30.
  for (auto [text, column] : std::vector<std::pair<std::string, int>>{{"ab", 32}, {"abcd", 30}}) {
    con::screen_clear();
    console.Type("x");
    int16_t row = 3;
    PressKeyPrompt(std::string("any"), text, row, std::string("B"));
    // The prompt text starts with a blank, so " P" marks its first two cells.
    EXPECT_EQ(TextAt(3, column, 2), " P") << text;
    EXPECT_EQ(TextAt(3, column - 1, 1), " ") << text;
  }
}

TEST_F(PromptsTest, EscFormTonesForEveryKeyAndShowsOnRow24) {
  for (const std::string& language : {std::string("English"), std::string("Spanish")}) {
    con::screen_clear();
    console.tones.clear();
    LanguageSetting = language;
    console.Type("a");
    console.Type(Scan(59));
    console.Type(kEsc);
    int16_t row = 5;
    // The "esc" form ignores row 5, and its result is empty even though Esc ends it.
    EXPECT_EQ(PressKeyPrompt(std::string("esc"), std::string("ok"), row, std::string("C")), "");
    const std::string shown = language == "English" ? " Press ESC ok " : " Pulsa ESC ok ";
    // Length 12: column 39 - 6.
    EXPECT_EQ(TextAt(24, 33, static_cast<int>(shown.size())), shown);
    // Every key sounds 100 Hz for half a tick, the non-Esc keys and Esc alike.
    EXPECT_EQ(console.tones, (std::vector<Tone>{{100, 0.5}, {100, 0.5}, {100, 0.5}}));
  }
}

TEST_F(PromptsTest, UnknownOrEmptyKeywordShowsNothingAndWaitsForNothing) {
  for (const std::string& keyword : {std::string(""), std::string("whatever")}) {
    console.Type("a");
    int16_t row = 5;
    // The flush does not take the queued "a", and no form reads it, so one key is left.
    EXPECT_EQ(PressKeyPrompt(keyword, std::string("t"), row, std::string("C")), "");
    EXPECT_EQ(console.KeysLeft(), 1u);
    EXPECT_EQ(toolkit_testing::RowText(5), std::string(80, ' '));
    con::key_wait();
  }
}

TEST_F(PromptsTest, YesNoAnswers) {
  struct Case {
    std::string key;
    std::string answer;
  };
  const std::vector<Case> cases = {{"y", "S"}, {"Y", "S"}, {"s", "S"}, {"S", "S"},
                                   {"n", "N"}, {"N", "N"}, {kEsc, "ESC"}};
  for (const Case& c : cases) {
    console.Type(c.key);
    EXPECT_EQ(AskYesNo(std::string("Sure? ")), c.answer) << c.key;
  }
  // Accepted keys never sound a tone.
  EXPECT_TRUE(console.tones.empty());
  // The prompt is printed without a line end, so the first two of the seven prompts fill the first
  // 12 cells of row 1.
  EXPECT_EQ(TextAt(1, 1, 12), "Sure? Sure? ");
}

TEST_F(PromptsTest, YesNoRefusesOtherKeysWithATone) {
  console.TypedAhead("y");  // typed ahead: discarded
  console.Type("x");
  console.Type(Scan(72));
  console.Type("n");
  EXPECT_EQ(AskYesNo(std::string("? ")), "N");
  // The ignored "x" and the two-byte key each sound 1000 Hz for one tick, and the typed-ahead "y"
  // never answers.
  EXPECT_EQ(console.tones, (std::vector<Tone>{{1000, 1}, {1000, 1}}));
}

TEST_F(PromptsTest, BoxedYesNoFramesThePromptAndUsesALowerTone) {
  console.Type("x");
  console.Type("s");
  std::string prompt = "Continue?";
  int16_t row = 1;
  EXPECT_EQ(AskYesNoBoxed(prompt, row), "S");
  EXPECT_EQ(row, 2);
  // The framed prompt sits on the corrected row 2.
  EXPECT_EQ(TextAt(2, 35, 13), "\xB3 Continue? \xB3");
  // The boxed form refuses "x" with a 300 Hz tone instead of 1000 Hz.
  EXPECT_EQ(console.tones, (std::vector<Tone>{{300, 1}}));
}

}  // namespace
