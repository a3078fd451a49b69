/*
 * Drives StartEditor and ApplyEditorKey with sequences of key names and checks the final text,
 * cursor column and mode, without a screen. Each case starts a new editor at kStart and stops at
 * Enter or Esc, as the screen loop does. After every key it asserts that the cursor stays between
 * kStart and kRight. Separate tests cover the write-back of position 0 and the actions returned by
 * keys that need the screen.
 */
#include "exercise/answers/line_editor_core.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace answers {
namespace {

// Expected columns are absolute, written as kStart plus an offset; starting position p corresponds
// to kStart + p - 1.
constexpr int kStart = 4;  // the answer bar's first column
// The rightmost cursor column, one past the 75th character.
constexpr int kRight = kStart + kEditWidth;

struct Case {
  const char* name;
  std::string text;        // starting text
  // 1-based, with 0 read as 1; it is ignored for texts of at most one character.
  int position;            // starting EditPosition
  std::vector<std::string> keys;
  std::string want_text;
  // kStart + n is just after an n-character text.
  int want_column;
  // Only cases that end in overwrite mode need to set this.
  bool want_insert = true;
};

// Repeats a to z, so in long lines the letter shows which character was kept or dropped.
std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + i % 26));
  return s;
}

// n copies of one key name, used to walk the cursor far to the right.
std::vector<std::string> Repeat(const std::string& key, int n) {
  return std::vector<std::string>(static_cast<size_t>(n), key);
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each expected column is traced from the starting column. In "backspace far past the end", six
// moves right take the cursor from kStart to kStart + 6, beyond the 3-character text, so the
// backspace only jumps back to kStart + 3. In "tab near the right limit", kStart + 69 plus 8 is
// capped at kRight.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Start.
      {"first typed key: cursor after it", "H", 0, {"i"}, "Hi", kStart + 2},
      {"previous answer, position 5", "The cat", 5, {}, "The cat", kStart + 4},
      {"empty text", "", 0, {"x"}, "x", kStart + 1},
      {"space bar start: the blank is trimmed", " ", 0, {}, "", kStart},
      {"position past the bar is kept on the line", Letters(20), 200, {}, Letters(20), kRight},
      // Moves.
      {"left stops at the start", "abc", 2, {"Izquierda", "Izquierda", "Izquierda"}, "abc", kStart},
      {"right goes past the end up to R", "ab", 1, Repeat("Derecha", 100), "ab", kRight},
      {"home and up", "abcdef", 4, {"Inicio"}, "abcdef", kStart},
      {"up is home", "abcdef", 4, {"Arriba"}, "abcdef", kStart},
      {"end and down", "abcdef", 1, {"Fin"}, "abcdef", kStart + 6},
      {"down is end", "abcdef", 1, {"Abajo"}, "abcdef", kStart + 6},
      // Backspace and delete.
      {"backspace at the start does nothing", "abc", 1, {"Retroceso"}, "abc", kStart},
      {"backspace removes the character before the cursor", "abcd", 3, {"Retroceso"}, "acd",
       kStart + 1},
      {"backspace just after the end", "abc", 4, {"Retroceso"}, "ab", kStart + 2},
      {"backspace far past the end jumps back to the end", "abc", 1,
       Join(Repeat("Derecha", 6), {"Retroceso"}), "abc", kStart + 3},
      {"backspace first drops trailing blanks typed", "ab", 3, {" ", " ", "Retroceso"}, "ab",
       kStart + 2},
      {"delete under the cursor", "abcd", 2, {"Supr"}, "acd", kStart + 1},
      {"delete at the end does nothing", "abcd", 5, {"Supr"}, "abcd", kStart + 4},
      {"delete past the end does nothing", "ab", 1, Join(Repeat("Derecha", 5), {"Supr"}), "ab",
       kStart + 5},
      // Ctrl+End.
      {"ctrl+end cuts at the cursor", "abcdef", 3, {"Ctrl+Fin"}, "ab", kStart + 2},
      {"ctrl+end at the start empties the line", "abcdef", 1, {"Inicio", "Ctrl+Fin"}, "", kStart},
      // Modes.
      {"insert mode puts before the cursor", "acd", 2, {"b"}, "abcd", kStart + 2},
      {"overwrite replaces", "axcd", 2, {"Insert", "b"}, "abcd", kStart + 2, false},
      {"insert twice is insert again", "ac", 2, {"Insert", "Insert", "b"}, "abc", kStart + 2},
      {"typing past the end appends directly", "ab", 1, Join(Repeat("Derecha", 9), {"c"}), "abc",
       kStart + 10},
      {"insert into 75 drops the last character", Letters(75), 1, {"Z"}, "Z" + Letters(74),
       kStart + 1},
      {"append at 75 makes 76", Letters(75), 76, {"Z"}, Letters(75) + "Z", kRight},
      {"overwrite at the last character keeps 75", Letters(75), 75, {"Insert", "Z"},
       Letters(74) + "Z", kRight, false},
      {"control bytes and codes above 250 are not typed", "ab", 3,
       {std::string(1, '\x01'), std::string(1, '\xFB'), std::string(1, '\xFA')}, "ab\xFA",
       kStart + 3},
      {"other key names are ignored", "ab", 3,
       {"F1", "F10", "AvPag", "RePag", "Ctrl+Inicio", "", "CTRL+F1"}, "ab", kStart + 2},
      // Tab.
      {"tab shifts the line eight columns", "abc", 2, {"Tab"}, "        abc", kStart + 9},
      {"tab keeps at most 75 characters", Letters(75), 1, {"Tab"}, std::string(8, ' ') + Letters(67),
       kStart + 8},
      {"tab near the right limit leaves the cursor at R", Letters(70), 70, {"Tab"},
       std::string(8, ' ') + Letters(67), kRight},
      {"tab in overwrite mode does nothing", "abc", 2, {"Insert", "Tab"}, "abc", kStart + 1, false},
      // Word moves.
      {"word right to the next word", "The cat sat", 1, {"Ctrl+Dcha"}, "The cat sat", kStart + 4},
      {"word right from a blank", "The cat sat", 4, {"Ctrl+Dcha"}, "The cat sat", kStart + 8},
      {"word right in the last word goes to the end", "The cat sat", 9, {"Ctrl+Dcha"},
       "The cat sat", kStart + 11},
      {"word right past the end does nothing", "ab", 3, {"Derecha", "Ctrl+Dcha"}, "ab", kStart + 3},
      {"word left to the word before", "The cat sat", 9, {"Ctrl+Izda"}, "The cat sat", kStart + 4},
      {"word left inside a word to its start", "The cat sat", 10, {"Ctrl+Izda"}, "The cat sat",
       kStart + 8},
      {"word left from inside the first word", "The cat", 3, {"Ctrl+Izda"}, "The cat", kStart},
      {"word left without blanks", "abcdef", 5, {"Ctrl+Izda"}, "abcdef", kStart},
      {"word left at the start stays", "a b", 1, {"Ctrl+Izda"}, "a b", kStart},
      {"word left from just after the end", "The cat", 8, {"Ctrl+Izda"}, "The cat", kStart + 4},
      // Leaving.
      {"esc makes the text Esc", "abc", 2, {"Esc"}, "Esc", kStart + 1},
  };
  return cases;
}

TEST(LineEditorRules, KeySequences) {
  for (const Case& c : Cases()) {
    // StartEditor may rewrite position through its reference, so each case passes a copy.
    int position = c.position;
    EditorState e = StartEditor(c.text, kStart, position);
    for (const std::string& key : c.keys) {
      const EditorAction a = ApplyEditorKey(e, key);
      // Mirrors LineEditor, which leaves at these actions; keys after them are not applied.
      if (a == EditorAction::Enter || a == EditorAction::Esc) break;
      // Every move keeps the cursor on the line.
      ASSERT_GE(e.column, kStart) << c.name;
      ASSERT_LE(e.column, kRight) << c.name;
    }
    EXPECT_EQ(e.text, c.want_text) << c.name;
    EXPECT_EQ(e.column, c.want_column) << c.name;
    EXPECT_EQ(e.insert, c.want_insert) << c.name;
  }
}

// Given 0, StartEditor writes 1 back through the reference, and LineEditor stores that in
// EditPosition.
TEST(LineEditorRules, StartTurnsPositionZeroIntoOne) {
  int position = 0;
  StartEditor("abc", kStart, position);
  EXPECT_EQ(position, 1);
}

// Only these five keys return an action other than None; the screen loop acts on them, for example
// by changing the cursor shape after Insert.
TEST(LineEditorRules, KeysThatNeedTheScreenSayWhat) {
  int position = 1;
  EditorState e = StartEditor("abc", kStart, position);
  EXPECT_EQ(ApplyEditorKey(e, "Insert"), EditorAction::ModeChanged);
  EXPECT_EQ(ApplyEditorKey(e, "F4"), EditorAction::RefusePicture);
  EXPECT_EQ(ApplyEditorKey(e, "Ctrl+Fin"), EditorAction::CutToEnd);
  EXPECT_EQ(ApplyEditorKey(e, "Enter"), EditorAction::Enter);
  EXPECT_EQ(ApplyEditorKey(e, "Esc"), EditorAction::Esc);
}

}  // namespace
}  // namespace answers
