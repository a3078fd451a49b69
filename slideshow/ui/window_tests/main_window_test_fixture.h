// A main window made in a temporary program folder, with the per-user and all-users data
// folders moved into the same temporary folder, for the window tests.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/main_window/frm_lumivex.h"

// The picture list's control, found by its name in the window as the language files and the
// settings find it; the tests press keys and click on it like a user.
inline QListWidget* ListControl(const QWidget& window) {
  return window.findChild<QListWidget*>(QStringLiteral("LisFiles"));
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    saved_cwd = QDir::currentPath();
    saved_home = qgetenv("XDG_DATA_HOME");
    saved_dirs = qgetenv("XDG_DATA_DIRS");
    root = dir.path() + "/";
    program = root + "program/";
    QDir().mkpath(program);
    QDir().mkpath(root + "home");
    QDir().mkpath(root + "system");
    qputenv("XDG_DATA_HOME", (root + "home").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (root + "system").toLocal8Bit());
  }
  void TearDown() override {
    window.reset();
    QDir::setCurrent(saved_cwd);
    qputenv("XDG_DATA_HOME", saved_home);
    qputenv("XDG_DATA_DIRS", saved_dirs);
    if (own_home) qputenv("HOME", saved_user_home);
  }

  // The user's home folder is root/home for the rest of the test (the folder tree's top node,
  // the desktop, is then known); TearDown gives back the one there was.
  void UseOwnHome() {
    if (!own_home) saved_user_home = qgetenv("HOME");
    own_home = true;
    qputenv("HOME", (root + "home").toLocal8Bit());
  }

  TFrmLumivex& Make(const QStringList& arguments = {}) {
    window.reset();
    TStartInfo start;
    start.Arguments = arguments;
    start.ExecutablePath = program + "Tavrolin";
    window = std::make_unique<TFrmLumivex>(start);
    window->OpenDocument = [this](const QUrl& url) { opened.push_back(url); };
    return *window;
  }

  void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QByteArray Read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
  }
  QString UserSettingsFolder() const { return root + "home/Korvana/Tavrolin/"; }

  QTemporaryDir dir;
  QString root;
  QString program;
  std::unique_ptr<TFrmLumivex> window;
  std::vector<QUrl> opened;

 private:
  QString saved_cwd;
  QByteArray saved_home;
  QByteArray saved_dirs;
  QByteArray saved_user_home;
  bool own_home = false;
};
