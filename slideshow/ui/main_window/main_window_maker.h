// The main window as the program entry makes it, for the measurements that drive the picture list
// from outside: they make the window from a TStartInfo and reach the list through its browser,
// never through the window's own members.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QMainWindow;
class TPictureList;

// What the program entry hands the main window.
struct TStartInfo {
  QStringList Arguments;  // the command line after the program's own path
  QString ExecutablePath;  // empty: the running executable
  // Called before the first control that lays out a text is made: returns once the font
  // configuration, read on a thread of its own, is ready. None: the toolkit reads it itself.
  std::function<void()> WaitForFontConfiguration;
};

// A main window made from start.
std::unique_ptr<QMainWindow> NewMainWindow(const TStartInfo& start);
// The browser of a window NewMainWindow made.
TPictureList* BrowserOf(QMainWindow& window);
