// The progress window: a small dialog with a message, the current step and an optional STOP
// button, shown (not modal) while a creator or the slideshow reader works. The main window's
// ShowProgress / StepProgress / HideProgress drive it (progress.cpp).
#pragma once

#include <QDialog>

class QFont;
class QLabel;
class QPushButton;
class TFrmLumivex;

class TFrmProgress : public QDialog {
 public:
  explicit TFrmProgress(TFrmLumivex* main);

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

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // The window has no close button; Esc does not close it either (the work it follows goes on).
  void reject() override;
  void changeEvent(QEvent* event) override;

 private:
  void FitToDesign(int designed_height);

  TFrmLumivex* main_;
  int designed_height_ = 76;
};
