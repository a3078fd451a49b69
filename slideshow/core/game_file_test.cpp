/*
 * Checks the game file layout end to end: a template's length stamped little-endian at offset 80,
 * the 17-byte record head, records parsed back in order, damaged tails that keep the whole records
 * before them, and length fields pointing outside the file. record builds one complete record the
 * way a writer appends it.
 */
#include "slideshow/core/game_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game_file::parse_game_file;
using game_file::record_head;
using game_file::stamp_template;

std::string record(const std::string& data) { return record_head(data.size()) + data + '\0'; }

TEST(GameFile, TemplateLengthGoesToOffset80AsSigned32BitLittleEndian) {
  const std::string bytes = stamp_template(std::string(150000, 'x'));
  ASSERT_EQ(bytes.size(), 150000u);
  // 150000 is 0x000249F0, whose bytes from the lowest are F0 49 02 00.
  EXPECT_EQ(bytes.substr(80, 4), std::string("\xF0\x49\x02\x00", 4));
  EXPECT_EQ(bytes.substr(0, 80), std::string(80, 'x'));
  EXPECT_EQ(bytes.substr(84), std::string(150000 - 84, 'x'));
}

TEST(GameFile, TemplateTooShortForTheFieldIsRefused) {
  EXPECT_TRUE(stamp_template(std::string(83, 'x')).empty());
  // 84 bytes is exactly kMinTemplateSize, the shortest template accepted.
  EXPECT_EQ(stamp_template(std::string(84, 'x')).size(), 84u);
}

TEST(GameFile, RecordHeadIsSixteenDigitsAndAZeroByte) {
  EXPECT_EQ(record_head(9558), std::string("0000000000009558\0", 17));
  EXPECT_EQ(record_head(0), std::string("0000000000000000\0", 17));
}

TEST(GameFile, RecordsReadBackInOrder) {
  // The middle record is empty and the last holds a zero byte, so only the stored length bounds
  // each picture.
  const std::string file = stamp_template(std::string(200, 't')) + record("first") + record("") +
                           record(std::string("jp\0eg", 5));
  const auto parsed = parse_game_file(file);
  EXPECT_EQ(parsed.records_offset, 200u);
  EXPECT_FALSE(parsed.damaged);
  ASSERT_EQ(parsed.pictures.size(), 3u);
  EXPECT_EQ(parsed.pictures[0], "first");
  EXPECT_EQ(parsed.pictures[1], "");
  EXPECT_EQ(parsed.pictures[2], std::string_view("jp\0eg", 5));
  // A 200-byte template, 18 framing bytes per record and 5 + 0 + 5 data bytes make 264.
  EXPECT_EQ(file.size(), 200u + 3 * 18 + 5 + 0 + 5);
}

TEST(GameFile, DamagedFilesKeepTheWholeRecordsBeforeTheDamage) {
  const std::string base = stamp_template(std::string(100, 't')) + record("whole");
  struct Case {
    const char* what;
    std::string tail;
  };
  // Each tail follows one whole record, so every case must keep that record and set damaged.
  const Case cases[] = {
      {"cut inside the data", record("abcdef").substr(0, 20)},
      {"cut inside the digits", std::string("00000")},
      {"a letter among the digits", std::string("00000000000000x1\0a\0", 19)},
      {"no zero after the digits", std::string("0000000000000001#a\0", 19)},
      {"no zero end byte", std::string("0000000000000001\0ab", 19)},
      {"length beyond the file", std::string("9999999999999999\0a\0", 19)},
  };
  for (const Case& c : cases) {
    const std::string file = base + c.tail;  // the parsed pictures are views into it
    const auto parsed = parse_game_file(file);
    EXPECT_TRUE(parsed.damaged) << c.what;
    ASSERT_EQ(parsed.pictures.size(), 1u) << c.what;
    EXPECT_EQ(parsed.pictures[0], "whole") << c.what;
  }
}

TEST(GameFile, OffsetOutsideTheFileMeansNothingIsAppended) {
  std::string file(300, '\0');
  EXPECT_EQ(parse_game_file(file).records_offset, 0u);  // a fresh template: 0 at offset 80
  file[80] = char(0x2D);
  file[81] = char(0x01);  // 301, beyond the end
  EXPECT_EQ(parse_game_file(file).records_offset, 0u);
  file[80] = file[81] = file[82] = file[83] = char(0xFF);  // -1
  EXPECT_EQ(parse_game_file(file).records_offset, 0u);
  // 50 bytes cannot hold the field at 80-83, so nothing is parsed.
  EXPECT_TRUE(parse_game_file(std::string(50, 'x')).pictures.empty());
  // A template with nothing after it: the offset is its own length, no records, not damaged.
  const auto parsed = parse_game_file(stamp_template(std::string(300, 'x')));
  // The offset equals the file size, so the record loop never runs.
  EXPECT_EQ(parsed.records_offset, 300u);
  EXPECT_TRUE(parsed.pictures.empty());
  EXPECT_FALSE(parsed.damaged);
}

}  // namespace
