// What the viewing windows need of the main window that shows them: the picture windows (child
// windows of its client area) and the full-screen player. The main window answers them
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
class TFrmFullscreen;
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
  // The full-screen player, which shows the active window's picture while it is open; null when
  // there is none.
  virtual TFrmFullscreen* Player() const = 0;
};

// A shortcut of the player's menu as its caption names it: a key alone ("Esc"), a function key
// ("2" for F2) or Ctrl with a key. The main window words it in the language in use.
struct TShortcutKey {
  enum Kind { Plain, FunctionKey, Ctrl };
  Kind kind = Plain;
  QString key;
};

// What the player needs of the main window, one interface per job, each handed to it on its own
// (TPlayerHosts); the main window answers all of them.

// The run the player belongs to: the window it covers, the Allow multiple option it holds off
// while it is open, printing, and the end of a played appended slideshow.
class TPlayerRun {
 public:
  virtual ~TPlayerRun() = default;
  // The main window, whose font and screen the player takes.
  virtual QWidget* Window() const = 0;
  // Window > Allow multiple: off while the player runs.
  virtual bool AllowMultiple() const = 0;
  virtual void SetAllowMultiple(bool on) = 0;
  // The run plays the slideshow appended to the program: the player's end ends the run, or
  // hands over to the editor.
  virtual bool PlayingAppended() const = 0;
  virtual void CloseWindow() = 0;
  virtual void SwitchToEditor() = 0;
  // The print preview of the shown picture.
  virtual void Print() = 0;
};

// The words of the player's menu in the language in use.
class TPlayerTexts {
 public:
  virtual ~TPlayerTexts() = default;
  // The caption for key in the language in use, and a shortcut text in its key names.
  virtual QString Translate(const QString& key, const QString& builtIn) const = 0;
  virtual QString ShortcutText(const TShortcutKey& shortcut) const = 0;
  // The place of the shown picture in the list (" (3/10)").
  virtual QString PositionText() const = 0;
};

// The picture list the show moves through, and the picture window that shows its item.
class TPlayerList {
 public:
  virtual ~TPlayerList() = default;
  // The picture window whose picture the player shows; none ends the show.
  virtual TFrmPicChild* ActivePicture() const = 0;
  // The list's length, its first selected row (-1: none), moving through it.
  virtual int PictureCount() const = 0;
  virtual int FirstSelected() const = 0;
  virtual void NextPicture() = 0;
  virtual void PreviousPicture() = 0;
  // A key for the list; false when the list has no use for it.
  virtual bool ListKey(int key, Qt::KeyboardModifiers shift) = 0;
};

// The background music: its file (the music label's caption), its loop option and player.
class TPlayerMusic {
 public:
  virtual ~TPlayerMusic() = default;
  virtual QString MusicFile() const = 0;
  virtual bool LoopMusic() const = 0;
  virtual TBackgroundMusic* Music() const = 0;
};

// Save as... and the pictures' reading: the main window's save dialog, the picture library, the
// worker threads and the messages of a result.
class TPlayerSaving {
 public:
  virtual ~TPlayerSaving() = default;
  virtual QFileDialog* SaveDialog() const = 0;
  virtual QString ProgramFolder() const = 0;
  virtual QThreadPool& Pool() const = 0;
  // A message of a result (the save's): in front of the player, without stopping anything;
  // dismissed runs once the user has closed it.
  virtual void ReportMessage(const QString& text, std::function<void()> dismissed) = 0;
};

// The player's hosts, none of them null; whoever makes the player keeps them alive as long as it.
struct TPlayerHosts {
  TPlayerRun* run = nullptr;
  TPlayerTexts* texts = nullptr;
  TPlayerList* list = nullptr;
  TPlayerMusic* music = nullptr;
  TPlayerSaving* saving = nullptr;
};
