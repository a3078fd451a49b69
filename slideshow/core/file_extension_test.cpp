// The cases on which the program's earlier ways of taking an extension disagreed.
#include "slideshow/core/file_extension.h"

#include <gtest/gtest.h>

#include "slideshow/core/native_file_name.h"

namespace {

TEST(FileExtension, FromTheLastDotOfTheNamesLastPart) {
  struct Case {
    const char* path;
    const char* as_is;
    const char* lower;
  };
  const Case cases[] = {
      {"/pictures/show.GIF", ".GIF", ".gif"},
      {"show.tar.Gz", ".Gz", ".gz"},
      {"/pictures/show", "", ""},                // no dot
      {"/a.b/show", "", ""},                     // a dot only in a folder's name
      {"/a.b/c.D", ".D", ".d"},
      {"/pictures/.jpg", ".jpg", ".jpg"},        // a leading dot
      {"/pictures/show.", ".", "."},             // a trailing dot
      {"/pictures/show.jpg/", "", ""},           // a folder named like a file
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_extension::Of(QString::fromUtf8(c.path)), QString::fromUtf8(c.as_is)) << c.path;
    EXPECT_EQ(file_extension::LowerOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.lower)) << c.path;
  }
  // A name from an 8-bit code page keeps its bytes, in the extension too.
  const QString latin = native_file_name::Decode("/f\xe9/caf\xe9.\xc9PS");
  EXPECT_EQ(native_file_name::Encode(file_extension::Of(latin)), QByteArray(".\xc9PS"));
  EXPECT_EQ(native_file_name::Encode(file_extension::LowerOf(latin)), QByteArray(".\xc9ps"));
}

}  // namespace
