// The progress window and the three operations that drive it.
#include <QFont>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "slideshow/ui/creators/frm_progress.h"
#include "slideshow/ui/shared/main_font.h"

namespace {

// The designed client size before DPI scaling; the window grows past it only where its texts need
// more room.
constexpr int kClientWidth = 302;
constexpr int kHeightWithStop = 112;
constexpr int kHeightWithoutStop = 76;

}  // namespace

// CustomizeWindowHint with WindowTitleHint alone gives a title bar without close buttons.
TFrmProgress::TFrmProgress(QWidget* owner, std::function<int(int)> scaleByDpi)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), scale_(std::move(scaleByDpi)) {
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
  // Sizes the window for showing without the button.
  HideStopButton();
}

void TFrmProgress::ShowStopButton() {
  BtnStop->show();
  FitToDesign(kHeightWithStop);
  // Changing the button clears a pending STOP, so it cannot carry over to the next run.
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
  const int width = scale_ ? scale_(kClientWidth) : kClientWidth;
  const int height = scale_ ? scale_(designed_height) : designed_height;
  BtnStop->setMinimumWidth(width / 3);
  // Activated first so that totalMinimumSize reflects the current texts and font.
  layout()->activate();
  // Each dimension takes the larger value: a scaled width of 302 holds unless the texts need more.
  setFixedSize(layout()->totalMinimumSize().expandedTo(QSize(width, height)));
}

void TFrmProgress::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitToContents();
}

void TFrmProgress::ApplyMainFont(const QFont& font) { setFont(TakeMainFont(this->font(), font)); }

void TFrmProgress::BtnStopClick() { StopPressed = true; }

void TFrmProgress::showEvent(QShowEvent* event) {
  // A STOP pressed before the window was shown again is forgotten.
  StopPressed = false;
  if (QWidget* main = parentWidget()) {
    ApplyMainFont(main->font());
    const QRect frame = main->frameGeometry();
    // Centred on the main window's frame.
    move(frame.center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(event);
}

void TFrmProgress::hideEvent(QHideEvent* event) {
  StopPressed = false;
  QDialog::hideEvent(event);
}

// Left empty so that Escape does not close the window while the work runs.
void TFrmProgress::reject() {}

// ---- The progress operations -----------------------------------------------------------------

void TFrmProgress::ShowProgress(const QString& message, uint8_t stoppable) {
  setWindowTitle("Tavrolin");
  LblMessage->setText(message);
  LblState->clear();
  // Only 1 shows STOP; any other value hides it.
  if (stoppable == 1)
    ShowStopButton();
  else
    HideStopButton();
  show();
}

// The long work runs elsewhere (creation_runner).
bool TFrmProgress::StepProgress(const QString& text) {
  LblState->setText(text);
  FitToContents();
  show();
  raise();
  // False once STOP was pressed, which tells the caller's loop to stop.
  return !StopPressed;
}

void TFrmProgress::HideProgress() {
  LblState->clear();
  hide();
  // Hiding the button also clears StopPressed for the next run.
  HideStopButton();
}
