/*
 * Checks how the background music finds and loads its module. The first test builds one module
 * file per case in a fresh temporary folder and runs TrustedModule on it; of its six cases only a
 * 0755 file of the user's own, in a folder only the user may write, passes. The second checks that
 * the test program's folder leads ModuleFolders. The third points the lookup at folders through
 * SetModuleFoldersForTesting: an empty folder gives a null output and one message on standard
 * error, and the suite's folder loads the module on the first Play and not before.
 */
#include "slideshow/ui/viewing/background_music.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

// Which module files may be loaded: only one that nobody but root or the user could have put
// or replaced there.
TEST(BackgroundMusic, OnlyAModuleNobodyElseCouldReplaceIsLoaded) {
  struct Case {
    const char* what;
    std::function<QString(const QString& folder)> make;  // returns the module's path
    bool trusted;
  };
  auto file = [](const QString& folder, mode_t mode) {
    const QString path = folder + "/" + kBackgroundMusicModuleName;
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("module");
    out.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
  };
  const Case cases[] = {
      {"a file of the user's own", [&](const QString& f) { return file(f, 0755); }, true},
      {"a file all may write", [&](const QString& f) { return file(f, 0777); }, false},
      {"in a folder all may write",
       [&](const QString& f) {
         ::chmod(QFile::encodeName(f).constData(), 0777);
         // The file itself is 0755, but anyone may replace it in a folder all may write.
         return file(f, 0755);
       },
       false},
      {"a folder of the module's name",
       [](const QString& f) {
         QDir(f).mkdir(kBackgroundMusicModuleName);
         return f + "/" + kBackgroundMusicModuleName;
       },
       false},
      {"missing", [](const QString& f) { return f + "/" + kBackgroundMusicModuleName; }, false},
      {"a link to a module in a folder all may write",
       [&](const QString& f) {
         QDir(f).mkdir("open");
         ::chmod(QFile::encodeName(f + "/open").constData(), 0777);
         const QString target = file(f + "/open", 0755);
         // The link bears the module's name, so the check has to follow it to the folder it points
         // into.
         QFile::link(target, f + "/" + kBackgroundMusicModuleName);
         return f + "/" + kBackgroundMusicModuleName;
       },
       false},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + "/program";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Each case gets its own temporary folder, so no file or mode from an earlier case is seen.
    EXPECT_EQ(TBackgroundMusic::TrustedModule(c.make(folder)), c.trusted) << c.what;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
  }
}

// The test program is no slideshow executable: its own folder is looked in first.
TEST(BackgroundMusic, TheRunningProgramsFolderComesFirst) {
  const QStringList folders = TBackgroundMusic::ModuleFolders();
  ASSERT_FALSE(folders.isEmpty());
  EXPECT_EQ(QDir(folders.first()).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}

TEST(BackgroundMusic, TheModuleIsLoadedOnTheFirstMusicAndItsAbsenceSaidOnce) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile tune(dir.path() + "/tune.wav");
  ASSERT_TRUE(tune.open(QIODevice::WriteOnly));
  tune.write("not really music");
  tune.close();
  // The module built with the suite lies in SUITE_DIR, the folder the second part looks in.
  const std::string module = std::string(SUITE_DIR) + "/" + kBackgroundMusicModuleName;

  // No module: silent, and said once however often music is asked for.
  TBackgroundMusic::SetModuleFoldersForTesting({dir.path() + "/"});
  {
    TBackgroundMusic music;
    testing::internal::CaptureStderr();
    music.Play(tune.fileName());
    music.Play(tune.fileName());
    music.RestartWhenEnded();
    music.Stop();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(music.Output(), nullptr);
    EXPECT_NE(errors.find("background music is silent"), std::string::npos) << errors;
    // The first and last match are at the same place only when the text appears exactly once.
    EXPECT_EQ(errors.find("background music is silent"), errors.rfind("background music is silent")) << errors;
  }

  // The module of the program folder: not loaded until music plays.
  TBackgroundMusic::SetModuleFoldersForTesting({QString(SUITE_DIR) + "/"});
  {
    TBackgroundMusic music;
    music.Stop();
    // RTLD_NOLOAD returns a handle only when the library is already loaded; it never loads it.
    EXPECT_EQ(::dlopen(module.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
    testing::internal::CaptureStderr();
    music.Play(tune.fileName());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("background music is silent"), std::string::npos) << errors;
    void* loaded = ::dlopen(module.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    // A handle from RTLD_NOLOAD still counts as a reference, so it is closed again.
    if (loaded) ::dlclose(loaded);
    music.Stop();
  }
  // An empty list brings back the program's own folders for the tests that follow.
  TBackgroundMusic::SetModuleFoldersForTesting({});
}

}  // namespace
