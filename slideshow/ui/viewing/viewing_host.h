// What the viewing windows need of the main window that shows them: the picture windows (child
// windows of its client area) and the full-screen player. The main window answers both
// (main_window/area_links.cpp); the viewing windows never see its controls.
#pragma once

#include <QString>
#include <Qt>

#include <functional>

class QFileDialog;
class QMdiArea;
class QThreadPool;
class QWidget;
class TBackgroundMusic;
class TFrmPicChild;

class TPictureWindowHost {
 public:
  virtual ~TPictureWindowHost() = default;
  // The main window, whose font the picture windows take.
  virtual QWidget* Window() const = 0;
  // The client area holding the picture windows.
  virtual QMdiArea* PictureArea() const = 0;
  // The picture window the commands work on, tracked by hand (the MDI area forgets it while
  // another window has the focus).
  virtual TFrmPicChild* ActivePicture() const = 0;
  virtual void SetActivePicture(TFrmPicChild* window) = 0;
  // The status bar names the window's picture and its place in the list.
  virtual void UpdateStatus(TFrmPicChild* window) = 0;
  // The messages of a picture that could not be shown (the picture holder's).
  virtual void ReportMessage(const QString& text) = 0;
  // A picture of the program's own formats could not be read.
  virtual void PictureUnreadable() = 0;
  // The list's selected pictures are shown (a picture dragged from the list onto a window).
  virtual void ShowSelectedPictures() = 0;
  // The pointer moves over a picture: the list may take the focus.
  virtual void PointerOverPicture() = 0;
};

// A shortcut of the player's menu as its caption names it: a key alone ("Esc"), a function key
// ("2" for F2) or Ctrl with a key. The main window words it in the language in use.
struct TShortcutKey {
  enum Kind { Plain, FunctionKey, Ctrl };
  Kind kind = Plain;
  QString key;
};

class TPlayerHost {
 public:
  virtual ~TPlayerHost() = default;
  // The main window, whose font and screen the player takes.
  virtual QWidget* Window() const = 0;
  virtual TFrmPicChild* ActivePicture() const = 0;
  // The caption for key in the language in use, and a shortcut text in its key names.
  virtual QString Translate(const QString& key, const QString& builtIn) const = 0;
  virtual QString ShortcutText(const TShortcutKey& shortcut) const = 0;
  // The place of the shown picture in the list (" (3/10)").
  virtual QString PositionText() const = 0;
  // Window > Allow multiple: off while the player runs.
  virtual bool AllowMultiple() const = 0;
  virtual void SetAllowMultiple(bool on) = 0;
  // The background music: its file (the music label's caption), its loop option and player.
  virtual QString MusicFile() const = 0;
  virtual bool LoopMusic() const = 0;
  virtual TBackgroundMusic* Music() const = 0;
  // The run plays the slideshow appended to the program: the player's end ends the run, or
  // hands over to the editor.
  virtual bool PlayingAppended() const = 0;
  virtual void CloseWindow() = 0;
  virtual void SwitchToEditor() = 0;
  // The picture list: its length, its first selected row (-1: none), moving through it.
  virtual int PictureCount() const = 0;
  virtual int FirstSelected() const = 0;
  virtual void NextPicture() = 0;
  virtual void PreviousPicture() = 0;
  // A key for the list; false when the list has no use for it.
  virtual bool ListKey(int key, Qt::KeyboardModifiers shift) = 0;
  // Save as...: the main window's save dialog, the picture library and the worker threads.
  virtual QFileDialog* SaveDialog() const = 0;
  virtual QString ProgramFolder() const = 0;
  virtual QThreadPool& Pool() const = 0;
  // A message of a result (the save's): in front of the player, without stopping anything;
  // dismissed runs once the user has closed it.
  virtual void ReportMessage(const QString& text, std::function<void()> dismissed) = 0;
  virtual void Print() = 0;
};
