// Picture windows: the child windows of the main window's client area that show the list's
// pictures, read off the user-interface thread.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

#include "slideshow/ui/viewing/frm_fullscreen.h"
#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/viewing/player_rules.h"
#include "slideshow/ui/viewing/viewing_host.h"

// ---- The image control -----------------------------------------------------------------------

TPictureImage::TPictureImage(QWidget* parent) : QLabel(parent) {
  setObjectName("ImgMain");
  setScaledContents(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TPictureImage::SetPicture(const QImage& picture) {
  picture_ = picture;
  setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
  if (auto_size_) SetAutoSize();
}

void TPictureImage::SetAutoSize() {
  auto_size_ = true;
  resize(picture_.size());
}

void TPictureImage::StretchTo(int width, int height) {
  auto_size_ = false;
  resize(width, height);
}

// ---- The picture window ----------------------------------------------------------------------

TFrmPicChild::TFrmPicChild(TPictureWindowHost* host) : QMdiSubWindow(nullptr), host_(host) {
  setObjectName("FrmPicChild");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Unnamed");
  setAcceptDrops(true);
  Scroller = new QScrollArea(this);
  Scroller->setWidgetResizable(false);
  Scroller->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Scroller->setFrameShape(QFrame::NoFrame);
  ImgMain = new TPictureImage(Scroller);
  ImgMain->resize(0, 0);
  Scroller->setWidget(ImgMain);
  Scroller->viewport()->setMouseTracking(true);
  Scroller->viewport()->installEventFilter(this);
  Scroller->viewport()->setAcceptDrops(true);
  ImgMain->setAcceptDrops(true);
  setWidget(Scroller);
  connect(this, &QMdiSubWindow::windowStateChanged, this,
          [this](Qt::WindowStates before, Qt::WindowStates now) {
            if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive)) Activated();
          });
}

TFrmPicChild::~TFrmPicChild() {
  HandOverActive();
  DropKeptCopy();
}

void TFrmPicChild::DropKeptCopy(const QString& unless) {
  if (!kept_copy_.isEmpty() && kept_copy_ != unless) QFile::remove(kept_copy_);
  if (kept_copy_ != unless) kept_copy_.clear();
}

picture_loading::Request TFrmPicChild::WholePictureRequest() const {
  picture_loading::Request whole = picture_loading::WholePicture(request_);
  // The window keeps its copy; it goes when the picture is no longer shown.
  if (!kept_copy_.isEmpty()) whole.remove_after = false;
  return whole;
}

void TFrmPicChild::closeEvent(QCloseEvent* event) {
  QMdiSubWindow::closeEvent(event);
  // The window is freed later; from now on it is no longer the active one.
  if (event->isAccepted()) HandOverActive();
}

void TFrmPicChild::HandOverActive() {
  if (!host_ || host_->ActivePicture() != this) return;
  // The last activated other picture window that is still open becomes the active one.
  host_->SetActivePicture(nullptr);
  QMdiArea* area = host_->PictureArea();
  if (!area) return;
  const auto windows = area->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    auto* other = dynamic_cast<TFrmPicChild*>(*it);
    if (other && other != this && other->isVisible()) {
      host_->SetActivePicture(other);
      break;
    }
  }
}

// The area a fitted picture may fill: the viewport without the scroll bars that only a picture
// larger than the window brings, so a fit is the same whether they show at the moment or not.
QSize TFrmPicChild::ClientSize() const { return Scroller->maximumViewportSize(); }

void TFrmPicChild::ApplyMainFont(const QFont& font) { setFont(TakeMainFont(this->font(), font)); }

void TFrmPicChild::FormPointerMove() {
  if (host_) host_->PointerOverPicture();
}

void TFrmPicChild::Activated() {
  if (!host_) return;
  host_->SetActivePicture(this);
  host_->UpdateStatus(this);
}

void TFrmPicChild::showEvent(QShowEvent* event) {
  if (host_) ApplyMainFont(host_->Window()->font());
  QMdiSubWindow::showEvent(event);
}

namespace {

bool FromPictureList(QDropEvent* event) {
  return qobject_cast<QAbstractItemView*>(event->source()) != nullptr;
}

}  // namespace

void TFrmPicChild::dragEnterEvent(QDragEnterEvent* event) {
  if (FromPictureList(event)) event->acceptProposedAction();
}

void TFrmPicChild::dragMoveEvent(QDragMoveEvent* event) {
  if (FromPictureList(event)) event->acceptProposedAction();
}

void TFrmPicChild::dropEvent(QDropEvent* event) {
  if (!FromPictureList(event) || !host_) return;
  event->acceptProposedAction();
  host_->ShowSelectedPictures();
}

bool TFrmPicChild::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Scroller->viewport() && event->type() == QEvent::MouseMove) FormPointerMove();
  return QMdiSubWindow::eventFilter(watched, event);
}

// The picture has arrived and is still the one wanted: the window shows it, fitted when larger
// than the window, and the player takes it when it shows this window.
void TFrmPicChild::PictureArrived(quint64 ticket, const picture_loading::Result& result) {
  arrived_ = std::max(arrived_, ticket);
  if (ticket != latest_->load() || !host_) {
    // A copy kept for a picture that is no longer wanted goes now.
    if (!result.kept_copy.isEmpty() && result.kept_copy != kept_copy_) QFile::remove(result.kept_copy);
    return;
  }
  // The messages come last: during a show they take the status bar's place (and open no box).
  const auto report = [this, &result] {
    for (const QString& message : result.messages) host_->ReportMessage(message);
    // A damaged picture that was shown all the same: a show tells of it once (as of a picture it
    // cannot show), a window only on standard error, as the decoder did.
    TFrmFullscreen* player = host_->Player();
    const bool in_show = player && player->isVisible();
    for (const QString& warning : result.warnings) {
      if (in_show) {
        host_->ReportMessage(warning);
      } else {
        std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
        std::fflush(stderr);
      }
    }
  };
  if (result.own_format_failed) {
    host_->PictureUnreadable();
    report();
    return;
  }
  ImgMain->SetAutoSize();
  if (!result.image.isNull()) {
    ImgMain->SetPicture(result.image);
    reduced_ = result.reduced;
    whole_size_ = result.full_size;
  }
  // The copy of the picture shown stays, an earlier one goes.
  DropKeptCopy(request_.path);
  if (!result.kept_copy.isEmpty()) kept_copy_ = result.kept_copy;
  const QSize client = ClientSize();
  const QSize own = ImgMain->Picture().size();
  if (client.width() < own.width() || client.height() < own.height()) ToggleFit();
  host_->UpdateStatus(this);
  TFrmFullscreen* player = host_->Player();
  if (player && player->isVisible() && host_->ActivePicture() == this) {
    player->ShowCurrentPicture();
    player->FitImageToScreen();
  }
  report();
}

void TFrmPicChild::LoadPicture(const picture_loading::Request& request, QThreadPool& pool) {
  const quint64 ticket = ++*latest_;
  request_ = request;
  std::shared_ptr<std::atomic<quint64>> latest = latest_;
  QPointer<TFrmPicChild> self(this);
  pool.start(
      [request, ticket, latest, self] {
        picture_loading::Result result;
        if (latest->load() == ticket)
          result = picture_loading::Load(request);
        else if (request.remove_after)
          QFile::remove(request.path);  // overtaken before its turn: never read
        // Applied on the user-interface thread; a window closed meanwhile takes nothing.
        QMetaObject::invokeMethod(
            qApp,
            [self, ticket, result] {
              if (self)
                self->PictureArrived(ticket, result);
              else if (!result.kept_copy.isEmpty())
                QFile::remove(result.kept_copy);  // the window closed meanwhile
            },
            Qt::QueuedConnection);
      },
      1);
}

void TFrmPicChild::ToggleFit() {
  TPictureImage* image = ImgMain;
  const QSize own = image->Picture().size();
  if (own.width() <= 0 || own.height() <= 0) return;
  if (!image->AutoSize()) {
    image->SetAutoSize();
    return;
  }
  const QSize client = ClientSize();
  const player_rules::Size size =
      player_rules::fit_to_window(own.width(), own.height(), client.width(), client.height());
  image->StretchTo(size.width, size.height);
}
