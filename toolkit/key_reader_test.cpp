/*
 * Drives TECLA through the fake console: keys given with Type are read, keys given with TypedAhead
 * are discarded, the continue prompt frames a message box, and the dead-key step joins a caret or
 * acute byte with the next key. The dead-key switch is a global flag, so TearDown turns it off
 * after every test.
 */
#include <string>

#include <gtest/gtest.h>

#include "console/runtime.h"
#include "toolkit/testing/fake_console.h"
#include "toolkit/toolkit.h"

namespace {

using toolkit_testing::RowText;
using toolkit_testing::TextAt;

std::string Scan(int code) { return std::string(1, '\0') + static_cast<char>(code); }

class KeyReaderTest : public toolkit_testing::ConsoleTest {
 protected:
  void TearDown() override {
    SetDeadKeyStep(false);
    ConsoleTest::TearDown();
  }
};

TEST_F(KeyReaderTest, KeysTypedAheadAreDiscarded) {
  console.TypedAhead("a");
  console.TypedAhead(Scan(59));
  console.Type("b");
  console.TypedAhead("c");  // arrives with b, read by the next call
  EXPECT_EQ(TECLA(std::string()), "b");
  console.Type(Scan(81));
  EXPECT_EQ(TECLA(std::string()), "AvPag");
}

TEST_F(KeyReaderTest, ContinuePromptIsFramedAtRow24AndTheCursorStays) {
  con::screen_locate(5, 17);
  console.Type(" ");
  std::string prompt = "Para continuar";
  EXPECT_EQ(TECLA(prompt), " ");
  // TECLA frames its own copy of the message text, so the caller's prompt is neither cut nor
  // changed.
  EXPECT_EQ(prompt, "Para continuar");
  const std::string text = "Press the SPACE BAR to continue, or ESC to exit";  // 47
  // The 47-character text starts at column 39 - 23 = 16, and its 51-column box spans rows 23 to
  // 25, ending at column 66.
  EXPECT_EQ(TextAt(24, 16, 51), "\xB3 " + text + " \xB3");
  EXPECT_EQ(TextAt(23, 16, 1), "\xDA");
  EXPECT_EQ(TextAt(25, 66, 1), "\xD9");
  EXPECT_EQ(con::cursor_row(), 5);
  EXPECT_EQ(con::cursor_column(), 17);
}

TEST_F(KeyReaderTest, OtherPromptTextsShowNothing) {
  console.Type("\r");
  // Only the exact text Para continuar shows the box; a lowercase p draws nothing.
  EXPECT_EQ(TECLA(std::string("para continuar")), "Enter");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(row), std::string(80, ' '));
}

TEST_F(KeyReaderTest, WithoutTheDeadKeyStepCaretAndAcuteAreOrdinaryKeys) {
  console.Type("^");
  EXPECT_EQ(TECLA(std::string()), "^");
  console.Type("\xB4");
  EXPECT_EQ(TECLA(std::string()), "\xB4");
  EXPECT_EQ(RowText(1), std::string(80, ' '));
}

TEST_F(KeyReaderTest, DeadKeysAreEchoedAndJoinedWithTheNextKey) {
  SetDeadKeyStep(true);
  struct Case {
    std::string dead;
    std::string next;
    std::string name;
    std::string echo;
  };
  // Pairs missing from the accent table fall back to the scan-code name of their second byte, so z
  // (122) gets no name.
  const std::vector<Case> cases = {
      {"^", "u", "\x81", "^"},
      {"^", "U", "\x9A", "^"},
      {"^", "H", "Arriba", "^"},      // named by the second byte's scan-code meaning
      {"^", "\x1B", "", "^"},         // caret then Esc has no name: it does not leave
      {"\xB4", "a", "\xA0", "`"},
      {"\xB4", "N", "\xA5", "`"},
      {"\xB4", "z", "", "`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dead + c.next);
    con::screen_clear();
    con::screen_locate(4, 10);
    console.Type(c.dead);
    console.Type(c.next);
    EXPECT_EQ(TECLA(std::string()), c.name);
    // Only the dead key is echoed, at the cursor; the cell after it stays blank.
    EXPECT_EQ(TextAt(4, 10, 2), c.echo + " ");
  }
}

TEST_F(KeyReaderTest, DeadKeyEchoUsesTheCurrentColours) {
  SetDeadKeyStep(true);
  con::screen_color(0, 7);
  console.Type("^");
  console.Type("a");
  EXPECT_EQ(TECLA(std::string()), "CTRL+F4");  // a is 97, Ctrl+F4's scan code
  EXPECT_EQ(toolkit_testing::CellAt(1, 1).ch, '^');
  EXPECT_EQ(toolkit_testing::CellAt(1, 1).bg, 7);
}

}  // namespace
