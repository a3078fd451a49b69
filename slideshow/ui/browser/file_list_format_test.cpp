/*
 * Checks the file list format's plain functions on fixed inputs: which names count as file lists,
 * the exact bytes written, how read splits and filters lines, and that paths written then read
 * come back in order.
 */
#include "slideshow/ui/browser/file_list_format.h"

#include <gtest/gtest.h>

namespace {

// Only the last part's extension counts: "/my.lvfl/show" is no list, "/photos/.lvfl" is one, and a
// trailing blank spoils the extension.
TEST(FileListFormat, OnlyTheLvflExtensionInAnyCaseMakesAFileList) {
  struct Case {
    const char* path;
    bool expected;
  } cases[] = {
      {"/photos/show.lvfl", true},   {"/photos/SHOW.LVFL", true},  {"/photos/show.LvFl", true},
      {"show.lvfl", true},           {"/photos/show.lvf", false},  {"/photos/show.lvfl.txt", false},
      {"/photos/show", false},       {"/my.lvfl/show", false},     {"/photos/.lvfl", true},
      {"/photos/show.lvfl ", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(file_list_format::is_file_list_name(c.path), c.expected) << c.path;
}

TEST(FileListFormat, EveryPathEndsWithCrLfAndNothingElseIsWritten) {
  EXPECT_EQ(file_list_format::write({"/a/one.jpg", "/b/two words.png"}),
            "/a/one.jpg\r\n/b/two words.png\r\n");
  EXPECT_EQ(file_list_format::write({}), "");
}

TEST(FileListFormat, LinesEndAtCrLfLfOrCrAndBlankLinesAreDropped) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"/a.jpg\r\n/b.jpg\r\n", {"/a.jpg", "/b.jpg"}},
      {"/a.jpg\n/b.jpg", {"/a.jpg", "/b.jpg"}},
      {"/a.jpg\r/b.jpg\r", {"/a.jpg", "/b.jpg"}},
      {"/a.jpg\n\r/b.jpg", {"/a.jpg", "/b.jpg"}},
      {"\r\n\r\n/a.jpg\r\n\r\n", {"/a.jpg"}},
      {"", {}},
      {" /a.jpg \r\n", {" /a.jpg "}},  // blanks belong to the name
      // A byte 26 is dropped where it stands, at the start, inside or at the end of a line.
      {"\x1A/a.jpg\r\n/b\x1A.jpg\r\n/c.jpg\x1A\r\n\x1A\r\n/d.jpg\r\n\x1A",
       {"/a.jpg", "/b.jpg", "/c.jpg", "/d.jpg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(file_list_format::read(c.bytes), c.lines);
}

TEST(FileListFormat, ALineHoldingANulByteNamesNoFile) {
  // The length keeps the NUL and what follows it; 32 bytes stop just before the last CR LF, so
  // "/b.jpg" is also read as a last line without an ending.
  std::string bytes("/a.jpg\r\n/etc/passwd\0.jpg\r\n/b.jpg\r\n", 32);
  EXPECT_EQ(file_list_format::read(bytes), (std::vector<std::string>{"/a.jpg", "/b.jpg"}));
}

TEST(FileListFormat, WhatIsWrittenReadsBackInOrder) {
  // The second path holds non-ASCII bytes and a blank, which pass through unchanged.
  std::vector<std::string> paths = {"/z.jpg", "/a b/\xC3\xA1.png", "/m.gif"};
  EXPECT_EQ(file_list_format::read(file_list_format::write(paths)), paths);
}

}  // namespace
