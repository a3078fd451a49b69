// What the main window remembers between runs (through the settings area's files): Tavrolin.ini's
// values for its place, panels, thumbnails, language and font; the recent-folder box, the first
// folder shown and the window's font.
#include <QTabWidget>
#include <algorithm>
#include <initializer_list>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/main_window/frm_lumivex.h"
#include "slideshow/ui/print/frm_print_preview.h"
#include "slideshow/ui/settings/settings_files.h"
#include "slideshow/ui/settings/settings_values.h"
#include "slideshow/ui/shared/folder_path.h"

namespace {

using tavrolin::IniBytes;
using tavrolin::IniText;

QSize ScreenSize(const QWidget* w) {
  const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

// The print preview, found among the top-level windows so that settings need no pointer that
// may outlive it.
TFrmPrintPreview* PrintPreviewWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* preview = dynamic_cast<TFrmPrintPreview*>(w)) return preview;
  return nullptr;
}

// The available area of the screen a place lies on: the one under its middle, else the
// window's own.
QRect AvailableFor(const QWidget* w, const QRect& place) {
  const QScreen* screen = QGuiApplication::screenAt(place.center());
  if (!screen) screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Puts a window's frame corner at place's corner and gives its inside place's size, kept on the
// screen: a damaged file, a screen smaller than the last one or a larger font may give any place,
// and the window never lies off the screen nor grows larger than it (its frame counted once the
// system has told its size).
void PutOnScreen(QWidget* w, const QRect& place) {
  const QSize frame = w->frameGeometry().size() - w->size();
  const QRect kept = tavrolin::KeptWithin(place, AvailableFor(w, place), frame);
  if (kept.topLeft() != w->pos()) w->move(kept.topLeft());
  if (kept.size() != w->size()) w->resize(kept.size());
}

void PlaceWindow(QWidget* w, const tavrolin::WindowPlace& place) {
  if (place.Maximized) {
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
    return;
  }
  PutOnScreen(w, place.Rect);
}

QRect PlaceOf(const QWidget* w) {
  const QRect normal = w->isMaximized() ? w->normalGeometry() : QRect(w->pos(), w->size());
  return normal;
}

// Double-click on the recent-folder box opens the folder browser.
class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      run_();
      return true;
    }
    return false;
  }

 private:
  std::function<void()> run_;
};

// What an edit box adds around its text: frame, margins and the cursor after the last
// character (its size hint is that and the width of 17 "x").
int AroundText(const QLineEdit* edit) {
  return edit->sizeHint().width() - 17 * edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) + 1;
}

// An edit box as wide as text in its font (a large font otherwise showed "024" of 1024).
void FitToText(QLineEdit* edit, const QString& text) {
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(text) + AroundText(edit));
}

// An editable list box as wide as its longest item: its edit field holds the text as an edit
// box does, and the button and frame lie around the field.
void FitToLongestItem(QComboBox* box) {
  int longest = 0;
  for (int i = 0; i < box->count(); ++i)
    longest = std::max(longest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = box->isEditable();
  option.frame = box->hasFrame();
  option.subControls = QStyle::SC_All;
  constexpr int kProbe = 1000;
  option.rect = QRect(0, 0, kProbe, box->sizeHint().height());
  const QRect field =
      box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  const int text = longest + (box->lineEdit() ? AroundText(box->lineEdit()) : 1);
  box->setMinimumWidth(text + kProbe - field.width());
}

// boxes: the option pages' list boxes; sides: their edit boxes for a picture's side.
void FitOptionBoxes(std::initializer_list<QComboBox*> boxes, std::initializer_list<QLineEdit*> sides) {
  for (QComboBox* box : boxes)
    if (box) FitToLongestItem(box);
  // A picture's side has at most five digits.
  for (QLineEdit* edit : sides)
    if (edit) FitToText(edit, QStringLiteral("00000"));
}

}  // namespace

// ---- Tavrolin.ini -----------------------------------------------------------------------------

void TFrmLumivex::LoadSettings() {
  // A missing file leaves the store empty: every default applies.
  slideshow::class_init ini(1);
  ini.set_root_name("InitFile");
  tavrolin::ReadSettingsFile(SettingsFolder, ini);
  SettingsRead = true;

  // Recent folders in file order, until a missing or empty one.
  for (std::string v = ini.read_string("RecentFolder", ""); !v.empty(); v = ini.read_next("RecentFolder"))
    AddRecentFolder(native_file_name::Decode(QByteArray::fromStdString(v)), false);
  {
    QSignalBlocker block(CbbFolder);
    CbbFolder->setEditText(QString());
  }

  // The main window's place, centred on the screen by default.
  const QSize scaled(ScaleByDpi(width()), ScaleByDpi(height()));
  const QRect mainDefault = tavrolin::CentredPlace(scaled, ScreenSize(this));
  PlaceWindow(this, tavrolin::ParseWindowPlace(IniText(ini.read_string("WindowPos", "")), mainDefault));

  // The print preview's place, kept for a preview made at its first use.
  PrintPreviewPlace = IniText(ini.read_string("WindowPos_PrintPreview", ""));
  if (TFrmPrintPreview* preview = PrintPreviewWindow()) PlacePrintPreview(preview);

  // The left panel and its folder part.
  const int browserWidth = ini.read_int("BrowserWidth", ScaleByDpi(220));
  const int browserHeight = ini.read_int("BrowserHeight", ScaleByDpi(152));
  SetBrowserSizes(browserWidth, browserHeight);

  // Thumbnails in the picture list, as the user last left them.
  if (ini.read_int("Thumbnails", 0) == 1) {
    MenThumbnails->setChecked(true);
    BtnThumbs->setChecked(true);
    BtnThumbsClick();
  }

  // The window's font: the system's or the built-in one, then the stored choices over it.
  UseBuildInFont = ini.read_int("UseBuildInFont", 0) == 1;
  DefaultFontHeight = tavrolin::FontHeightOf(font(), PixelsPerInch);
  QFont newFont = UseBuildInFont ? font() : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  int pitch = UseBuildInFont ? FontPitch : (newFont.fixedPitch() ? 2 : 0);
  int charset = FontCharset;
  UseFontSettings = ini.read_int("UseFontSettings", 1) == 1;
  UseFontHeight = ini.read_int("UseFontHeight", 0) == 1;
  tavrolin::SetFontHeight(newFont, DefaultFontHeight);
  if (UseFontSettings) {
    const QString name = IniText(ini.read_string("FontDefName", IniBytes(newFont.family())));
    if (!name.isEmpty()) newFont.setFamily(name);
    FontColor = ini.read_int("FontDefColor", 0);
    if (UseFontHeight) tavrolin::SetFontHeight(newFont, ini.read_int("FontDefHeight", DefaultFontHeight));
    pitch = ini.read_int("FontDefPitch", pitch);
    charset = ini.read_int("FontDefCharset", charset);
  }
  newFont.setFixedPitch(pitch == 2);
  ApplyFont(newFont);
  FontPitch = pitch;
  FontCharset = charset;

  // The language the user chose; none stored: the list's default, which follows the list.
  LanguageFollowsDefault = true;
  const QString language = IniText(ini.read_string("LanguageName", ""));
  if (!language.isEmpty()) {
    BuildLanguageMenu(language);
    LanguageFollowsDefault = false;
  }
}

void TFrmLumivex::PlacePrintPreview(TFrmPrintPreview* preview) {
  // Its own resize handling waits while it is placed.
  const QRect previewDefault = tavrolin::CentredPlace(preview->size(), ScreenSize(preview));
  preview->RestoringPlace = true;
  PlaceWindow(preview, tavrolin::ParseWindowPlace(PrintPreviewPlace, previewDefault));
  preview->RestoringPlace = false;
}

bool TFrmLumivex::SaveSettings() {
  slideshow::class_init ini(1);
  ini.set_root_name("InitFile");
  // Folder names are kept as the system's bytes: one named in an 8-bit code page comes back.
  for (int i = 0; i < CbbFolder->count(); ++i)
    ini.write_string("RecentFolder", native_file_name::Encode(CbbFolder->itemText(i)).toStdString());
  ini.write_string("WindowPos", IniBytes(tavrolin::FormatWindowPlace(isMaximized(), PlaceOf(this))));
  QWidget* preview = PrintPreviewWindow();
  // A preview this run never opened is made now, so its place is written as when it was made at
  // start.
  if (preview == nullptr) preview = FrmPrintPreview.get();
  if (preview)
    ini.write_string("WindowPos_PrintPreview",
                     IniBytes(tavrolin::FormatWindowPlace(preview->isMaximized(), PlaceOf(preview))));
  ini.write_int("BrowserWidth", PnlBrowser->width());
  ini.write_int("BrowserHeight", PnlBrowserTop->height());
  ini.write_string("Thumbnails", MenThumbnails->isChecked() ? "1" : "0");
  ini.write_string("LanguageName", LanguageFollowsDefault ? std::string() : IniBytes(LanguageName));
  ini.write_string("UseBuildInFont", UseBuildInFont ? "1" : "0");
  ini.write_string("UseFontSettings", UseFontSettings ? "1" : "0");
  ini.write_string("UseFontHeight", UseFontHeight ? "1" : "0");
  const QFont f = font();
  ini.write_string("FontDefName", IniBytes(f.family()));
  ini.write_int("FontDefColor", FontColor);
  const int height = tavrolin::FontHeightOf(f, PixelsPerInch);
  ini.write_int("FontDefHeight", height);
  ini.write_int("FontDefSize", f.pointSize() > 0 ? f.pointSize() : int(std::lround(-height * 72.0 / PixelsPerInch)));
  ini.write_int("FontDefPitch", FontPitch);
  ini.write_int("FontDefCharset", FontCharset);
  return tavrolin::WriteSettingsFile(SettingsFolder, ini);
}

// ---- Recent folders, folder browser, start timer ----------------------------------------------

void TFrmLumivex::AddRecentFolder(const QString& folder, bool atFront) {
  // Asked with the name's own bytes: a folder named in an 8-bit code page is one too.
  if (!native_file_name::Stat(folder).isFolder) return;
  QStringList entries;
  for (int i = 0; i < CbbFolder->count(); ++i) entries << CbbFolder->itemText(i);
  entries = tavrolin::WithRecentFolder(entries, folder, atFront);
  // Filling the box is no change made by the user.
  QSignalBlocker block(CbbFolder);
  CbbFolder->clear();
  CbbFolder->addItems(entries);
  CbbFolder->setCurrentIndex(0);
}

void TFrmLumivex::CbbFolderChange() {
  const QString text = CbbFolder->currentText();
  if (text.size() > 2 && native_file_name::Stat(text).isFolder) Browser->ShowFolder(text);
}

void TFrmLumivex::CbbFolderDblClick() {
  QString current = Browser->SelectedFolder();
  if (!current.isEmpty() && !QFileInfo(current).isDir()) current.clear();
  FocusListOnPointer = false;
  QString chosen = QFileDialog::getExistingDirectory(nullptr, QString(), current, QFileDialog::ShowDirsOnly);
  FocusListOnPointer = true;
  if (chosen.isEmpty()) return;
  if (chosen.size() > 3) chosen = WithTrailingSlash(chosen);
  Browser->ShowFolder(chosen);
  Browser->FldTreeChange();
}

void TFrmLumivex::KeepOnScreen() {
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  PutOnScreen(this, QRect(pos(), size()));
}

void TFrmLumivex::MoveFrameBeforeShow(const QPoint& place) {
  // The window may have grown since it was placed (its smallest size follows its controls).
  PutOnScreen(this, QRect(place, size()));
  // The window was laid out unshown, without a frame, so the system would take the place for
  // the inside's corner and put the frame above and left of it: each start would then save a
  // place one frame higher than the last. Asked for the frame's corner, the window manager puts
  // the frame there. The system's window takes the size first: one that differs from the
  // window's would be placed anew, by the inside's corner, when the window is shown.
  if (QWindow* handle = windowHandle()) {
    handle->resize(size());
    handle->setFramePosition(pos());
  }
  frame_place_ = pos();
  frame_check_pending_ = true;
}

void TFrmLumivex::KeepFramedOnScreen() {
  // Until the window manager has framed the window its frame's size is unknown, and a move would
  // place the inside's corner. Once it is known, the frame goes where it was asked to go, kept
  // whole on the screen: a window manager that framed the window before it took the asked place
  // (a busy desktop) may have put it at a place of its own choosing meanwhile.
  if (!frame_check_pending_ || !isVisible() || frameGeometry() == geometry()) return;
  frame_check_pending_ = false;
  PutOnScreen(this, QRect(frame_place_, size()));
}

void TFrmLumivex::TimInitTimer() {
  if (!StartFolder.isEmpty()) {
    Browser->ShowFolder(StartFolder);
    StartFolder.clear();
  } else {
    Browser->SelectTopFolder();
  }
  TimInit->stop();
}

// ---- Font -----------------------------------------------------------------------------------

void TFrmLumivex::ApplyFont(const QFont& source) {
  QFont f = font();
  f.setFamily(source.family());
  f.setFixedPitch(source.fixedPitch());
  const int height = tavrolin::FontHeightOf(source, PixelsPerInch);
  tavrolin::SetFontHeight(f, height);
  setFont(f);
  FontPitch = source.fixedPitch() ? 2 : (FontPitch == 2 ? 0 : FontPitch);
  FitOptionPages();
}

// The option pane keeps its designed height of 163 pixels unless the pages' controls need more
// in the applied font; it never takes more than two fifths of the screen's height (the page
// scrolls instead), so the window still fits the screen.
void TFrmLumivex::FitOptionPages() {
  if (!PgcMain) return;
  FitOptionBoxes({CbbTime, CbbIndTime, CbbCompress}, {EdtWidth, EdtHeight});
  QList<QScrollArea*> sheets;
  int sheetHeight = 0;
  for (QWidget* page : {TabSlideshowOptions, TabPictureOptions}) {
    auto* sheet = page ? page->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!sheet || !sheet->widget()) continue;
    sheets << sheet;
    // With room for the scroll bar that a narrow window shows below the controls.
    sheetHeight = std::max(sheetHeight, sheet->widget()->minimumSizeHint().height() +
                                            sheet->horizontalScrollBar()->sizeHint().height());
  }
  for (QScrollArea* sheet : sheets) sheet->setMinimumHeight(sheetHeight);
  PgcMain->setMinimumHeight(0);
  PgcMain->setMaximumHeight(QWIDGETSIZE_MAX);
  const int wanted = std::max(163, PgcMain->minimumSizeHint().height());
  const int limit = std::max(163, AvailableFor(this, geometry()).height() * 2 / 5);
  if (wanted > limit)
    for (QScrollArea* sheet : sheets) sheet->setMinimumHeight(std::max(0, sheetHeight - (wanted - limit)));
  PgcMain->setFixedHeight(std::min(wanted, limit));
}

void TFrmLumivex::SetBrowserSizes(int browserWidth, int topHeight) {
  const int w = std::max(browserWidth, PnlBrowser->minimumWidth());
  topHeight = std::max(0, topHeight);  // a damaged file may hold any number
  QList<int> main = SptMain->sizes();
  if (main.size() == 2) {
    const int total = main[0] + main[1];
    SptMain->setSizes({w, std::max(0, total - w)});
  }
  PnlBrowser->resize(w, PnlBrowser->height());
  QList<int> parts = SptBrowser->sizes();
  if (parts.size() == 2) {
    const int total = parts[0] + parts[1];
    SptBrowser->setSizes({topHeight, std::max(0, total - topHeight)});
  }
  PnlBrowserTop->resize(PnlBrowserTop->width(), topHeight);
}

void TFrmLumivex::InstallFolderBoxDoubleClick() {
  auto* filter = new DoubleClickFilter(this, [this] { CbbFolderDblClick(); });
  CbbFolder->installEventFilter(filter);
  if (CbbFolder->lineEdit()) CbbFolder->lineEdit()->installEventFilter(filter);
}
