/*
 * Checks the headless key script parser item by item and line by line, then the code page 437
 * conversion, the snapshot trace text, and the tone and clock formats. Each key item goes through
 * parse_key_item, which must give its key texts with an empty error, or no texts with the error
 * set. Whole scripts go through parse_script, whose items carry a kind, a key text and a 1-based
 * line. The snapshot trace is cut at each newline and its lines are compared by position.
 */
#include "console/headless_script.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/headless_backend.h"

namespace con {
namespace {

// Builds the two-byte key text of an extended key: byte 0, then the scan code. The cast to char
// keeps codes above 127 as their byte, so sp(133) is byte 0 followed by byte 133.
std::string sp(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// Each case pairs an item with the key texts it must give. A text: item gives one text per
// character, and a line of a single character types that character.
TEST(HeadlessScript, KeyItems) {
  struct Case {
    const char* item;
    std::vector<std::string> keys;
  } cases[] = {
      {"Enter", {"\r"}},          {"Esc", {"\x1b"}},           {"Retroceso", {"\b"}},
      {"Tab", {"\t"}},            {"CTRL+D", {"\x04"}},        {"ALT+T", {sp(20)}},
      {"ALTM", {sp(50)}},         {"F1", {sp(59)}},            {"F10", {sp(68)}},
      {"CTRL+F1", {sp(94)}},      {"CTRL+F10", {sp(103)}},     {"CTRL+F11", {sp(137)}},
      {"CTRL+F12", {sp(138)}},    {"Inicio", {sp(71)}},        {"Fin", {sp(79)}},
      {"Abajo", {sp(80)}},        {"Arriba", {sp(72)}},        {"Izquierda", {sp(75)}},
      {"Derecha", {sp(77)}},      {"AvPag", {sp(81)}},         {"RePag", {sp(73)}},
      {"Insert", {sp(82)}},       {"Supr", {sp(83)}},          {"Ctrl+Izda", {sp(115)}},
      {"Ctrl+Dcha", {sp(116)}},   {"Ctrl+Fin", {sp(117)}},     {"Ctrl+Inicio", {sp(119)}},
      {"text:ab", {"a", "b"}},    {"text: ", {" "}},           {"byte:0", {std::string(1, '\0')}},
      {"byte:255", {"\xFF"}},     {"scan:133", {sp(133)}},     {"x", {"x"}},
      {"\xC3\xA1", {"\xA0"}},     // á
      {"text:\xC3\x81\xC3\x8D\xC3\x93\xC3\x9A\xC3\xB1", {"\xB5", "\xD6", "\xE0", "\xE9", "\xA4"}},
  };
  for (const auto& c : cases) {
    std::string error;
    // The item is streamed after each check, so a failing case names itself.
    EXPECT_EQ(parse_key_item(c.item, error), c.keys) << c.item;
    EXPECT_EQ(error, "") << c.item;
  }
}

// Refused items include names in the wrong case or near spellings, text: and byte: with nothing
// after them, numbers out of range or followed by other characters, a line of several characters
// that is no key name, and bytes that do not convert to code page 437.
TEST(HeadlessScript, RefusedItems) {
  for (const char* item : {"F11", "enter", "ALT+M", "Ctrl+F1", "text:", "byte:", "byte:-1",
                           "byte:256", "byte:1x", "scan:300", "text:\xE2\x82\xAC", "ab",
                           "\xFF"}) {
    std::string error;
    EXPECT_TRUE(parse_key_item(item, error).empty()) << item;
    EXPECT_NE(error, "") << item;
  }
}

TEST(HeadlessScript, LinesCommentsSnapsAndAhead) {
  // The script mixes CR LF and LF ends, a comment, an empty line and a line of blanks.
  // ahead:text:bc expands to one Ahead item per character, and snap carries an empty key.
  auto s = parse_script("# comment\r\nahead:a\n\n   \nEnter\r\nahead:text:bc\nsnap\ntext:de\n");
  ASSERT_EQ(s.error, "");
  using K = ScriptItem::Kind;
  std::vector<std::pair<K, std::string>> got;
  for (const auto& i : s.items) got.emplace_back(i.kind, i.key);
  EXPECT_EQ(got, (std::vector<std::pair<K, std::string>>{{K::Ahead, "a"},
                                                        {K::Key, "\r"},
                                                        {K::Ahead, "b"},
                                                        {K::Ahead, "c"},
                                                        {K::Snap, ""},
                                                        {K::Key, "d"},
                                                        {K::Key, "e"}}));
  EXPECT_EQ(s.items[1].line, 5);
  // An empty script is valid and gives no items.
  EXPECT_TRUE(parse_script("").items.empty());
  EXPECT_EQ(parse_script("").error, "");
}

TEST(HeadlessScript, ErrorsNameTheLine) {
  EXPECT_EQ(parse_script("Enter\nBogus\n").error, "line 2 \"Bogus\": unknown key item");
  // ahead:x after snap is refused because an ahead item may only open the script or follow a key
  // or ahead item. On that error the items parsed so far are dropped.
  auto s = parse_script("Enter\nsnap\nahead:x\n");
  EXPECT_EQ(s.error, "line 3 \"ahead:x\": ahead: must open the script or follow a key");
  EXPECT_TRUE(s.items.empty());
  // ahead: takes only key items, so neither a nested ahead: nor snap is accepted after it.
  EXPECT_NE(parse_script("ahead:ahead:x\n").error, "");
  EXPECT_NE(parse_script("ahead:snap\n").error, "");
}

// Byte 0 shows as a blank, and a control byte such as 16 becomes a visible symbol rather than a
// control character.
TEST(Cp437, ScreenBytesToUtf8) {
  EXPECT_EQ(cp437_to_utf8("abc"), "abc");
  EXPECT_EQ(cp437_to_utf8("\xA0\x82\xA4"), "\xC3\xA1\xC3\xA9\xC3\xB1");          // á é ñ
  EXPECT_EQ(cp437_to_utf8("\xB5\xD6\xE0\xE9"), "\xC3\x81\xC3\x8D\xC3\x93\xC3\x9A");  // ÁÍÓÚ
  EXPECT_EQ(cp437_to_utf8("\xC4\xB3\xDA"), "\xE2\x94\x80\xE2\x94\x82\xE2\x94\x8C");  // ─│┌
  EXPECT_EQ(cp437_to_utf8(std::string(1, '\0')), " ");
  EXPECT_EQ(cp437_to_utf8("\x10"), "\xE2\x96\xBA");  // ►
  // Every byte turns into valid UTF-8 and back into itself, save the blank byte 0.
  for (int b = 1; b < 256; ++b) {
    // Bytes 1-31 and 127 are skipped, so only bytes 32-126 and 128-255 must survive the round trip
    // unchanged.
    if (b < 32 || b == 127) continue;
    std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(byte)), byte) << b;
  }
}

// The trace holds a "screen" heading, 25 character lines, a "colours" heading, 25 colour lines and
// a cursor line: 1 + 25 + 1 + 25 + 1 = 53 lines.
TEST(Snapshot, TraceFormat) {
  ScreenSnapshot s;
  s.cells.fill(Cell{});
  // Cell fields are character, foreground, blink and background. Index 79 is the last column of
  // row 1, and 24 * 80 is the first cell of row 25.
  s.cells[0] = Cell{'A', 15, true, 1};
  s.cells[79] = Cell{0xB5, 0, false, 7};
  s.cells[24 * 80] = Cell{0xC9, 10, false, 4};
  s.cursor_row = 25;
  s.cursor_column = 80;
  s.cursor_visible = true;
  std::string text = format_snapshot(s);
  std::vector<std::string> lines;
  size_t start = 0;
  // The trace ends with a newline, so the last cut stops exactly at the text's end and adds no
  // empty line.
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  ASSERT_EQ(lines.size(), 53u);
  EXPECT_EQ(lines[0], "screen");
  EXPECT_EQ(lines[1], "A" + std::string(78, ' ') + "\xC3\x81");
  EXPECT_EQ(lines[25], "\xE2\x95\x94" + std::string(79, ' '));
  EXPECT_EQ(lines[26], "colours");
  std::string grey;
  // Every default grey-on-black cell writes as "7.0". Row 1 therefore has 78 of them between its
  // changed first and last cells.
  for (int i = 0; i < 78; ++i) grey += "7.0";
  EXPECT_EQ(lines[27], "f*1" + grey + "0.7");
  EXPECT_EQ(lines[51].substr(0, 6), "a.47.0");
  EXPECT_EQ(lines[52], "cursor 25 80 on");
  s.cursor_visible = false;
  EXPECT_NE(format_snapshot(s).find("\ncursor 25 80 off\n"), std::string::npos);
}

TEST(Snapshot, ToneAndClockFormats) {
  // Tone figures print without trailing zeros, so 1 shows no decimals and 0.5 and 0.3 keep one.
  EXPECT_EQ(format_tone(1000, 1), "tone 1000 1");
  EXPECT_EQ(format_tone(100, 0.5), "tone 100 0.5");
  EXPECT_EQ(format_tone(100, 0.3), "tone 100 0.3");
  EXPECT_EQ(format_tone(440.25, 18.2), "tone 440.25 18.2");
  // The clock text is month-day-year hours:minutes:seconds. In std::tm, tm_year counts from 1900
  // and tm_mon from 0, so 2028 gives 128 and February gives 1; the leap day of 2028 is accepted.
  auto tm = parse_clock("02-29-2028 23:59:58");
  ASSERT_TRUE(tm);
  EXPECT_EQ(tm->tm_year, 128);
  EXPECT_EQ(tm->tm_mon, 1);
  EXPECT_EQ(tm->tm_mday, 29);
  EXPECT_EQ(tm->tm_sec, 58);
  // Refused: a leap day in a non-leap year, month 13, a one-digit month, slashes, hour 24, a
  // trailing blank and the empty text.
  for (const char* bad : {"02-29-2026 10:00:00", "13-01-2026 10:00:00", "1-15-2026 10:00:00",
                          "01/15/2026 10:00:00", "01-15-2026 24:00:00", "01-15-2026 10:00:00 ",
                          ""}) {
    EXPECT_FALSE(parse_clock(bad)) << bad;
  }
}

}  // namespace
}  // namespace con
