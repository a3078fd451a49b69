#include "slideshow/ui/creators/work_folder.h"

#include "slideshow/core/native_file_name.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

namespace work_folder {
namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Runs a child process that makes a work folder in parent and is then killed while it holds it,
// as a creation killed in the middle of its frames; the folder's path.
QString FolderOfAKilledRun(const QString& parent) {
  int channel[2];
  if (::pipe(channel) != 0) return QString();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    auto folder = Make(parent, "frames-");
    if (!folder) ::_exit(1);
    QByteArray path = native_file_name::Encode(folder->path());
    WriteFile(folder->filePath("00000001.jpg"), QByteArray(1000, 'x'));
    path += '\n';
    if (::write(channel[1], path.constData(), size_t(path.size())) < 0) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(channel[1]);
  QByteArray path;
  char c;
  while (::read(channel[0], &c, 1) == 1 && c != '\n') path += c;
  ::close(channel[0]);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return native_file_name::Decode(path);
}

TEST(WorkFolder, IsRemovedWithItsFilesWhenItGoes) {
  QTemporaryDir dir;
  QString path;
  {
    auto folder = Make(dir.path() + "/settings", "frames-");
    ASSERT_TRUE(folder);
    path = folder->path();
    EXPECT_TRUE(QDir(path).dirName().startsWith("frames-"));
    EXPECT_EQ(QDir(path).dirName().size(), 13);
    WriteFile(folder->filePath("00000001.jpg"), "frame");
  }
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(QDir(dir.path() + "/settings").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// What a new creation removes: the folders of runs that no longer live, with or without their
// lock file; never a folder a live run holds, another name, a file, or a link's target.
TEST(WorkFolder, TheNextCreationRemovesOnlyWhatNoRunningProcessHolds) {
  QTemporaryDir dir;
  const QString parent = dir.path();
  const QString killed = FolderOfAKilledRun(parent);
  ASSERT_FALSE(killed.isEmpty());
  ASSERT_TRUE(QFileInfo::exists(killed + "/00000001.jpg"));

  // A folder left by an earlier version of the program: no lock file at all.
  QDir().mkpath(parent + "/frames-Old123/deeper");
  WriteFile(parent + "/frames-Old123/deeper/clp00001.bmp", "frame");
  // Names that are not work folders of this kind, and a link to a folder outside.
  QDir().mkpath(parent + "/frames-keep");
  QDir().mkpath(parent + "/frames-abcdefg");
  QDir().mkpath(parent + "/tavrolin-Abc123");
  WriteFile(parent + "/frames-file12", "a file");
  QDir().mkpath(dir.path() + "/outside/frames-target");
  WriteFile(dir.path() + "/outside/frames-target/picture.jpg", "mine");
  ASSERT_TRUE(QFile::link(dir.path() + "/outside/frames-target", parent + "/frames-Link99"));

  auto held = Make(parent, "frames-");  // removes the killed run's folder and the old one
  ASSERT_TRUE(held);
  EXPECT_FALSE(QFileInfo::exists(killed));
  EXPECT_FALSE(QFileInfo::exists(parent + "/frames-Old123"));

  // A second process sweeps while this one holds its folder: the held folder stays.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(RemoveStale(parent, "frames-"));
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(QFileInfo::exists(held->path()));

  for (const char* kept : {"frames-keep", "frames-abcdefg", "tavrolin-Abc123", "frames-file12", "frames-Link99"})
    EXPECT_TRUE(QFileInfo::exists(parent + "/" + kept) || QFileInfo(parent + "/" + kept).isSymLink()) << kept;
  EXPECT_TRUE(QFileInfo::exists(dir.path() + "/outside/frames-target/picture.jpg"));
}

TEST(WorkFolder, AnUnusableParentFallsBackToTheTemporaryFolder) {
  QTemporaryDir dir;
  WriteFile(dir.path() + "/not-a-folder", "x");
  auto folder = Make(dir.path() + "/not-a-folder", "frames-");
  ASSERT_TRUE(folder);
  EXPECT_TRUE(folder->path().startsWith(QDir::tempPath() + "/frames-")) << folder->path().toStdString();
}

// A settings folder that does not exist yet, named in an 8-bit code page: it is made under its
// own bytes and holds the work folder, instead of a folder of another name being made and the
// work going to the temporary folder.
TEST(WorkFolder, AMissingParentNamedInAnEightBitCodePageIsMadeUnderItsOwnBytes) {
  QTemporaryDir dir;
  const QByteArray parentBytes = native_file_name::Encode(dir.path()) + "/caf\xe9/settings";
  auto folder = Make(native_file_name::Decode(parentBytes), "frames-");
  ASSERT_TRUE(folder);
  EXPECT_EQ(native_file_name::Bytes(folder->path()).rfind(parentBytes.toStdString() + "/frames-", 0), 0u)
      << native_file_name::Bytes(folder->path());
  struct stat info {};
  EXPECT_EQ(::stat(parentBytes.constData(), &info), 0);
  // Nothing else was made beside it.
  const std::filesystem::directory_iterator entries(native_file_name::Encode(dir.path()).toStdString());
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
}

}  // namespace
}  // namespace work_folder
