// The progress window and the main window's three operations that drive it.
#include <QFont>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "slideshow/ui/main_window/frm_lumivex.h"
#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/creators/frm_progress.h"

namespace {

constexpr int kClientWidth = 302;
constexpr int kHeightWithStop = 112;
constexpr int kHeightWithoutStop = 76;

}  // namespace

TFrmProgress* NewFrmProgress(TFrmLumivex* main) { return new TFrmProgress(main); }

TFrmProgress::TFrmProgress(TFrmLumivex* main)
    : QDialog(main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main_(main) {
  setObjectName("FrmProgress");
  setWindowTitle("FrmProgress");
  setModal(false);
  LblMessage = new QLabel(this);
  LblMessage->setObjectName("LblMessage");
  LblState = new QLabel(this);
  LblState->setObjectName("LblState");
  BtnStop = new QPushButton("STOP", this);
  BtnStop->setObjectName("BtnStop");
  BtnStop->hide();
  connect(BtnStop, &QPushButton::clicked, this, [this] { BtnStopClick(); });
  HideStopButton();
}

void TFrmProgress::ShowStopButton() {
  const int width = main_ ? main_->ScaleByDpi(kClientWidth) : kClientWidth;
  const int height = main_ ? main_->ScaleByDpi(kHeightWithStop) : kHeightWithStop;
  setFixedSize(width, height);
  const int margin = height / 10;
  const int line = (height - 4 * margin) / 4;
  LblMessage->setGeometry(margin, margin, width - 2 * margin, line);
  LblState->setGeometry(margin, 2 * margin + line, width - 2 * margin, line);
  const int button_width = width / 3;
  BtnStop->setGeometry((width - button_width) / 2, height - margin - 3 * line / 2, button_width,
                       3 * line / 2);
  BtnStop->show();
  StopPressed = false;
}

void TFrmProgress::HideStopButton() {
  const int width = main_ ? main_->ScaleByDpi(kClientWidth) : kClientWidth;
  const int height = main_ ? main_->ScaleByDpi(kHeightWithoutStop) : kHeightWithoutStop;
  setFixedSize(width, height);
  const int margin = height / 8;
  const int line = (height - 3 * margin) / 2;
  LblMessage->setGeometry(margin, margin, width - 2 * margin, line);
  LblState->setGeometry(margin, 2 * margin + line, width - 2 * margin, line);
  BtnStop->hide();
  StopPressed = false;
}

void TFrmProgress::ApplyMainFont(const QFont& font) { setFont(TakeMainFont(this->font(), font)); }

void TFrmProgress::BtnStopClick() { StopPressed = true; }

void TFrmProgress::showEvent(QShowEvent* event) {
  StopPressed = false;
  if (main_) {
    ApplyMainFont(main_->font());
    const QRect frame = main_->frameGeometry();
    move(frame.center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(event);
}

void TFrmProgress::hideEvent(QHideEvent* event) {
  StopPressed = false;
  QDialog::hideEvent(event);
}

void TFrmProgress::reject() {}

// ---- The main window's progress operations --------------------------------------------------

void TFrmLumivex::ShowProgress(const QString& message, uint8_t stoppable) {
  if (!FrmProgress) return;
  FrmProgress->setWindowTitle("Tavrolin");
  FrmProgress->LblMessage->setText(message);
  FrmProgress->LblState->clear();
  if (stoppable == 1)
    FrmProgress->ShowStopButton();
  else
    FrmProgress->HideStopButton();
  FrmProgress->show();
}

// Shows the step; the long work runs elsewhere (creation_runner), so nothing here waits or
// handles events: STOP is taken by the event loop itself.
bool TFrmLumivex::StepProgress(const QString& text) {
  if (!FrmProgress) return true;
  FrmProgress->LblState->setText(text);
  FrmProgress->show();
  FrmProgress->raise();
  return !FrmProgress->StopPressed;
}

void TFrmLumivex::HideProgress() {
  if (!FrmProgress) return;
  FrmProgress->LblState->clear();
  FrmProgress->hide();
  FrmProgress->HideStopButton();
}
