// A main window made in a temporary program folder, with the per-user and all-users data
// folders moved into the same temporary folder, for the window tests.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/main_window/frm_lumivex.h"

// The picture list's control, found by its name in the window as the language files and the
// settings find it; the tests press keys and click on it like a user.
inline QListWidget* ListControl(const QWidget& window) {
  return window.findChild<QListWidget*>(QStringLiteral("LisFiles"));
}

// A control of the window (a widget, menu, action or timer) found by its objectName, the name the
// language files and the settings use. The companion windows (the player has menu items of the
// same names) are not searched; their menus are. A missing or ambiguous name fails the test and
// ends it.
template <typename T>
T* Control(const QObject& window, const char* name) {
  const auto inCompanion = [&window](const QObject* object) {
    for (const QObject* p = object->parent(); p != nullptr && p != &window; p = p->parent())
      if (auto* w = qobject_cast<const QWidget*>(p); w && w->isWindow() && w->windowType() != Qt::Popup) return true;
    return false;
  };
  T* found = nullptr;
  int count = 0;
  for (QObject* child : window.findChildren<QObject*>(QString::fromLatin1(name)))
    if (auto* control = dynamic_cast<T*>(child); control && !inCompanion(child)) found = control, ++count;
  if (count != 1) {
    ADD_FAILURE() << "the window has " << count << " controls named " << name << " of the asked type";
    throw std::runtime_error(std::string("no single control named ") + name);
  }
  return found;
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
