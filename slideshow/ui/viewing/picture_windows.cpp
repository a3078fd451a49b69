// Picture windows: the child windows that show the list's pictures, the status bar that tells
// which picture is shown, and the main-window commands around them.
#include <QCheckBox>
#include <QDir>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>

#include "slideshow/core/picture.h"
#include "slideshow/core/slideshow_rows.h"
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

// A TColor value (0x00BBGGRR) as a colour.
QColor ColourOf(uint32_t value) {
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Reads a picture of the formats the program shows itself: bitmaps, GIF, icons and JPEG.
// Icons are drawn on the icon background, so their transparent parts show in it.
QImage ReadOwnFormat(const QString& path, const QString& ext, uint32_t icon_background) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  QImage image = reader.read();
  if (image.isNull() || ext != ".ico") return image;
  QImage drawn(image.size(), QImage::Format_RGB32);
  drawn.fill(ColourOf(icon_background));
  QPainter painter(&drawn);
  painter.drawImage(0, 0, image);
  painter.end();
  return drawn;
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
  if (window == nullptr || path.isEmpty() || !QFileInfo(path).isFile()) return 0;
  window->PictureFile = path;
  window->PictureName = QFileInfo(path).fileName();
  window->ImgMain->SetAutoSize();
  window->setWindowTitle(window->PictureName);
  const QString ext = [&] {
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
  }();
  static const QStringList own_formats = {".bmp", ".wmf", ".gif", ".ico", ".jpg", ".jpeg"};
  if (own_formats.contains(ext)) {
    QImage image = ReadOwnFormat(path, ext, IconBackground);
    if (!image.isNull() && (ext == ".jpg" || ext == ".jpeg") && ChkEXIFRotation->isChecked()) {
      class_picture holder(ProgramFolder);
      holder.take_graphic(image);
      holder.apply_exif_rotation(path);
      image = holder.image;
    }
    if (image.isNull()) {
      ReportMessage("Could not open '" + path + "'");
      PnlFile->setText("No file loaded.");
      RestorePictureMask();
      return 1;
    }
    window->ImgMain->SetPicture(image);
  } else {
    class_picture holder(ProgramFolder);
    if (holder.load(path) == 1) window->ImgMain->SetPicture(holder.image);
  }
  const QSize client = window->ClientSize();
  const QSize own = window->ImgMain->Picture().size();
  if (client.width() < own.width() || client.height() < own.height()) {
    TFrmPicChild* active = ActivePicture;
    ActivePicture = window;
    MenNoZoomClick();
    ActivePicture = active;
  }
  UpdateStatus(window);
  return 1;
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
    if (ShowPicture(path, window) == 1 && !taken_out.isEmpty()) {
      // The private copy has a name of its own; the picture keeps the one stored in the show.
      window->PictureName = item->text();
      window->setWindowTitle(window->PictureName);
    }
    if (!taken_out.isEmpty()) QFile::remove(taken_out);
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
