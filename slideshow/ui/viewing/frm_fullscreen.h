// The full-screen player: the current picture alone on a borderless full-screen window of one
// colour, moved through the picture list by a timer, the keys, the wheel and the mouse buttons.
// It never loads pictures itself: it moves the list's selection, lets the picture windows show
// the item, and copies the active picture window's picture.
#pragma once

#include <QDialog>
#include <QImage>
#include <QSet>
#include <QString>
#include <cstdint>

#include "slideshow/ui/viewing/player_save.h"
#include "slideshow/ui/viewing/viewing_host.h"

class QAction;
class QLabel;
class QMenu;
class QScreen;
class QTimer;

// How a show plays: the main window's slideshow options, or an appended show's settings.
struct TPlayerOptions {
  // A right click opens the player's menu.
  bool PopupEnabled = true;
  // The show moves on by its timer; off, the user moves it (the player's Slideshow item switches
  // it during a show, and the next show of the run starts so).
  bool PlayAutomatically = true;
  // After the last picture the show starts again instead of ending.
  bool LoopShow = false;
  bool HidePointer = false;
  // The menu item that hands the program over to the editor.
  bool ProductItem = false;
};

class TFrmFullscreen : public QDialog {
 public:
  // owner: the main window; hosts: what the player reads and moves in it.
  TFrmFullscreen(QWidget* owner, const TPlayerHosts& hosts);
  ~TFrmFullscreen() override;

  QLabel* ImgMain = nullptr;
  QMenu* PopMain = nullptr;
  QAction* MenFileName = nullptr;
  QAction* MenSlideshow = nullptr;
  QAction* MenNext = nullptr;
  QAction* MenLast = nullptr;
  QAction* MenSaveAs = nullptr;
  QAction* MenPrint = nullptr;
  QAction* MenTavrolin = nullptr;
  QAction* MenClose = nullptr;
  QAction* ActSlideshow = nullptr;
  QAction* ActNext = nullptr;
  QAction* ActLast = nullptr;
  QAction* ActSave = nullptr;
  QAction* ActPrint = nullptr;
  QAction* ActClose = nullptr;

  bool SavedAllowMultiple = false;
  bool PopupShown = false;
  bool OpenEditorOnClose = false;
  // The picture shown, a copy of the active picture window's.
  QImage Picture;

  // The options the next show plays with (and a running one from its next step).
  const TPlayerOptions& Options() const { return options_; }
  void SetOptions(const TPlayerOptions& options);
  // The window's colour (the background around the picture) as a colour value 0x00BBGGRR: the
  // shown picture's, or the one given to every picture.
  uint32_t WindowColor() const { return window_color_; }
  void SetWindowColor(uint32_t color) { window_color_ = color; }

  // Shows the player modally; returns when it closes.
  void Run();
  // Starts the show's timer; a display time of 0 or less starts none (it would fire at once,
  // again and again).
  void StartTimer();
  // The display time of the picture now shown: a running timer takes it, and stops for 0 or less.
  void SetDisplayTime(int milliseconds);
  int DisplayTime() const;
  // The show stays on its picture until the user moves it (the timer is off).
  void StopTimer();
  // Whether the show moves on by its timer.
  bool TimerRunning() const;
  // Closes the player (runs FormClose once).
  void Close();

  void FormShow();
  void FormClose();
  void TimNextTimer();
  void FormButtonDown(Qt::MouseButton button);
  void FormWheel(int delta);
  void FormKeyDown(int key, Qt::KeyboardModifiers shift);
  void MenSlideshowClick();
  void MenNextClick();
  void MenLastClick();
  void MenCloseClick();
  void MenSaveAsClick();
  void MenPrintClick();
  void MenTavrolinClick();
  void PopMainPopup();
  void ShowCurrentPicture();
  void FitImageToScreen();
  void SwitchToEditor();

  // The screen size the picture is fitted to.
  QSize ScreenSize() const;
  // The screen a show is played on (the main window's), known before the player is shown: the
  // show's pictures are read for its size.
  QScreen* ShowScreen() const;
  // Whether a picture chosen in Save as... is still being written.
  bool Saving() const { return saving_; }
  // Whether text is told for the first time since the player opened: a show tells of each
  // picture it cannot show once, however often it passes it.
  bool FirstReportOfShow(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ApplyPointer(bool hidden);
  // The save's result, on the user-interface thread: its messages shown, the show resumed.
  void SaveEnded(const player_save::Result& result, bool resume);
  const TPlayerHosts hosts_;
  // Moves the show to the next picture every display time while it plays by itself.
  QTimer* TimNext = nullptr;
  TPlayerOptions options_;
  uint32_t window_color_ = 0;
  bool open_ = false;
  bool in_show_ = false;
  bool saving_ = false;
  QSet<QString> reported_;
};
