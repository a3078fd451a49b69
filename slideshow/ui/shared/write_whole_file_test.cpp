// Whole-file writing: a name whose bytes are not UTF-8 (a file named in an 8-bit code page) is
// written at those bytes, replacing the file there and keeping its mode.
#include "slideshow/ui/shared/write_whole_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "slideshow/core/native_file_name.h"

namespace {

QByteArray ReadBytes(const QByteArray& name) {
  QByteArray bytes;
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "(missing)";
  char buffer[256];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  ::close(fd);
  return bytes;
}

TEST(WriteWholeFile, ANameInAn8BitCodePageIsWrittenAtItsOwnBytes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray folder = QFile::encodeName(dir.path()) + "/";
  const QByteArray latin = folder + "caf\xe9.lvfl";
  const QString name = native_file_name::Decode(latin);

  ASSERT_TRUE(tavrolin::WriteWholeFile(name, "first"));
  EXPECT_EQ(ReadBytes(latin), "first");
  ASSERT_EQ(::chmod(latin.constData(), 0640), 0);
  ASSERT_TRUE(tavrolin::WriteWholeFile(name, "second"));
  EXPECT_EQ(ReadBytes(latin), "second");
  struct stat info {};
  ASSERT_EQ(::stat(latin.constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, mode_t(0640));
  // Nothing else in the folder: no file at another spelling of the name, no temporary.
  EXPECT_EQ(native_file_name::Entries(dir.path(), native_file_name::Kind::files),
            QStringList{native_file_name::Decode("caf\xe9.lvfl")});
  ::unlink(latin.constData());  // QTemporaryDir cannot remove a name that is not UTF-8
}

}  // namespace
