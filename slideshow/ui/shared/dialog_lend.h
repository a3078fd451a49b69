// A dialog of one window opened from another that covers the screen (the full-screen player):
// a window manager keeps a dialog in front of the window it belongs to only, so while it is open
// the dialog belongs to the window it was opened from, and goes back afterwards.
#pragma once

#include <QPointer>
#include <QWidget>

class TDialogLend {
 public:
  TDialogLend(QWidget* dialog, QWidget* owner) : dialog_(dialog), former_(dialog ? dialog->parentWidget() : nullptr) {
    if (!dialog_ || !owner || owner == former_ || owner == dialog_) return;
    dialog_->setParent(owner, dialog_->windowFlags());
    lent_ = true;
  }
  ~TDialogLend() {
    if (lent_ && dialog_) dialog_->setParent(former_, dialog_->windowFlags());
  }
  TDialogLend(const TDialogLend&) = delete;
  TDialogLend& operator=(const TDialogLend&) = delete;

 private:
  QPointer<QWidget> dialog_;
  QPointer<QWidget> former_;
  bool lent_ = false;
};
