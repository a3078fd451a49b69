// The progress window: a small dialog with a message, the current step and an optional STOP
// button, shown (not modal) while a creation works; the creation runner drives it.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QFont;
class QLabel;
class QPushButton;

class TFrmProgress : public QDialog {
 public:
  // owner: the main window, whose font the window takes and on which it is centred;
  // scaleByDpi: the owner's scaling of designed sizes to the screen.
  TFrmProgress(QWidget* owner, std::function<int(int)> scaleByDpi);

  QLabel* LblMessage = nullptr;
  QLabel* LblState = nullptr;
  QPushButton* BtnStop = nullptr;
  // Set by STOP; cleared when the window is shown, set up or closed.
  bool StopPressed = false;

  // The two set-ups: with STOP (taller) and without.
  void ShowStopButton();
  void HideStopButton();
  // Sizes the window to its designed size for the current set-up, or larger where its texts in
  // its font need more room (a large applied font, a long step text).
  void FitToContents() { FitToDesign(designed_height_); }
  // Takes the font's family, pitch and size when they differ from the window's (colour and
  // style stay).
  void ApplyMainFont(const QFont& font);
  void BtnStopClick();

  // A new piece of work: its message, an empty step and STOP when stoppable is 1.
  void ShowProgress(const QString& message, uint8_t stoppable);
  // Shows the step; false when STOP has been pressed. Nothing here waits or handles events:
  // STOP is taken by the event loop itself.
  bool StepProgress(const QString& text);
  void HideProgress();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // The window has no close button; Esc does not close it either (the work it follows goes on).
  void reject() override;
  void changeEvent(QEvent* event) override;

 private:
  void FitToDesign(int designed_height);

  std::function<int(int)> scale_;
  int designed_height_ = 76;
};
