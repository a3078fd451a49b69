// The main window's controls: the menus with the working shortcuts, the toolbar, the browser
// panel, the option pages, the status panel and the parts never shown (dialogs made at their first
// use, the start timer, the toolbar's images).
#include "slideshow/ui/main_window/frm_lumivex.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "slideshow/ui/creators/creators.h"
#include "slideshow/ui/main_window/toolbar_pictures.h"
#include "slideshow/ui/shared/color_panel.h"
#include "slideshow/ui/shared/dialog_filters.h"
#include "slideshow/ui/viewing/background_music.h"

namespace {

// A language file's filter ("Pictures|*.BMP;*.GIF") on a file dialog, kept as it was given too.
void SetDialogFilter(QFileDialog* dialog, const QString& filter) {
  // The filter string is stored unchanged as the dialog's "Filter" property, so it can be read
  // back from the dialog later.
  dialog->setProperty("Filter", filter);
  // setNameFilters replaces the dialog's earlier filters. ApplyDialogFilters relies on this when
  // it applies a new language's filters to a dialog that already exists.
  dialog->setNameFilters(tavrolin::DialogNameFilters(filter));
}

// Runs `fit` when a widget's font has changed, once the widget has taken the change: before,
// a label still answers the size it measured in its old font.
class FitOnFontChange : public QObject {
 public:
  // The widget becomes this filter's QObject parent, so the filter is deleted together with the
  // widget it watches.
  FitOnFontChange(QWidget* widget, std::function<void()> fit) : QObject(widget), fit_(std::move(fit)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Other events, and font changes of any object but the watched widget, pass through untouched
    // because the filter returns false.
    if (event->type() != QEvent::FontChange || watched != parent()) return false;
    // The filter takes itself out before resending. Otherwise the resent FontChange would come
    // straight back here instead of reaching the widget.
    watched->removeEventFilter(this);
    // The widget handles the same FontChange now, so its size hint is measured in the new font
    // before `fit_` runs.
    QCoreApplication::sendEvent(watched, event);
    watched->installEventFilter(this);
    fit_();
    // Returning true stops Qt from delivering the event to the widget a second time, since it was
    // already handled by the sendEvent above.
    return true;
  }

 private:
  // Called after every font change of the watched widget. It is a copy of the callable given to
  // the constructor.
  std::function<void()> fit_;
};

// An option page's controls lie on a sheet that scrolls inside the page: in a large font or a
// language with long words the page never asks the window for more room than the screen has.
QWidget* ScrollingSheet(QWidget* page) {
  // Zero margins make the scroll area fill the whole page.
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(page);
  // The scroll area's name comes from the page's name, e.g. "TabSlideshowOptions" gives
  // "TabSlideshowOptionsSheet".
  scroll->setObjectName(page->objectName() + "Sheet");
  scroll->setFrameShape(QFrame::NoFrame);
  // With a resizable widget the sheet follows the scroll area's size. Scroll bars appear only when
  // the sheet's minimum size is larger than the visible area.
  scroll->setWidgetResizable(true);
  auto* sheet = new QWidget(scroll);
  scroll->setWidget(sheet);
  layout->addWidget(scroll);
  // The caller puts its layout on the returned sheet. Widgets added to that layout are moved onto
  // the sheet, even when they were created with the page as their parent.
  return sheet;
}

// The display times offered on both option pages [msec].
const QStringList kTimeItems = {"500",  "1000",  "2000",  "2500",  "5000",  "6000",
                                "8000", "10000", "12000", "15000", "20000", "30000"};

}  // namespace

// Only dialogs that IfMade hands back are updated here. Their makers in BuildHiddenParts read
// OpenFilter and SaveFilter when they run, so a dialog made later already gets the current
// filters.
void TFrmLumivex::ApplyDialogFilters() {
  if (QFileDialog* open = OpdFile.IfMade()) SetDialogFilter(open, OpenFilter);
  if (QFileDialog* save = SvdSave.IfMade()) SetDialogFilter(save, SaveFilter);
}

void TFrmLumivex::BuildHiddenParts() {
  // The window owns the background music object, so it is deleted with the window.
  MdpMedia = new TBackgroundMusic(this);
  // The dialogs are made at their first use: together they cost the start more than its first
  // paint.
  OpdFile.SetMaker([this] {
    // The window is the dialog's parent, so the dialog stays over the window and is deleted with
    // it.
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName("OpdFile");
    // ExistingFiles lets the user pick several files at once, and only files that exist.
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog opens at the picture shown last, when there is one. With an empty
    // LastShownPicture it keeps the dialog's own starting place.
    if (!LastShownPicture.isEmpty()) dialog->selectFile(LastShownPicture);
    SetDialogFilter(dialog, OpenFilter);
    return dialog;
  });
  SvdSave.SetMaker([this] {
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName("SvdSave");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // QFileDialog appends ".bmp" when the typed name has no suffix of its own.
    dialog->setDefaultSuffix("bmp");
    SetDialogFilter(dialog, SaveFilter);
    return dialog;
  });
  // QPrinter is no QObject and gets no parent. It is made at high resolution on the first call
  // through PrdPrint.
  PrdPrint.SetMaker([] { return new QPrinter(QPrinter::HighResolution); });
  CldColor.SetMaker([this] {
    auto* dialog = new QColorDialog(this);
    dialog->setObjectName("CldColor");
    return dialog;
  });
  // The timer belongs to the window and is not started here. Once started, it fires every 300 ms
  // and keeps firing, because it is not single-shot, until it is stopped.
  TimInit = new QTimer(this);
  TimInit->setObjectName("TimInit");
  TimInit->setInterval(300);
  TimInit->setSingleShot(false);
  connect(TimInit, &QTimer::timeout, this, [this] { TimInitTimer(); });
  // The toolbar's images, decoded when the program was built.
  ImlFile.Width = toolbar_pictures::kSide;
  ImlFile.Height = toolbar_pictures::kSide;
  ImlFile.Images = toolbar_pictures::Pictures();
}

void TFrmLumivex::BuildMenus() {
  // The new action is also written into the member passed by reference, so later lines can use
  // that member directly. The returned pointer lets a call sit inside connect().
  auto item = [this](QMenu* menu, QAction*& action, const char* name, const char* text) {
    action = menu->addAction(QString::fromLatin1(text));
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  // Each menu is owned by the window but only queued in bar_menus_. BuildMenuBar adds them to the
  // bar later, in the order they are queued here.
  auto menu = [this](QMenu*& m, const char* name, const char* title) {
    m = new QMenu(QString::fromLatin1(title), this);
    m->setObjectName(QString::fromLatin1(name));
    bar_menus_.push_back(m);
    return m;
  };

  menu(MenFile, "MenFile", "File");
  // Each item's triggered signal runs its handler through a lambda. The same handlers are reached
  // from the toolbar and from the shortcut actions below.
  connect(item(MenFile, MenOpen, "MenOpen", "Open"), &QAction::triggered, this, [this] { MenOpenClick(); });
  connect(item(MenFile, MenSave, "MenSave", "Save"), &QAction::triggered, this, [this] { MenSaveClick(); });
  connect(item(MenFile, MenSaveAs, "MenSaveAs", "Save as"), &QAction::triggered, this, [this] { MenSaveAsClick(); });
  connect(item(MenFile, MenPrint, "MenPrint", "Print"), &QAction::triggered, this, [this] { MenPrintClick(); });
  MenFile->addSeparator();
  // Creators is read when the action fires, not when it is built, so it needs to be set only by
  // the time a user first picks a creator item.
  connect(item(MenFile, MenCreateEXE, "MenCreateEXE", "Create executable"), &QAction::triggered, this,
          [this] { Creators->MenCreateEXEClick(); });
  connect(item(MenFile, MenCreateGIF, "MenCreateGIF", "Create GIF animation"), &QAction::triggered, this,
          [this] { Creators->MenCreateGIFClick(); });
  connect(item(MenFile, MenCreateSWF, "MenCreateSWF", "Create SWF animation"), &QAction::triggered, this,
          [this] { Creators->MenCreateSWFClick(); });
  connect(item(MenFile, MenCreateAVI, "MenCreateAVI", "Create AVI clip"), &QAction::triggered, this,
          [this] { Creators->MenCreateAVIClick(); });
  connect(item(MenFile, MenCreatePuzzle, "MenCreatePuzzle", "Create puzzle game"), &QAction::triggered, this,
          [this] { Creators->MenCreatePuzzleClick(); });
  connect(item(MenFile, MenCreateQuembitGame, "MenCreateQuembitGame", "Create Quembit game"),
          &QAction::triggered, this, [this] { Creators->MenCreateQuembitGameClick(); });
  connect(item(MenFile, MenCreateSnakesGame, "MenCreateSnakesGame", "Create Snakes game"),
          &QAction::triggered, this, [this] { Creators->MenCreateSnakesGameClick(); });
  MenFile->addSeparator();
  connect(item(MenFile, MenClose, "MenClose", "Close"), &QAction::triggered, this, [this] { MenCloseClick(); });

  menu(MenEdit, "MenEdit", "Edit");
  connect(item(MenEdit, MenAdd, "MenAdd", "Add file(s) to filelist"), &QAction::triggered, this,
          [this] { BtnAddClick(); });
  connect(item(MenEdit, MenRemove, "MenRemove", "Remove selected file(s)"), &QAction::triggered, this,
          [this] { BtnRemoveClick(); });
  connect(item(MenEdit, MenClear, "MenClear", "Clear filelist"), &QAction::triggered, this,
          [this] { BtnClearClick(); });
  MenEdit->addSeparator();
  connect(item(MenEdit, MenSelectAll, "MenSelectAll", "Select all"), &QAction::triggered, this,
          [this] { MenSelectAllClick(); });
  connect(item(MenEdit, MenInvert, "MenInvert", "Invert selection"), &QAction::triggered, this,
          [this] { MenInvertClick(); });

  menu(MenView, "MenView", "View");
  connect(item(MenView, MenNoZoom, "MenNoZoom", "No zoom/page"), &QAction::triggered, this,
          [this] { MenNoZoomClick(); });
  connect(item(MenView, MenNext, "MenNext", "Next file"), &QAction::triggered, this, [this] { MenNextClick(true); });
  connect(item(MenView, MenLast, "MenLast", "Previous file"), &QAction::triggered, this,
          [this] { MenLastClick(true); });
  connect(item(MenView, MenFullscreen, "MenFullscreen", "Fullscreen"), &QAction::triggered, this,
          [this] { MenFullscreenClick(); });
  connect(item(MenView, MenSlideshow, "MenSlideshow", "Slideshow"), &QAction::triggered, this,
          [this] { MenSlideshowClick(); });
  // Like any checkable action, this item flips its check mark before triggered is emitted. Unlike
  // Allow multiple, the flip is kept, so the mark already shows the new state when BtnThumbsClick
  // runs.
  item(MenView, MenThumbnails, "MenThumbnails", "Thumbnails")->setCheckable(true);
  connect(MenThumbnails, &QAction::triggered, this, [this] { BtnThumbsClick(); });
  MenView->addSeparator();
  connect(item(MenView, MenRefresh, "MenRefresh", "Refresh"), &QAction::triggered, this,
          [this] { MenRefreshClick(); });

  menu(MenWindow, "MenWindow", "Window");
  item(MenWindow, MenAllowMultiple, "MenAllowMultiple", "Allow multiple")->setCheckable(true);
  connect(MenAllowMultiple, &QAction::triggered, this, [this] {
    // The menu item flips its own check mark before triggered; undo it so the handler decides.
    MenAllowMultiple->setChecked(!MenAllowMultiple->isChecked());
    MenAllowMultipleClick();
  });
  // The Window menu gets no entry in the bar, but its action keeps working. Ctrl+M still reaches
  // MenAllowMultipleClick through ActAllowMultiple.
  MenWindow->menuAction()->setVisible(false);

  menu(MenLanguage, "MenLanguage", "Language");
  LanguageGroup = new QActionGroup(this);
  // In an exclusive group at most one language is checked at a time. Checking one clears the
  // others.
  LanguageGroup->setExclusive(true);
  item(MenLanguage, MenEnglish, "MenEnglish", "English")->setCheckable(true);
  MenEnglish->setActionGroup(LanguageGroup);
  MenEnglish->setChecked(true);
  // The handler receives the action itself, so a single handler can serve every language item.
  connect(MenEnglish, &QAction::triggered, this, [this] { MenEnglishClick(MenEnglish); });

  menu(MenUsage, "MenUsage", "?");
  connect(item(MenUsage, MenHelp, "MenHelp", "Help"), &QAction::triggered, this, [this] { MenHelpClick(); });
  connect(item(MenUsage, MenLicense, "MenLicense", "License"), &QAction::triggered, this,
          [this] { MenLicenseClick(); });
  connect(item(MenUsage, MenReadMe, "MenReadMe", "Changes"), &QAction::triggered, this,
          [this] { MenReadMeClick(); });
  connect(item(MenUsage, MenCheckUpdate, "MenCheckUpdate", "Check for update"), &QAction::triggered, this,
          [this] { MenCheckUpdateClick(); });
  MenUsage->addSeparator();
  connect(item(MenUsage, MenInfo, "MenInfo", "Info"), &QAction::triggered, this, [this] { MenInfoClick(); });

  // The picture list's popup menu.
  PopFiles = new QMenu(this);
  PopFiles->setObjectName("PopFiles");
  connect(item(PopFiles, PopOpen, "PopOpen", "Open"), &QAction::triggered, this, [this] { PopOpenClick(); });
  // Qt draws the default action in bold.
  PopFiles->setDefaultAction(PopOpen);
  PopArrangeBy = PopFiles->addMenu("Arrange by");
  PopArrangeBy->setObjectName("PopArrangeBy");
  // Each entry holds the address of the member pointer, so the loop can fill the member for each
  // of the eleven orders.
  struct ArrangeItem {
    QAction** action;
    const char* name;
    const char* text;
  };
  const ArrangeItem arrange[] = {
      {&PopArrangeNameAsc, "PopArrangeNameAsc", "Name (ascending)"},
      {&PopArrangeNameDesc, "PopArrangeNameDesc", "Name (descending)"},
      {&PopArrangeTypeAsc, "PopArrangeTypeAsc", "Type (ascending)"},
      {&PopArrangeTypeDesc, "PopArrangeTypeDesc", "Type (descending)"},
      {&PopArrangeSizeAsc, "PopArrangeSizeAsc", "Size (ascending)"},
      {&PopArrangeSizeDesc, "PopArrangeSizeDesc", "Size (descending)"},
      {&PopArrangeDateAsc, "PopArrangeDateAsc", "Date (ascending)"},
      {&PopArrangeDateDesc, "PopArrangeDateDesc", "Date (descending)"},
      {&PopArrangeMeasurementsAsc, "PopArrangeMeasurementsAsc", "Measurements(ascending)"},
      {&PopArrangeMeasurementsDesc, "PopArrangeMeasurementsDesc", "Measurements(descending)"},
      {&PopArrangeRandom, "PopArrangeRandom", "Random"},
  };
  // All eleven items run the same handler and pass their own action, so PopArrangeNameAscClick
  // tells the orders apart by the action it receives.
  for (const ArrangeItem& a : arrange) {
    QAction* act = item(PopArrangeBy, *a.action, a.name, a.text);
    connect(act, &QAction::triggered, this, [this, act] { PopArrangeNameAscClick(act); });
  }
  connect(item(PopFiles, PopClear, "PopClear", "Clear filelist"), &QAction::triggered, this,
          [this] { BtnClearClick(); });
  connect(item(PopFiles, PopAdd, "PopAdd", "Add file(s) to filelist"), &QAction::triggered, this,
          [this] { BtnAddClick(); });
  connect(item(PopFiles, PopRemove, "PopRemove", "Remove selected file(s)"), &QAction::triggered, this,
          [this] { BtnRemoveClick(); });

  // The actions that own the working shortcuts.
  auto act = [this](QAction*& a, const char* name, const QKeySequence& keys, std::function<void()> run) {
    a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    // The lambda holds its own copy of `run`, so the std::function passed to `act` can go out of
    // scope.
    connect(a, &QAction::triggered, this, [run] { run(); });
    addAction(a);
    // ActList keeps every shortcut action in the order of the calls below.
    ActList.push_back(a);
  };
  act(ActOpen, "ActOpen", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { MenOpenClick(); });
  act(ActSave, "ActSave", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { MenSaveClick(); });
  act(ActPrint, "ActPrint", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { MenPrintClick(); });
  act(ActCreateExe, "ActCreateExe", QKeySequence(Qt::CTRL | Qt::Key_E), [this] { Creators->MenCreateEXEClick(); });
  act(ActCreateGIF, "ActCreateGIF", QKeySequence(Qt::CTRL | Qt::Key_G), [this] { Creators->MenCreateGIFClick(); });
  act(ActCreateSWF, "ActCreateSWF", QKeySequence(Qt::CTRL | Qt::Key_W), [this] { Creators->MenCreateSWFClick(); });
  act(ActCreateAVI, "ActCreateAVI", QKeySequence(Qt::CTRL | Qt::Key_I), [this] { Creators->MenCreateAVIClick(); });
  act(ActClose, "ActClose", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { MenCloseClick(); });
  act(ActSelectAll, "ActSelectAll", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { MenSelectAllClick(); });
  act(ActNoZoom, "ActNoZoom", QKeySequence(Qt::CTRL | Qt::Key_1), [this] { MenNoZoomClick(); });
  // Next and previous use Ctrl+F1 and Ctrl+F2, because plain F1 opens help and plain F2 toggles
  // thumbnails.
  act(ActNext, "ActNext", QKeySequence(Qt::CTRL | Qt::Key_F1), [this] { MenNextClick(true); });
  act(ActLast, "ActLast", QKeySequence(Qt::CTRL | Qt::Key_F2), [this] { MenLastClick(true); });
  act(ActFullscreen, "ActFullscreen", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { MenFullscreenClick(); });
  act(ActSlideshow, "ActSlideshow", QKeySequence(Qt::Key_F4), [this] { MenSlideshowClick(); });
  // No menu item flipped the check mark on this path. The shortcut flips MenThumbnails itself,
  // exactly as a click on the menu item would, before the same handler runs.
  act(ActThumbnails, "ActThumbnails", QKeySequence(Qt::Key_F2), [this] {
    MenThumbnails->setChecked(!MenThumbnails->isChecked());
    BtnThumbsClick();
  });
  act(ActRefresh, "ActRefresh", QKeySequence(Qt::Key_F5), [this] { MenRefreshClick(); });
  // This calls the handler directly and leaves the check mark alone. That matches the menu item,
  // whose own flip is undone before MenAllowMultipleClick runs.
  act(ActAllowMultiple, "ActAllowMultiple", QKeySequence(Qt::CTRL | Qt::Key_M), [this] { MenAllowMultipleClick(); });
  act(ActUsage, "ActUsage", QKeySequence(Qt::Key_F1), [this] { MenHelpClick(); });
  // F9 passes the popup's Random action, so the handler treats the key exactly like that menu
  // item.
  act(ActArrangeRandom, "ActArrangeRandom", QKeySequence(Qt::Key_F9),
      [this] { PopArrangeNameAscClick(PopArrangeRandom); });
}

// The menu bar is made once the rest of the window stands: making it asks the session bus
// whether a desktop shows the menus itself, and by then the bus has been reached on a thread of
// its own instead of the window waiting for it.
void TFrmLumivex::BuildMenuBar() {
  // The menus go into the bar in the order BuildMenus queued them. Clearing the queue means a
  // second call adds no menu twice.
  for (QMenu* m : bar_menus_) menuBar()->addMenu(m);
  bar_menus_.clear();
}

void TFrmLumivex::BuildToolbar() {
  // A fixed toolbar cannot be dragged to another edge or torn off.
  PnlF = addToolBar("PnlF");
  PnlF->setObjectName("PnlF");
  PnlF->setMovable(false);
  // Buttons take picture indexes in the order they are created, and separators take none.
  // BtnOpenFileList gets 0, BtnBack gets 6 and BtnSlideshow gets 14. Inserting or reordering
  // buttons therefore changes which picture each one shows.
  int image = 0;
  auto button = [this, &image](QToolButton*& b, const char* name, std::function<void()> run) {
    b = new QToolButton(PnlF);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setProperty("imageIndex", image++);  // its picture is set by ScaleToolbarImages
    connect(b, &QToolButton::clicked, this, [run] { run(); });
    PnlF->addWidget(b);
  };
  button(BtnOpenFileList, "BtnOpenFileList", [this] { MenOpenClick(); });
  // The save button runs MenSaveAsClick, the same as the "Save as" menu item.
  button(BtnSaveFileList, "BtnSaveFileList", [this] { MenSaveAsClick(); });
  button(BtnCreateEXE, "BtnCreateEXE", [this] { Creators->MenCreateEXEClick(); });
  button(BtnGIF, "BtnGIF", [this] { Creators->MenCreateGIFClick(); });
  button(BtnSWF, "BtnSWF", [this] { Creators->MenCreateSWFClick(); });
  button(BtnAVI, "BtnAVI", [this] { Creators->MenCreateAVIClick(); });
  PnlF->addSeparator();
  button(BtnBack, "BtnBack", [this] { MenLastClick(true); });
  button(BtnNext, "BtnNext", [this] { MenNextClick(true); });
  PnlF->addSeparator();
  button(BtnClear, "BtnClear", [this] { BtnClearClick(); });
  button(BtnAdd, "BtnAdd", [this] { BtnAddClick(); });
  button(BtnRemove, "BtnRemove", [this] { BtnRemoveClick(); });
  button(BtnMoveUp, "BtnMoveUp", [this] { BtnMoveUpClick(); });
  button(BtnMoveDown, "BtnMoveDown", [this] { BtnMoveDownClick(); });
  PnlF->addSeparator();
  // A click has already flipped the button's check when clicked is emitted. The menu item is set
  // to the button's new state, so both agree before BtnThumbsClick runs.
  button(BtnThumbs, "BtnThumbs", [this] {
    MenThumbnails->setChecked(BtnThumbs->isChecked());
    BtnThumbsClick();
  });
  // The button becomes checkable after it is made. This still comes before any click, so every
  // click toggles it.
  BtnThumbs->setCheckable(true);
  button(BtnSlideshow, "BtnSlideshow", [this] { MenSlideshowClick(); });
}

void TFrmLumivex::BuildBrowserPanel() {
  PnlBrowser = new QWidget(SptMain);
  PnlBrowser->setObjectName("PnlBrowser");
  // The panel starts 249 pixels wide and the main splitter can never make it narrower.
  PnlBrowser->setMinimumWidth(249);
  PnlBrowser->resize(249, PnlBrowser->height());
  auto* layout = new QVBoxLayout(PnlBrowser);
  layout->setContentsMargins(0, 0, 0, 0);
  SptBrowser = new QSplitter(Qt::Vertical, PnlBrowser);
  SptBrowser->setObjectName("SptBrowser");
  layout->addWidget(SptBrowser);
  PnlBrowserTop = new QWidget(SptBrowser);
  PnlBrowserTop->setObjectName("PnlBrowserTop");
  auto* top = new QVBoxLayout(PnlBrowserTop);
  top->setContentsMargins(0, 0, 0, 0);
  CbbFolder = new QComboBox(PnlBrowserTop);
  CbbFolder->setObjectName("CbbFolder");
  CbbFolder->setEditable(true);
  // A typed folder is not added as an item to the box.
  CbbFolder->setInsertPolicy(QComboBox::NoInsert);
  top->addWidget(CbbFolder);
  // editTextChanged fires on every keystroke in the folder box and when an item is picked.
  // CbbFolderChange runs on each of these.
  connect(CbbFolder, &QComboBox::editTextChanged, this, [this] { CbbFolderChange(); });
  SptBrowser->addWidget(PnlBrowserTop);
  PnlList = new QWidget(SptBrowser);
  PnlList->setObjectName("PnlList");
  auto* stack = new QStackedLayout(PnlList);
  // StackAll shows every layer of the stack at once, laid one over another, rather than one page
  // at a time.
  stack->setStackingMode(QStackedLayout::StackAll);
  // The browser makes the list (LisFiles) in the stack, laid over its file-list box.
  SptBrowser->addWidget(PnlList);
  // These are starting heights only: 150 pixels for the folder part and 400 for the list.
  SptBrowser->setSizes({150, 400});
  // The folder part keeps its height when the window or its font changes; the list takes the
  // difference (so the saved height comes back exactly). Neither part is ever squeezed away: on
  // a small screen the folder part gives way before the list vanishes.
  SptBrowser->setStretchFactor(0, 0);
  SptBrowser->setStretchFactor(1, 1);
  SptBrowser->setChildrenCollapsible(false);
  // The panel takes the next place in the main splitter after whatever SptMain already holds.
  SptMain->addWidget(PnlBrowser);
}

void TFrmLumivex::BuildOptionPages() {
  PgcMain = new QTabWidget(this);
  PgcMain->setObjectName("PgcMain");
  // The tab area never grows or shrinks with its content. Controls that don't fit scroll inside
  // each page's sheet instead.
  PgcMain->setFixedHeight(163);
  auto label = [](QWidget* parent, QLabel*& l, const char* name, const QString& text) {
    l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto check = [](QWidget* parent, QCheckBox*& c, const char* name, const QString& text, bool on) {
    c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    return c;
  };
  auto combo = [](QWidget* parent, QComboBox*& c, const char* name, const QStringList& items) {
    c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // An editable box with NoInsert accepts typed values without adding them to its list. Handlers
    // read the value through currentText.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    return c;
  };

  // Slideshow options.
  TabSlideshowOptions = new QWidget(PgcMain);
  TabSlideshowOptions->setObjectName("TabSlideshowOptions");
  // The grid sits on the scrolling sheet. Each widget created below with the tab as its parent is
  // moved onto the sheet when it is added here.
  auto* g = new QGridLayout(ScrollingSheet(TabSlideshowOptions));
  g->addWidget(label(TabSlideshowOptions, LblBackColor, "LblBackColor", "Background color"), 0, 0);
  PnlColor = new TColorPanel(TabSlideshowOptions);
  PnlColor->setObjectName("PnlColor");
  PnlColor->setFixedSize(40, 20);
  // A click on the color swatch runs PnlColorClick with true.
  PnlColor->OnClick = [this] { PnlColorClick(true); };
  g->addWidget(PnlColor, 0, 1);
  g->addWidget(check(TabSlideshowOptions, ChkPlaySlideshow, "ChkPlaySlideshow", "Play slideshow at startup", true), 1, 0);
  g->addWidget(check(TabSlideshowOptions, ChkPopUp, "ChkPopUp", "Popup menu", true), 2, 0);
  g->addWidget(check(TabSlideshowOptions, ChkLoop, "ChkLoop", "Loop slideshow", false), 3, 0);
  g->addWidget(check(TabSlideshowOptions, ChkHidePointer, "ChkHidePointer", "Hide mouse pointer", false), 4, 0);
  g->addWidget(label(TabSlideshowOptions, LblTime, "LblTime", "Displaytime per image [msec]"), 0, 2);
  g->addWidget(combo(TabSlideshowOptions, CbbTime, "CbbTime", kTimeItems), 0, 3);
  g->addWidget(label(TabSlideshowOptions, LblBackMedia, "LblBackMedia", "Background music"), 1, 2);
  g->addWidget(label(TabSlideshowOptions, LblMedia, "LblMedia", "..."), 1, 3);
  BtnMedia = new QPushButton("...", TabSlideshowOptions);
  BtnMedia->setObjectName("BtnMedia");
  g->addWidget(BtnMedia, 1, 4);
  g->addWidget(check(TabSlideshowOptions, ChkLoopBackMusic, "ChkLoopBackMusic", "Loop music", true), 2, 2);
  g->addWidget(check(TabSlideshowOptions, ChkTavrolin, "ChkTavrolin", "Tavrolin", true), 3, 2);
  // Column 5 is empty and takes all spare width, so the controls stay packed at the left when the
  // window is wider.
  g->setColumnStretch(5, 1);
  PgcMain->addTab(TabSlideshowOptions, "Slideshow options");

  // Picture options.
  TabPictureOptions = new QWidget(PgcMain);
  TabPictureOptions->setObjectName("TabPictureOptions");
  auto* p = new QGridLayout(ScrollingSheet(TabPictureOptions));
  p->addWidget(label(TabPictureOptions, LblIndTime, "LblIndTime", "Individual display time [msec]"), 0, 0);
  p->addWidget(combo(TabPictureOptions, CbbIndTime, "CbbIndTime", kTimeItems), 0, 1);
  CbbIndTime->setToolTip("Display time per picture [msec]");
  p->addWidget(label(TabPictureOptions, LblIndColor, "LblIndColor", "Individual background / transparent color"), 1, 0);
  PnlIndColor = new TColorPanel(TabPictureOptions);
  PnlIndColor->setObjectName("PnlIndColor");
  PnlIndColor->setFixedSize(40, 20);
  PnlIndColor->setToolTip("Background color");
  PnlIndColor->OnClick = [this] { PnlIndColorClick(); };
  p->addWidget(PnlIndColor, 1, 1);
  p->addWidget(check(TabPictureOptions, ChkTransparent, "ChkTransparent", "Use transparency", false), 2, 0);
  p->addWidget(check(TabPictureOptions, ChkCompress, "ChkCompress", "Compress [%]", false), 0, 2);
  QStringList percents = {"5"};
  // This gives eleven choices: "5", then "10" up to "100" in steps of 10.
  for (int v = 10; v <= 100; v += 10) percents << QString::number(v);
  p->addWidget(combo(TabPictureOptions, CbbCompress, "CbbCompress", percents), 0, 3);
  // The box starts at 20 but is hidden. Like the size fields below, it is not visible until
  // something shows it.
  CbbCompress->setEditText("20");
  CbbCompress->setVisible(false);
  p->addWidget(check(TabPictureOptions, ChkSize, "ChkSize", "Decrease size to...", false), 1, 2);
  p->addWidget(label(TabPictureOptions, LblWidth, "LblWidth", "Width [pixels]"), 2, 2);
  EdtWidth = new QLineEdit("1024", TabPictureOptions);
  EdtWidth->setObjectName("EdtWidth");
  p->addWidget(EdtWidth, 2, 3);
  p->addWidget(label(TabPictureOptions, LblHeight, "LblHeight", "Height [pixels]"), 3, 2);
  EdtHeight = new QLineEdit("768", TabPictureOptions);
  EdtHeight->setObjectName("EdtHeight");
  p->addWidget(EdtHeight, 3, 3);
  p->addWidget(check(TabPictureOptions, ChkAspectRatio, "ChkAspectRatio", "Aspect ratio", true), 4, 2);
  // The size fields are built now but start hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{LblWidth, EdtWidth, LblHeight, EdtHeight, ChkAspectRatio})
    w->setVisible(false);
  p->addWidget(check(TabPictureOptions, ChkKeepEXIF, "ChkKeepEXIF", "Keep EXIF/IPTC", true), 0, 4);
  p->addWidget(check(TabPictureOptions, ChkEXIFRotation, "ChkEXIFRotation", "Rotate according to EXIF", true), 1, 4);
  p->setColumnStretch(5, 1);
  PgcMain->addTab(TabPictureOptions, "Picture options");

  // Option handlers.
  connect(ChkPlaySlideshow, &QCheckBox::clicked, this, [this] { ChkPlaySlideshowClick(); });
  connect(ChkPopUp, &QCheckBox::clicked, this, [this] { ChkPopUpClick(); });
  connect(ChkLoop, &QCheckBox::clicked, this, [this] { ChkLoopClick(); });
  // The music loop box shares ChkLoopClick with the slideshow loop box.
  connect(ChkLoopBackMusic, &QCheckBox::clicked, this, [this] { ChkLoopClick(); });
  connect(ChkHidePointer, &QCheckBox::clicked, this, [this] { ChkHidePointerClick(); });
  // clicked is emitted for user clicks and not for setChecked, so setting a box from code does not
  // run these handlers.
  connect(ChkCompress, &QCheckBox::clicked, this, [this] { ChkCompressClick(); });
  connect(ChkSize, &QCheckBox::clicked, this, [this] { ChkSizeClick(); });
  // On an editable box currentTextChanged fires for each typed character as well as for a picked
  // item.
  connect(CbbTime, &QComboBox::currentTextChanged, this, [this] { CbbTimeChange(); });
  connect(CbbIndTime, &QComboBox::currentTextChanged, this, [this] { CbbIndTimeChange(); });
  connect(BtnMedia, &QPushButton::clicked, this, [this] { BtnMediaClick(); });
}

void TFrmLumivex::BuildStatusPanel() {
  PnlFile = new QLabel(this);
  PnlFile->setObjectName("PnlFile");
  PnlFile->setAlignment(Qt::AlignCenter);
  // A long path is cut at the panel's edges; it never makes the window wider than the screen.
  PnlFile->setSizePolicy(QSizePolicy::Ignored, PnlFile->sizePolicy().verticalPolicy());
  LblCoords = new QLabel(PnlFile);
  LblCoords->setObjectName("LblCoords");
  // The coordinates label is placed by hand at (4, 3) inside the panel. No layout moves it.
  LblCoords->move(4, 3);
  LblOf = new QLabel("0/0", PnlFile);
  LblOf->setObjectName("LblOf");
  // The label fitted to its text and the panel (22 pixels at least) made tall enough for it; a
  // font applied later fits them again (a larger font showed "0/" of "0/0") and places them.
  const auto fit = [this] {
    LblOf->adjustSize();
    PnlFile->setFixedHeight(std::max(22, LblOf->height()));
  };
  fit();
  // The filter is owned by LblOf. After each font change it refits the label and panel, then
  // FormResize places them.
  new FitOnFontChange(LblOf, [this, fit] {
    fit();
    FormResize();
  });
  BtnFocus = new QPushButton(PnlFile);
  BtnFocus->setObjectName("BtnFocus");
  BtnFocus->setFixedSize(1, 1);  // only a place for the focus
  BtnFocus->move(0, 0);
}
