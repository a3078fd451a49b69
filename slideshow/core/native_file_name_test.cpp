#include "slideshow/core/native_file_name.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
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

// The names that the data side's file calls take: Qt's own encoding loses the bytes of a name
// that is not UTF-8, Bytes keeps them; for UTF-8 names the two agree.
TEST(NativeFileName, BytesGiveTheNameTheSystemKeeps) {
  const QByteArray latin1 = "/pics/caf\xe9 \xfc/show.exe";
  const QString name = native_file_name::Decode(latin1);
  EXPECT_EQ(native_file_name::Bytes(name), latin1.toStdString());
  EXPECT_NE(QFile::encodeName(name), latin1) << QFile::encodeName(name).toStdString();
  const QByteArray utf8 = "/pics/caf\xc3\xa9/show.exe";
  EXPECT_EQ(native_file_name::Bytes(native_file_name::Decode(utf8)), utf8.toStdString());
  EXPECT_EQ(native_file_name::Bytes(QString::fromUtf8(utf8)), QFile::encodeName(QString::fromUtf8(utf8)).toStdString());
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
  EXPECT_TRUE(native_file_name::Stat(dir.path()).isFolder);
  EXPECT_FALSE(facts.isFolder);

  // Read back through the name's bytes, then removed by them (Qt could not remove it).
  QFile file;
  ASSERT_TRUE(native_file_name::OpenForReading(file, native_file_name::Decode(path)));
  EXPECT_EQ(file.readAll(), "12345");
  file.close();
  QByteArray whole;
  ASSERT_TRUE(native_file_name::ReadAll(native_file_name::Decode(path), whole));
  EXPECT_EQ(whole, "12345");
  EXPECT_TRUE(native_file_name::Remove(native_file_name::Decode(path)));
  EXPECT_FALSE(native_file_name::Stat(native_file_name::Decode(path)).isFile);
  EXPECT_FALSE(native_file_name::ReadAll(native_file_name::Decode(path), whole));
}

// A folder named in Latin-1 lists its files and sub-folders under their own bytes: hidden files
// stay out of the files, links count as what they lead to.
TEST(NativeFileName, AFolderIsListedWithItsNamesBytes) {
  QTemporaryDir dir;
  const QByteArray folder = QFile::encodeName(dir.path()) + "/d\xe9j\xe0";
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  for (const char* name : {"/\xe9t\xe9.png", "/plain.png", "/.hidden.png"}) {
    const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  ASSERT_EQ(::mkdir((folder + "/s\xfc").constData(), 0755), 0);
  ASSERT_EQ(::mkdir((folder + "/.h").constData(), 0755), 0);
  ASSERT_EQ(::symlink("plain.png", (folder + "/link.png").constData()), 0);
  ASSERT_EQ(::symlink("s\xfc", (folder + "/to folder").constData()), 0);
  ASSERT_EQ(::symlink("nowhere", (folder + "/broken.png").constData()), 0);

  const QString decoded = native_file_name::Decode(folder);
  EXPECT_TRUE(native_file_name::Stat(decoded).isFolder);
  QStringList files = native_file_name::Entries(decoded, native_file_name::Kind::files);
  QStringList folders = native_file_name::Entries(decoded, native_file_name::Kind::folders);
  files.sort();
  folders.sort();
  EXPECT_EQ(files, (QStringList{"link.png", "plain.png", native_file_name::Decode("\xe9t\xe9.png")}));
  EXPECT_EQ(folders, (QStringList{".h", native_file_name::Decode("s\xfc"), "to folder"}));
  EXPECT_TRUE(native_file_name::Entries(decoded + "/none", native_file_name::Kind::files).isEmpty());

  // QTemporaryDir cannot remove names it cannot encode.
  for (const char* name : {"/\xe9t\xe9.png", "/plain.png", "/.hidden.png", "/link.png", "/to folder", "/broken.png"})
    ::unlink((folder + name).constData());
  for (const char* name : {"/s\xfc", "/.h", ""}) ::rmdir((folder + name).constData());
}

}  // namespace
