/*
 * Checks whole_file::read on a large file, an empty file, a missing path and a folder, comparing
 * both the returned flag and the string's contents.
 */
#include "tools/read_whole_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "tests/support/fixture_file.h"

namespace {

TEST(ReadWholeFile, ReadsEveryByteAndFailsOnWhatIsNoReadableFile) {
  std::string pattern = (std::filesystem::temp_directory_path() / "whole.XXXXXX").string();
  const std::string dir = mkdtemp(pattern.data());
  // 200007 bytes with a zero byte inside: three full 64 KiB reads and a short fourth must all be
  // appended.
  const std::string bytes = std::string("BM\0\x01", 4) + std::string(200000, '\xff') + "end";
  ASSERT_TRUE(fixture_file::make_new(dir + "/frame.bmp", bytes));
  ASSERT_TRUE(fixture_file::make_new(dir + "/empty.bmp", ""));

  struct Case {
    std::string path;
    bool read;
    std::string bytes;
  };
  const Case cases[] = {
      {dir + "/frame.bmp", true, bytes},
      {dir + "/empty.bmp", true, ""},
      {dir + "/missing.bmp", false, ""},
      // A folder opens but cannot be read: no frame at all, not an empty one.
      {dir, false, ""},
  };
  for (const Case& c : cases) {
    // Prefilled, so a success must overwrite it and a failure must clear it.
    std::string got = "earlier";
    EXPECT_EQ(whole_file::read(c.path, got), c.read) << c.path;
    EXPECT_EQ(got, c.bytes) << c.path;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
