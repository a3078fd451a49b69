#include "slideshow/core/native_file_name.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(NativeFileName, EveryByteStringRoundTripsAndUtf8StaysAsQtDecodesIt) {
  const QByteArray cases[] = {
      "/pics/plain.jpg",
      "/pics/caf\xc3\xa9 \xc3\xbc.png",          // UTF-8
      "/pics/caf\xe9 \xfc.png",                  // Latin-1
      "/pics/\xc3\xa9 and \xe9 mixed.jpg",       // both in one name
      "/pics/\xc3",                              // a sequence cut at the end
      "/pics/\xe0\x80\x80 overlong \xed\xa0\x80 surrogate \xf5\x80\x80\x80 too high",
      "/pics/\xf0\x9f\x98\x80 outside the first plane.png",
  };
  for (const QByteArray& bytes : cases) {
    const QString name = native_file_name::Decode(bytes);
    EXPECT_EQ(native_file_name::Encode(name), bytes) << bytes.toStdString();
    const bool valid = QString::fromUtf8(bytes).toUtf8() == bytes;
    EXPECT_EQ(native_file_name::HoldsRawBytes(name), !valid) << bytes.toStdString();
    if (valid) {
      EXPECT_EQ(name, QFile::decodeName(bytes)) << bytes.toStdString();
    }
  }
  EXPECT_EQ(native_file_name::Displayed(native_file_name::Decode("caf\xe9.png")), QString("caf\uFFFD.png"));
}

TEST(NativeFileName, FactsComeFromTheNamesOwnBytes) {
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.path()) + "/caf\xe9.png";
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "12345", 5), 5);
  ::close(fd);
  const native_file_name::Facts facts = native_file_name::Stat(native_file_name::Decode(path));
  EXPECT_TRUE(facts.isFile);
  EXPECT_EQ(facts.size, 5);
  EXPECT_TRUE(facts.modified.isValid());
  EXPECT_FALSE(native_file_name::Stat(native_file_name::Decode(QFile::encodeName(dir.path()) + "/caf\xe8.png")).isFile);
  EXPECT_FALSE(native_file_name::Stat(dir.path()).isFile);  // a folder is no file
}

}  // namespace
