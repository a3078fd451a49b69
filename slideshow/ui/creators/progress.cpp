// The progress window and the main window's three operations that drive it.
#include <QFont>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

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
  // Laid out, not placed: the lines and the button take the room their font needs.
  auto* column = new QVBoxLayout(this);
  column->addWidget(LblMessage);
  column->addWidget(LblState);
  column->addStretch(1);
  column->addWidget(BtnStop, 0, Qt::AlignHCenter);
  connect(BtnStop, &QPushButton::clicked, this, [this] { BtnStopClick(); });
  HideStopButton();
}

void TFrmProgress::ShowStopButton() {
  BtnStop->show();
  FitToDesign(kHeightWithStop);
  StopPressed = false;
}

void TFrmProgress::HideStopButton() {
  BtnStop->hide();
  FitToDesign(kHeightWithoutStop);
  StopPressed = false;
}

// The designed size, or more where the texts in the window's font need more.
void TFrmProgress::FitToDesign(int designed_height) {
  designed_height_ = designed_height;
  const int width = main_ ? main_->ScaleByDpi(kClientWidth) : kClientWidth;
  const int height = main_ ? main_->ScaleByDpi(designed_height) : designed_height;
  BtnStop->setMinimumWidth(width / 3);
  layout()->activate();
  setFixedSize(layout()->totalMinimumSize().expandedTo(QSize(width, height)));
}

void TFrmProgress::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitToContents();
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
  FrmProgress->FitToContents();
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
