// Picture windows: the child windows that show the list's pictures, the status bar that tells
// which picture is shown, and the main-window commands around them.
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

#include "slideshow/core/native_file_name.h"
#include "slideshow/core/slideshow_rows.h"
#include "slideshow/ui/browser/thumbnail_pass.h"
#include "slideshow/ui/viewing/frm_fullscreen.h"
#include "slideshow/ui/main_window/frm_info.h"
#include "slideshow/ui/main_window/frm_lumivex.h"
#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/viewing/player_rules.h"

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

QFont TakeMainFont(const QFont& own, const QFont& font) {
  if (own.family() == font.family() && own.pointSizeF() == font.pointSizeF() &&
      own.pixelSize() == font.pixelSize() && own.styleHint() == font.styleHint())
    return own;
  QFont taken = own;
  taken.setFamily(font.family());
  taken.setStyleHint(font.styleHint());
  if (font.pixelSize() > 0)
    taken.setPixelSize(font.pixelSize());
  else if (font.pointSizeF() > 0)
    taken.setPointSizeF(font.pointSizeF());
  return taken;
}

// ---- The picture window ----------------------------------------------------------------------

TFrmPicChild::TFrmPicChild(TFrmLumivex* main) : QMdiSubWindow(nullptr), main_(main) {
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

TFrmPicChild::~TFrmPicChild() { HandOverActive(); }

void TFrmPicChild::closeEvent(QCloseEvent* event) {
  QMdiSubWindow::closeEvent(event);
  // The window is freed later; from now on it is no longer the active one.
  if (event->isAccepted()) HandOverActive();
}

void TFrmPicChild::HandOverActive() {
  if (!main_ || main_->ActivePicture != this) return;
  // The last activated other picture window that is still open becomes the active one.
  main_->ActivePicture = nullptr;
  if (!main_->MdiArea) return;
  const auto windows = main_->MdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    auto* other = dynamic_cast<TFrmPicChild*>(*it);
    if (other && other != this && other->isVisible()) {
      main_->ActivePicture = other;
      break;
    }
  }
}

// The area a fitted picture may fill: the viewport without the scroll bars that only a picture
// larger than the window brings, so a fit is the same whether they show at the moment or not.
QSize TFrmPicChild::ClientSize() const { return Scroller->maximumViewportSize(); }

void TFrmPicChild::ApplyMainFont(const QFont& font) { setFont(TakeMainFont(this->font(), font)); }

void TFrmPicChild::FormPointerMove() {
  if (main_) main_->FocusFileList();
}

void TFrmPicChild::Activated() {
  if (!main_) return;
  main_->ActivePicture = this;
  main_->UpdateStatus(main_->ActivePicture);
}

void TFrmPicChild::showEvent(QShowEvent* event) {
  if (main_) ApplyMainFont(main_->font());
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
  if (!FromPictureList(event) || !main_) return;
  event->acceptProposedAction();
  main_->LisFilesDblClick();
}

bool TFrmPicChild::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Scroller->viewport() && event->type() == QEvent::MouseMove) FormPointerMove();
  return QMdiSubWindow::eventFilter(watched, event);
}

// ---- Main-window operations ------------------------------------------------------------------

namespace {

// Whether a path is a private copy taken out of the appended slideshow.
bool IsTakenOut(TFrmLumivex& main, const QString& path) {
  return main.PlayingAppended && path.startsWith(main.TakenOutFolder());
}

}  // namespace

TFrmPicChild* TFrmLumivex::CreatePictureWindow(const QString& path) {
  Q_UNUSED(path);
  auto* window = new TFrmPicChild(this);
  MdiArea->addSubWindow(window);
  window->showMaximized();
  ActivePicture = window;
  return window;
}

int TFrmLumivex::ShowPicture(const QString& path, TFrmPicChild* window) {
  if (window == nullptr || path.isEmpty() || !native_file_name::Stat(path).isFile) return 0;
  window->PictureFile = path;
  window->PictureName = QFileInfo(path).fileName();
  window->setWindowTitle(native_file_name::Displayed(window->PictureName));
  const QString ext = [&] {
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
  }();
  picture_loading::Request request;
  request.path = path;
  request.own_format = picture_loading::IsOwnFormat(ext);
  request.icon = ext == ".ico";
  request.exif_rotation = (ext == ".jpg" || ext == ".jpeg") && ChkEXIFRotation->isChecked();
  request.icon_background = IconBackground;
  request.library_folder = ProgramFolder;
  request.remove_after = IsTakenOut(*this, path);
  // Full pictures share the thumbnails' threads, ahead of the thumbnails waiting there.
  window->LoadPicture(request, ThumbPass ? ThumbPass->Pool() : *QThreadPool::globalInstance());
  UpdateStatus(window);
  return 1;
}

// The picture has arrived and is still the one wanted: the window shows it, fitted when larger
// than the window, and the player takes it when it shows this window.
void TFrmPicChild::PictureArrived(quint64 ticket, const picture_loading::Result& result) {
  arrived_ = std::max(arrived_, ticket);
  if (ticket != latest_->load() || !main_) return;
  for (const QString& message : result.messages) main_->ReportMessage(message);
  if (result.own_format_failed) {
    main_->ReportMessage("Could not open '" + PictureFile + "'");
    main_->PnlFile->setText("No file loaded.");
    main_->RestorePictureMask();
    return;
  }
  ImgMain->SetAutoSize();
  if (!result.image.isNull()) ImgMain->SetPicture(result.image);
  const QSize client = ClientSize();
  const QSize own = ImgMain->Picture().size();
  if (client.width() < own.width() || client.height() < own.height()) {
    TFrmPicChild* active = main_->ActivePicture;
    main_->ActivePicture = this;
    main_->MenNoZoomClick();
    main_->ActivePicture = active;
  }
  main_->UpdateStatus(this);
  if (FrmFullscreen && FrmFullscreen->isVisible() && main_->ActivePicture == this) {
    FrmFullscreen->ShowCurrentPicture();
    FrmFullscreen->FitImageToScreen();
  }
}

void TFrmPicChild::LoadPicture(const picture_loading::Request& request, QThreadPool& pool) {
  const quint64 ticket = ++*latest_;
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
            qApp, [self, ticket, result] { if (self) self->PictureArrived(ticket, result); },
            Qt::QueuedConnection);
      },
      1);
}

void TFrmLumivex::LisFilesDblClick() {
  for (int i = 0; i < LisFiles->count(); ++i) {
    QListWidgetItem* item = LisFiles->item(i);
    if (!item->isSelected()) continue;
    QString path = ListSubItem(item, colPath);
    if (FrmFullscreen) {
      FrmFullscreen->WindowColor = ItemBackColor(item);
      FrmFullscreen->SetDisplayTime(ItemDisplayTime(item));
    }
    CurrentIndex = i;
    QString taken_out;
    if (path.isEmpty() && PlayingAppended) {
      taken_out = TakeOutShowPicture(item, i);
      path = taken_out;
    }
    if (OpdFile) OpdFile->selectFile(path);
    TFrmPicChild* window = (MenAllowMultiple->isChecked() || ActivePicture == nullptr)
                               ? CreatePictureWindow(path)
                               : ActivePicture;
    if (ShowPicture(path, window) == 1) {
      // The private copy has a name of its own; the picture keeps the one stored in the show.
      // The copy goes as soon as it has been read.
      if (!taken_out.isEmpty()) {
        window->PictureName = item->text();
        window->setWindowTitle(window->PictureName);
      }
    } else if (!taken_out.isEmpty()) {
      QFile::remove(taken_out);
    }
  }
}

void TFrmLumivex::UpdateStatus(TFrmPicChild* window) {
  if (window == nullptr) window = ActivePicture;
  if (window == nullptr) return;
  PnlFile->setText(window->PictureFile);
  LblOf->setText(" (" + QString::number(CurrentIndex + 1) + "/" +
                 QString::number(LisFiles->count()) + ")");
  LblOf->adjustSize();
  FormResize();
}

void TFrmLumivex::MenNoZoomClick() {
  TFrmPicChild* window = ActivePicture;
  if (window == nullptr) return;
  TPictureImage* image = window->ImgMain;
  const QSize own = image->Picture().size();
  if (own.width() <= 0 || own.height() <= 0) return;
  if (!image->AutoSize()) {
    image->SetAutoSize();
    return;
  }
  const QSize client = window->ClientSize();
  const player_rules::Size size =
      player_rules::fit_to_window(own.width(), own.height(), client.width(), client.height());
  image->StretchTo(size.width, size.height);
}

void TFrmLumivex::FocusFileList() {
  if (FocusListOnPointer && !LisFiles->hasFocus()) LisFiles->setFocus();
}

void TFrmLumivex::MenCloseClick() { close(); }

void TFrmLumivex::MenInfoClick() {
  if (FrmInfo) FrmInfo->exec();
}

void TFrmLumivex::FormResize() {
  if (!LblOf || !PnlFile) return;
  LblOf->move(PnlFile->width() - ScaleByDpi(30) - LblOf->width(), LblOf->y());
}
