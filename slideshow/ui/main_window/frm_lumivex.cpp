// The main window: its construction (its controls are built in window_widgets.cpp), start-up
// (the command line is run by command_line_run.cpp), close, drops, scaling to the screen's
// resolution, Refresh and Allow multiple.
#include "slideshow/ui/main_window/frm_lumivex.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/ui/shared/message_boxes.h"
#include "slideshow/ui/main_window/command_line.h"
#include "slideshow/ui/settings/languages.h"
#include "slideshow/ui/settings/settings_files.h"
#include "slideshow/ui/browser/file_list_format.h"
#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/main_window/menu_keys.h"
#include "slideshow/ui/main_window/termination_signal.h"
#include "slideshow/ui/main_window/window_minimum.h"
#include "slideshow/ui/shared/after_first_paint.h"
#include "slideshow/ui/shared/folder_path.h"
#include "slideshow/ui/viewing/frm_fullscreen.h"
#include "slideshow/ui/viewing/viewing_host.h"

namespace {

// The file a dropped address names. Its path is the name's bytes, percent-encoded: decoded as
// UTF-8 text (toLocalFile) a name in an 8-bit code page ("caf%E9") no longer names its file.
QString DroppedFileName(const QUrl& url) {
  if (!url.host().isEmpty() && url.host() != "localhost") return url.toLocalFile();  // //host/...
  return native_file_name::Decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

// Files dragged in from a file manager are only named in the list: the drop is taken as a copy
// (or a link when the source offers no copy), never as a move, after which the source would
// delete the user's pictures. False when the source offers neither.
bool TakeAsCopy(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return false;
  const Qt::DropActions offered = event->possibleActions();
  if (offered & Qt::CopyAction)
    event->setDropAction(Qt::CopyAction);
  else if (offered & Qt::LinkAction)
    event->setDropAction(Qt::LinkAction);
  else
    return false;
  event->accept();
  return true;
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------

TFrmLumivex::TFrmLumivex(const TStartInfo& start, QWidget* owner) : QMainWindow(owner) {
  arguments_ = start.Arguments;
  setObjectName("FrmMain");
  setWindowTitle("Tavrolin");
  window_minimum::Follow(this, QSize(770, 460));
  setAcceptDrops(true);

  // Numbers written or read as text always use "." whatever the regional settings.
  QLocale::setDefault(QLocale::c());
  std::setlocale(LC_NUMERIC, "C");

  if (QScreen* screen = QGuiApplication::primaryScreen()) PixelsPerInch = screen->logicalDotsPerInch();
  // The font height the font settings fall back on: the window's own, as a negative pixel height.
  DefaultFontHeight = font().pixelSize() > 0 ? -font().pixelSize() : -12;
  // The start font is set before the controls are made, so they are made in it; set on the
  // finished window it would be handed down to every control, each laid out once more. The
  // start applies it again (then it changes nothing but the option pages' fit).
  ApplyFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));

  // The controls and the areas; the slideshow table starts empty.
  BuildHiddenParts();
  Creators = NewCreators(this);
  // A box belongs to the window in front when it comes up: a dialog, the full-screen player, or
  // this window.
  Messages = new TMessageBoxes(this, [this]() -> QWidget* {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : this;
  });
  PictureHost = NewPictureWindowHost(this);
  BuildMenus();
  BuildToolbar();
  auto* central = new QWidget(this);
  central->setObjectName("PnlClient");
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  PnlSpace = new QWidget(central);
  PnlSpace->setObjectName("PnlSpace");
  PnlSpace->setFixedHeight(3);
  column->addWidget(PnlSpace);
  SptMain = new QSplitter(Qt::Horizontal, central);
  SptMain->setObjectName("SptMain");
  column->addWidget(SptMain, 1);
  // The folder box is the first control that lays out a text.
  if (start.WaitForFontConfiguration) start.WaitForFontConfiguration();
  BuildBrowserPanel();
  MdiArea = new QMdiArea(SptMain);
  MdiArea->setObjectName("MdiArea");
  menu_keys::LeaveCommandKeysToTheWindow(MdiArea, this);
  SptMain->addWidget(MdiArea);
  SptMain->setStretchFactor(0, 0);
  SptMain->setStretchFactor(1, 1);
  BuildOptionPages();
  column->addWidget(PgcMain);
  BuildStatusPanel();
  column->addWidget(PnlFile);
  setCentralWidget(central);
  resize(1001, 662);

  // The first option page is the one shown at start.
  PgcMain->setCurrentIndex(0);

  // The browser with its folder tree, file-list box and thumbnail cells of 100 × 80
  // scaled to the screen (the folder tree's indent is set where the tree is made).
  Browser = NewPictureList(this);
  InstallFolderBoxDoubleClick();
  OpenDocument = [](const QUrl& url) { QDesktopServices::openUrl(url); };

  // The program folder: the running executable's, where the language files and converters lie.
  QString exe = start.ExecutablePath;
  if (exe.isEmpty()) exe = QString::fromStdString(slideshow::running_executable_path());
  if (exe.isEmpty()) exe = QCoreApplication::applicationFilePath();
  ProgramFolder = QFileInfo(exe).absolutePath();
  ProgramFolder = WithTrailingSlash(ProgramFolder);

  // Licence and read-me texts; their items stay hidden for the run when missing.
  LicensePath = ProgramFolder + "Tavrolin_License.txt";
  if (!QFileInfo(LicensePath).isFile()) MenLicense->setVisible(false);
  ReadMePath = ProgramFolder + "Tavrolin_ReadMe.txt";
  if (!QFileInfo(ReadMePath).isFile()) {
    MenReadMe->setVisible(false);
    MenCheckUpdate->setVisible(false);
  }

  // Settings go to the folder the portable-settings file names, else the user's own.
  const tavrolin::SettingsFolderChoice settings = tavrolin::ChooseSettingsFolder(ProgramFolder);
  SettingsFolder = settings.Folder;
  PortableSettings = settings.Portable;

  // A first argument naming an existing file or folder makes the command line count.
  if (!start.Arguments.isEmpty() && !start.Arguments.first().isEmpty()) {
    const QString first = start.Arguments.first();
    const native_file_name::Facts facts = native_file_name::Stat(first);
    if (facts.isFile || facts.isFolder) {
      if (!file_list_format::is_file_list_name(first)) Browser->PointFileBoxAt(first);
      command_line_given_ = true;
    }
  }

  // Seeds the list's random arrangement.
  std::srand(unsigned(std::time(nullptr)));

  // The toolbar's images at the screen's scale.
  ScaleToolbarImages();

  // The player comes last: the window's destruction deletes it after the controls that reach it.
  FrmFullscreen = NewFrmFullscreen(this);
  BuildMenuBar();

  FormCreate();
}

TFrmLumivex::~TFrmLumivex() {
  // The controls and companion windows go while the window is still whole: their event filters
  // and close handlers reach its members as they are destroyed.
  QList<QPointer<QWidget>> children;
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) children << child;
  for (const QPointer<QWidget>& child : children) delete child.data();
  // The printer is no widget: the print preview that used it has gone above.
  delete PrdPrint.IfMade();
  if (takes_picture_messages_) picture_messages::set_sink({});
}

// Files dragged from a file manager arrive as drop events on the window.
void TFrmLumivex::FormCreate() { setAcceptDrops(true); }


// ---- Start-up -------------------------------------------------------------------------------

void TFrmLumivex::FormShow() {
  if (shown_once_) return;
  shown_once_ = true;
  // The list's default language, or the built-in English.
  BuildLanguageMenu(QString());
  // The display time (its change handler sets the player's interval).
  CbbTime->setEditText("6000");
  // The command line's pictures, folder or unattended creation; without one an empty picture
  // window.
  if (command_line_given_)
    ExamineCommandLine();
  else
    CreatePictureWindow(QString());
  if (closed_) return;  // an unattended creation has finished the run
  // The folder-change guard goes back to what the command line left at the end of the start:
  // the appended slideshow's reader uses the flag for itself, and a file list from the command
  // line must outlive the first folder change.
  const TPictureList::KeepSkipFolderChange keep(*Browser);
  ApplyFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  LoadAppendedSlideshow();
  // The start timer moves the folder tree; then either the settings (and the record of the
  // installation) or the appended slideshow, which plays in its own modal window.
  TimInit->start();
  if (!PlayingAppended) {
    LoadSettings();
    // The record is no part of the first picture: it is written once the window has painted.
    if (!PortableSettings) {
      InstallationRecordPending = true;
      RunAfterFirstPaint(this, [this] { WriteInstallationRecord(); });
    }
  } else {
    PlayAppendedSlideshow();
  }
}

void TFrmLumivex::WriteInstallationRecord() {
  if (!InstallationRecordPending) return;
  InstallationRecordPending = false;
  tavrolin::WriteInstallationInfo(ProgramFolder);
}

// The start-up runs while the window is laid out but not yet on the screen, so picture windows
// get their real size and the settings place the window before anyone sees it. The window is
// mapped only when it stays open as the editor: an unattended creation and an appended slideshow
// that plays to its end never show it.
void TFrmLumivex::ShowAtStart() {
  setAttribute(Qt::WA_DontShowOnScreen, true);
  show();
  FormShow();
  // The settings placed the window while it had no frame; placed again now, its frame stands
  // where the settings say (else every start would move it by the frame's width).
  const QPoint place = pos();
  hide();
  setAttribute(Qt::WA_DontShowOnScreen, false);
  if (!isMaximized()) MoveFrameBeforeShow(place);
  if (!closed_ && !PlayingAppended) {
    show();
    KeepFramedOnScreen();
  }
}

// ---- Close ----------------------------------------------------------------------------------

void TFrmLumivex::FormClose() {
  // The program ends with the window: the rest of a thumbnail pass is abandoned, not made.
  Browser->AbandonThumbnails();
  if (!MusicTempFile.isEmpty() && QFileInfo(MusicTempFile).isFile()) QFile::remove(MusicTempFile);
  // Only a run that read the settings writes them: an unattended creation, a played slideshow
  // and a start-up that failed leave the file as it was. A write that fails (a full disk) keeps
  // the old file; the user hears of it while the window is still there. A run ended from outside
  // (a logout, a shutdown, kill) has nobody to click a message away, and the session waits for
  // it: it says so on standard error and ends.
  if (!PlayingAppended && !BatchMode && SettingsRead && !SaveSettings()) {
    const QString text = Translate("FrmMain.m_aMSettingsNotSaved", "Could not save the settings to") + " '" +
                         SettingsFolder + "Tavrolin.ini'";
    if (tavrolin::TerminationRequested()) {
      std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
      std::fflush(stderr);
    } else {
      ReportMessage(text);
    }
  }
  WriteInstallationRecord();  // a window closed before its first paint
  LanguageStore.Clear();
}

void TFrmLumivex::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    closed_ = true;
    FormClose();
  }
  event->accept();
  // Closing the main window ends the program: the companion windows go with it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible()) w->close();
}

void TFrmLumivex::showEvent(QShowEvent* event) { QMainWindow::showEvent(event); }

void TFrmLumivex::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TFrmLumivex::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // The window manager moves the inside when it puts its frame around the window.
  KeepFramedOnScreen();
}

// ---- Dropped files --------------------------------------------------------------------------

void TFrmLumivex::dragEnterEvent(QDragEnterEvent* event) {
  if (!TakeAsCopy(event)) event->ignore();
}

void TFrmLumivex::dragMoveEvent(QDragMoveEvent* event) {
  if (!TakeAsCopy(event)) event->ignore();
}

void TFrmLumivex::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << DroppedFileName(url);
  if (paths.isEmpty() || !TakeAsCopy(event)) return;
  HandleDroppedFiles(paths);
}

// ---- Picture options ------------------------------------------------------------------------

void TFrmLumivex::ChkCompressClick() {
  CbbCompress->setVisible(ChkCompress->isChecked());
  if (!ChkCompress->isChecked()) {
    ChkSize->setChecked(false);
    ChkSizeClick();
  }
}

void TFrmLumivex::ChkSizeClick() {
  const bool on = ChkSize->isChecked();
  for (QWidget* control : {static_cast<QWidget*>(LblWidth), static_cast<QWidget*>(LblHeight),
                           static_cast<QWidget*>(EdtWidth), static_cast<QWidget*>(EdtHeight),
                           static_cast<QWidget*>(ChkAspectRatio)})
    control->setVisible(on);
  // The size fields are rows of their own: the pane grows for them as far as the screen allows.
  FitOptionPages();
}

// ---- Messages -------------------------------------------------------------------------------

void TFrmLumivex::ReportMessage(const QString& text) {
  if (BatchMode) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    return;
  }
  Messages->ShowAndWait(QMessageBox::Information, text);
}

void TFrmLumivex::ReportFailure(const QString& text) {
  BatchFailed = true;
  if (BatchMode) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    return;
  }
  Messages->ShowAndWait(QMessageBox::Warning, text);
}

void TFrmLumivex::ReportLater(const QString& text, bool failure, std::function<void()> dismissed) {
  if (failure) BatchFailed = true;
  if (BatchMode) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    if (dismissed) dismissed();
    return;
  }
  Messages->Show(failure ? QMessageBox::Warning : QMessageBox::Information, text, std::move(dismissed));
}

void TFrmLumivex::ReportPictureMessage(const QString& text) {
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(this, [this, text] { ReportPictureMessage(text); }, Qt::QueuedConnection);
    return;
  }
  if (!BatchMode && FrmFullscreen && FrmFullscreen->isVisible()) {
    // A box would stop the show, or pile up with every pass of a looping one.
    if (!FrmFullscreen->FirstReportOfShow(text)) return;
    PnlFile->setText(text);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    return;
  }
  ReportLater(text);
}

void TFrmLumivex::TakePictureMessages() {
  picture_messages::set_sink([this](const QString& message) { ReportPictureMessage(message); });
  takes_picture_messages_ = true;
}

// ---- Scaling --------------------------------------------------------------------------------

int TFrmLumivex::ScaleByDpi(int value) const { return ScaleForDpi(value, PixelsPerInch); }

void TFrmLumivex::ScaleImageList(TImageList& list, QColor maskColour) {
  const int w = ScaleByDpi(list.Width);
  const int h = ScaleByDpi(list.Height);
  QVector<QPixmap> scaled;
  for (const QPixmap& image : list.Images) {
    QImage source = image.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage stretched = source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap result = QPixmap::fromImage(stretched);
    result.setMask(result.createMaskFromColor(maskColour, Qt::MaskInColor));
    scaled.push_back(result);
  }
  list.Width = w;
  list.Height = h;
  list.Images = scaled;
}

void TFrmLumivex::ScaleToolbarImages() {
  ScaleImageList(ImlFile, QColor(0, 0xFF, 0xFF));  // cyan is the lists' transparent colour
  const QSize size(ImlFile.Width, ImlFile.Height);
  PnlF->setIconSize(size);
  for (QToolButton* b : PnlF->findChildren<QToolButton*>()) {
    const int index = b->property("imageIndex").toInt();
    if (b->property("imageIndex").isValid() && index < ImlFile.Images.size()) b->setIcon(QIcon(ImlFile.Images[index]));
  }
}

// ---- Refresh and Allow multiple --------------------------------------------------------------

void TFrmLumivex::MenRefreshClick() {
  Browser->RefreshFolder();
}

void TFrmLumivex::MenAllowMultipleClick() { MenAllowMultiple->setChecked(!MenAllowMultiple->isChecked()); }
