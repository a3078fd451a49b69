// The main window of Tavrolin: an MDI frame with the folder tree, the picture list, the toolbar,
// the option tabs and, in its client area, the picture windows.
//
// Every control's objectName is the control name that language files and settings use. Menu
// items are QActions named Men*/Pop*; the working shortcuts belong to the separate Act* actions
// (the menu captions only show the shortcut text after a tab).
//
// The areas of the program are classes of their own in their folders (browser/, viewing/,
// creators/, print/, settings/, shared/): the main window makes them and answers their small host
// interfaces (area_links.cpp). Its members are defined in several files of this folder; each
// group below names its file.
#pragma once

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>

#include "slideshow/ui/main_window/main_window_maker.h"
#include "slideshow/ui/shared/made_on_use.h"
#include "slideshow/core/key_store.h"
#include "slideshow/core/table.h"
#include "slideshow/ui/shared/image_list.h"
#include "slideshow/ui/shared/picture_list_item.h"
#include "slideshow/ui/settings/language_store.h"
#include "slideshow/ui/shared/screen_scale.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QFileDialog;
class QFont;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class TBackgroundMusic;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

class TPictureList;      // browser/picture_list.h (folder tree, file-list box, picture list)
class TFrmPicChild;      // picture window
struct TPlayerOptions;   // viewing/frm_fullscreen.h
class TFrmPrintPreview;  // print preview
class TFrmFullscreen;    // full-screen player
class TFrmProgress;      // progress window
class TFrmInfo;          // frm_info.h
class TCreators;         // creators/creators.h
class TPictureWindowHost;  // viewing/viewing_host.h
class TColorPanel;       // color_panel.h
class TMessageBoxes;     // message_boxes.h
// The adapters that answer the areas' interfaces (area_links.cpp).
namespace area_links {
class MainPrintSource;
class MainCreatorsHost;
class MainPictureWindowHost;
class MainPlayerHost;
class MainBrowserHost;
}  // namespace area_links
namespace tavrolin {
enum class CreatorOutput;  // command_line.h
struct FileListValues;     // command_line.h
}  // namespace tavrolin

class TFrmLumivex : public QMainWindow {
 public:
  explicit TFrmLumivex(const TStartInfo& start, QWidget* owner = nullptr);
  ~TFrmLumivex() override;

  // The public part is what the program entry, the companion windows and the window tests use;
  // the controls are private (the tests find them by their objectName).

  // ---- Controls (objectName = the member's name) -------------------------------------------
  // The dialogs are made when first used (ApplyDialogFilters gives them the language's filters).
  MadeOnUse<QFileDialog> OpdFile;  // multiple selection
  MadeOnUse<QFileDialog> SvdSave;  // default suffix "bmp", asks before overwriting
  MadeOnUse<QColorDialog> CldColor;

  // ---- State, in declaration order -----------------------------------------------------------
  QString ProgramFolder;   // ends with "/"
  QString SettingsFolder;  // ends with "/"
  QString StartFolder;
  QString LanguageFile;
  QString LanguageName;
  QString FileListFilter;
  QString FileListName;
  QString ShortcutShift, ShortcutCtrl, ShortcutAlt, ShortcutDelete, ShortcutF;
  QString LoadingText;  // translated, but shown nowhere: see LoadAppendedSlideshow
  QString SavingText;
  QString MusicTempFile;
  QString FileHintFormat;
  QString ReducedFilter;
  bool PlayingAppended = false;
  bool PortableSettings = false;
  bool UseFontSettings = false, UseBuildInFont = false, UseFontHeight = false;
  bool FocusListOnPointer = true;
  bool LanguageFollowsDefault = false;
  bool EditorAfterShow = false;
  int32_t OwnSize = 0;
  uint32_t IconBackground = 0xFFFFFF;
  TLanguageStore LanguageStore;
  slideshow::class_table Slideshow;

  // Unattended creation from the command line: no settings read or written, messages go to
  // standard error, and the program's exit code tells whether the output was written.
  bool BatchMode = false;
  // The active picture window, tracked by hand (the MDI area forgets it while another window
  // has the focus).
  TFrmPicChild* ActivePicture = nullptr;

  // ---- Start-up, close, scaling, Refresh, Allow multiple (frm_lumivex.cpp) --------------------
  void FormShow();
  void ShowAtStart();
  int ScaleByDpi(int value) const;
  void ScaleImageList(TImageList& list, QColor maskColour);
  void MenAllowMultipleClick();
  // The picture holder's messages reach the user through ReportPictureMessage from now until the
  // window goes.
  void TakePictureMessages();
  // The boxes of ReportMessage, ReportFailure and ReportLater, one at a time.
  TMessageBoxes* Messages = nullptr;
  // Exit code of the run: 0, or 1 after a failed unattended creation.
  int ExitCode() const { return BatchMode && BatchFailed ? 1 : 0; }

  // ---- The command line (command_line_run.cpp) ------------------------------------------------
  // Set by the constructor when the first argument names an existing file or folder: only then
  // is the command line examined.
  bool CommandLineGiven() const { return command_line_given_; }

  // ---- The window's texts and the Language menu (window_texts.cpp) -----------------------------
  void BuildLanguageMenu(const QString& chosen);
  void ApplyLanguage(const QString& file, const QString& name, uint8_t load);
  void MenEnglishClick(QAction* item);
  // The language's text for key (the information box takes its button's caption from it).
  QString Translate(const QString& key, const QString& builtIn) const;

  // ---- Settings, folders and fonts (window_settings.cpp) -------------------------------------
  void LoadSettings();
  // False when the file could not be written (the old one then stays).
  bool SaveSettings();
  void AddRecentFolder(const QString& folder, bool atFront);
  void TimInitTimer();
  void ApplyFont(const QFont& font);

  // ---- The picture list's commands (list_commands.cpp; the list: Browser) --------------------
  void PopArrangeNameAscClick(QAction* item);  // every Arrange item
  void PnlColorClick(bool withSender);
  void CbbTimeChange();
  // Files dropped on the window: file lists are read, folders opened, pictures added.
  void HandleDroppedFiles(const QStringList& paths);

  // ---- Appended slideshow (appended_show_start.cpp) -------------------------------------------
  void LoadAppendedSlideshow();
  void PlayAppendedSlideshow();

  // ---- Picture options (frm_lumivex.cpp) -------------------------------------------------------
  void ChkCompressClick();
  void ChkSizeClick();

  // ---- Player commands (picture_commands.cpp) -------------------------------------------------
  void MenNextClick(bool withSender);
  void MenLastClick(bool withSender);
  // What the list's key handler did with a key: Acted, the key ran a command; KeyHandled, the
  // key is one the player keeps running for.
  struct ListKeyResult {
    bool Acted = false;
    bool KeyHandled = false;
  };
  // The list's keys (the player's too).
  ListKeyResult LisFilesKeyDown(int key, Qt::KeyboardModifiers shift);
  void ChkPopUpClick();
  void ChkLoopClick();
  void ChkHidePointerClick();
  void ChkPlaySlideshowClick();

  // ---- Picture windows (picture_commands.cpp) -------------------------------------------------
  // Shows the list's selected pictures; startingShow: the show is starting, its first picture
  // is read for the player's screen.
  void LisFilesDblClick(bool startingShow = false);
  // storedName: the name a private copy taken out of a show is shown and reported under. A
  // picture is read for the player's screen while the player is up or startingShow.
  int ShowPicture(const QString& path, TFrmPicChild* window, const QString& storedName = QString(),
                  bool startingShow = false);
  TFrmPicChild* CreatePictureWindow(const QString& path);
  void UpdateStatus(TFrmPicChild* window);

  // ---- The areas the main window composes (area_links.cpp answers their interfaces) ----------
  // The browser: folder tree, file-list box and the picture list (LisFiles), the owner of the
  // list's control, its items and their thumbnails.
  TPictureList* Browser = nullptr;
  // The full-screen player (viewing/frm_fullscreen.h), made with the window and alive as long as
  // it; the picture windows reach it through their host.
  TFrmFullscreen* FrmFullscreen = nullptr;

  // ---- Companion windows ---------------------------------------------------------------------
  // The print preview and the information box are made at their first use (MakeOnUse gives them
  // their makers): most runs never open them. The progress window is made by the program entry
  // once the window exists; the creators show their work in it.
  MadeOnUse<TFrmPrintPreview> FrmPrintPreview;
  MadeOnUse<TFrmInfo> FrmInfo;
  TFrmProgress* FrmProgress = nullptr;

  // ---- Run state, fonts, folder box, outside documents (frm_lumivex.cpp, window_settings.cpp) --
  // The main window was closed (start-up may close it: unattended creation, a played show).
  bool Closed() const { return closed_; }
  // Pixels per inch used by ScaleByDpi (the screen's, read at construction).
  double PixelsPerInch = 96;
  // LoadSettings has read the settings file in this run: only then does the close write it.
  bool SettingsRead = false;
  // Opens a file or address with the program the system associates with it (replaced by tests).
  std::function<void(const QUrl&)> OpenDocument;

  // ---- The appended slideshow's executable (appended_show_start.cpp) -------------------------
  // The executable whose appended slideshow LoadAppendedSlideshow reads; empty: the running one.
  QString ShowExecutablePath;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The areas reach the window only through their interfaces; the adapters answering them and
  // the makers wiring the areas and companion windows to the window read and drive its
  // controls and state (area_links.cpp).
  friend class area_links::MainPrintSource;
  friend class area_links::MainCreatorsHost;
  friend class area_links::MainPictureWindowHost;
  friend class area_links::MainPlayerHost;
  friend class area_links::MainBrowserHost;
  friend void MakeOnUse(TFrmLumivex* main);
  friend TFrmPrintPreview* NewFrmPrintPreview(TFrmLumivex* main);
  friend TFrmProgress* NewFrmProgress(TFrmLumivex* main);
  friend TCreators* NewCreators(TFrmLumivex* main);
  friend std::unique_ptr<TPictureWindowHost> NewPictureWindowHost(TFrmLumivex* main);
  friend TPictureList* NewPictureList(TFrmLumivex* main);
  friend TFrmFullscreen* NewFrmFullscreen(TFrmLumivex* main);

  // ---- Controls (objectName = the member's name) -------------------------------------------
  // Toolbar and its buttons.
  QToolBar* PnlF = nullptr;
  QWidget* PnlSpace = nullptr;
  QToolButton* BtnOpenFileList = nullptr;
  QToolButton* BtnSaveFileList = nullptr;
  QToolButton* BtnCreateEXE = nullptr;
  QToolButton* BtnGIF = nullptr;
  QToolButton* BtnSWF = nullptr;
  QToolButton* BtnAVI = nullptr;
  QToolButton* BtnBack = nullptr;
  QToolButton* BtnNext = nullptr;
  QToolButton* BtnClear = nullptr;
  QToolButton* BtnAdd = nullptr;
  QToolButton* BtnRemove = nullptr;
  QToolButton* BtnMoveUp = nullptr;
  QToolButton* BtnMoveDown = nullptr;
  QToolButton* BtnThumbs = nullptr;  // a check button
  QToolButton* BtnSlideshow = nullptr;

  // Left panel: recent folders, folder tree, picture list over the folder's file box.
  QSplitter* SptMain = nullptr;  // browser panel | client area
  QWidget* PnlBrowser = nullptr;
  QSplitter* SptBrowser = nullptr;  // folder part | list part
  QWidget* PnlBrowserTop = nullptr;
  QComboBox* CbbFolder = nullptr;
  QWidget* PnlList = nullptr;         // holds the browser's list (LisFiles) over its file-list box
  QMdiArea* MdiArea = nullptr;        // the client area holding the picture windows

  // Bottom: option tabs and status panel.
  QTabWidget* PgcMain = nullptr;
  QWidget* TabSlideshowOptions = nullptr;
  QWidget* TabPictureOptions = nullptr;
  QLabel* LblBackColor = nullptr;
  TColorPanel* PnlColor = nullptr;
  QCheckBox* ChkPlaySlideshow = nullptr;
  QCheckBox* ChkPopUp = nullptr;
  QCheckBox* ChkLoop = nullptr;
  QCheckBox* ChkHidePointer = nullptr;
  QLabel* LblTime = nullptr;
  QComboBox* CbbTime = nullptr;
  QLabel* LblBackMedia = nullptr;
  QLabel* LblMedia = nullptr;
  QPushButton* BtnMedia = nullptr;
  QCheckBox* ChkLoopBackMusic = nullptr;
  QCheckBox* ChkTavrolin = nullptr;
  QLabel* LblIndTime = nullptr;
  QComboBox* CbbIndTime = nullptr;
  QLabel* LblIndColor = nullptr;
  TColorPanel* PnlIndColor = nullptr;
  QCheckBox* ChkTransparent = nullptr;
  QCheckBox* ChkCompress = nullptr;
  QComboBox* CbbCompress = nullptr;
  QCheckBox* ChkSize = nullptr;
  QLabel* LblWidth = nullptr;
  QLineEdit* EdtWidth = nullptr;
  QLabel* LblHeight = nullptr;
  QLineEdit* EdtHeight = nullptr;
  QCheckBox* ChkAspectRatio = nullptr;
  QCheckBox* ChkKeepEXIF = nullptr;
  QCheckBox* ChkEXIFRotation = nullptr;
  QLabel* PnlFile = nullptr;  // its text: the shown picture's path
  QLabel* LblCoords = nullptr;
  QLabel* LblOf = nullptr;
  QPushButton* BtnFocus = nullptr;

  // Not visible.
  TBackgroundMusic* MdpMedia = nullptr;  // makes its media player only when music plays
  MadeOnUse<QPrinter> PrdPrint;
  QTimer* TimInit = nullptr;
  TImageList ImlFile;

  // Menus.
  QMenu* MenFile = nullptr;
  QAction* MenOpen = nullptr;
  QAction* MenSave = nullptr;
  QAction* MenSaveAs = nullptr;
  QAction* MenPrint = nullptr;
  QAction* MenCreateEXE = nullptr;
  QAction* MenCreateGIF = nullptr;
  QAction* MenCreateSWF = nullptr;
  QAction* MenCreateAVI = nullptr;
  QAction* MenCreatePuzzle = nullptr;
  QAction* MenCreateQuembitGame = nullptr;
  QAction* MenCreateSnakesGame = nullptr;
  QAction* MenClose = nullptr;
  QMenu* MenEdit = nullptr;
  QAction* MenAdd = nullptr;
  QAction* MenRemove = nullptr;
  QAction* MenClear = nullptr;
  QAction* MenSelectAll = nullptr;
  QAction* MenInvert = nullptr;
  QMenu* MenView = nullptr;
  QAction* MenNoZoom = nullptr;
  QAction* MenNext = nullptr;
  QAction* MenLast = nullptr;
  QAction* MenFullscreen = nullptr;
  QAction* MenSlideshow = nullptr;
  QAction* MenThumbnails = nullptr;  // checkable
  QAction* MenRefresh = nullptr;
  QMenu* MenWindow = nullptr;  // hidden; the picture windows are listed after its items
  QAction* MenAllowMultiple = nullptr;  // checkable
  QMenu* MenLanguage = nullptr;
  QAction* MenEnglish = nullptr;
  QActionGroup* LanguageGroup = nullptr;  // radio group 1 of the Language menu
  QMenu* MenUsage = nullptr;               // "?"
  QAction* MenHelp = nullptr;
  QAction* MenLicense = nullptr;
  QAction* MenReadMe = nullptr;
  QAction* MenCheckUpdate = nullptr;
  QAction* MenInfo = nullptr;

  // The picture list's popup menu.
  QMenu* PopFiles = nullptr;
  QAction* PopOpen = nullptr;
  QMenu* PopArrangeBy = nullptr;
  QAction* PopArrangeNameAsc = nullptr;
  QAction* PopArrangeNameDesc = nullptr;
  QAction* PopArrangeTypeAsc = nullptr;
  QAction* PopArrangeTypeDesc = nullptr;
  QAction* PopArrangeSizeAsc = nullptr;
  QAction* PopArrangeSizeDesc = nullptr;
  QAction* PopArrangeDateAsc = nullptr;
  QAction* PopArrangeDateDesc = nullptr;
  QAction* PopArrangeMeasurementsAsc = nullptr;
  QAction* PopArrangeMeasurementsDesc = nullptr;
  QAction* PopArrangeRandom = nullptr;
  QAction* PopClear = nullptr;
  QAction* PopAdd = nullptr;
  QAction* PopRemove = nullptr;

  // Actions holding the working shortcuts (ActList).
  QList<QAction*> ActList;
  QAction* ActOpen = nullptr;
  QAction* ActSave = nullptr;
  QAction* ActPrint = nullptr;
  QAction* ActCreateExe = nullptr;
  QAction* ActCreateGIF = nullptr;
  QAction* ActCreateSWF = nullptr;
  QAction* ActCreateAVI = nullptr;
  QAction* ActClose = nullptr;
  QAction* ActSelectAll = nullptr;
  QAction* ActNoZoom = nullptr;
  QAction* ActNext = nullptr;
  QAction* ActLast = nullptr;
  QAction* ActFullscreen = nullptr;
  QAction* ActSlideshow = nullptr;
  QAction* ActThumbnails = nullptr;
  QAction* ActRefresh = nullptr;
  QAction* ActAllowMultiple = nullptr;
  QAction* ActUsage = nullptr;
  QAction* ActArrangeRandom = nullptr;

  // ---- State, in declaration order -----------------------------------------------------------
  QString ReadMePath;
  QString LicensePath;
  // The open and save dialogs' filters of the language in use, and the picture last shown (the
  // open dialog starts there).
  QString OpenFilter, SaveFilter;
  QString LastShownPicture;
  int32_t DefaultFontHeight = 0;
  bool BatchFailed = false;

  // ---- Start-up, close, scaling, Refresh, Allow multiple (frm_lumivex.cpp) --------------------
  void FormCreate();
  void FormClose();
  void ScaleToolbarImages();
  void MenRefreshClick();
  // A message for the user: a message box, or standard error in unattended creation. As the
  // answer to the user's own command it returns once the box is closed; while another box is
  // open it takes its turn after it instead (boxes never pile up).
  void ReportMessage(const QString& text);
  // A failure: reported as above; an unattended creation then ends with exit code 1.
  void ReportFailure(const QString& text);
  // A message from a worker's result or a timer: never a box with a loop of its own, shown after
  // any box that is open; dismissed runs once the user has closed it (at once on standard error).
  void ReportLater(const QString& text, bool failure = false, std::function<void()> dismissed = {});
  // The picture holder's messages ("Could not open '...'"), from any thread: another thread's go
  // to the user-interface thread first. While a show plays they open no box: each is told once
  // per show, in the status bar and on standard error, and the show goes on.
  void ReportPictureMessage(const QString& text);

  // ---- The command line (command_line_run.cpp) ------------------------------------------------
  // Shows the command line's pictures, takes its folder, or loads its file list with the values
  // after it and runs the unattended creation they ask for; the first FormShow runs it once.
  void ExamineCommandLine();

  // ---- The window's texts and the Language menu (window_texts.cpp) -----------------------------
  void BuildShortcutCaptions();
  void SetShortcutCaption(QAction* item, uint8_t ctrl, uint8_t shift, uint8_t alt, uint8_t fKey,
                          uint8_t del, const QString& key);

  // ---- Settings, folders and fonts (window_settings.cpp) -------------------------------------
  // Puts a print preview made after the settings were read at the place they keep for it.
  void PlacePrintPreview(TFrmPrintPreview* preview);
  void CbbFolderChange();
  void CbbFolderDblClick();
  void FitOptionPages();
  // The shown window, frame included (once the system has told its size), kept on the screen.
  void KeepOnScreen();
  // Before the window is first shown: its frame's corner goes to place (kept on the screen),
  // and once the window manager has framed it, KeepFramedOnScreen keeps the whole frame, title
  // bar included, on the screen.
  void MoveFrameBeforeShow(const QPoint& place);
  void KeepFramedOnScreen();

  // ---- Information box, help and update links (help_links.cpp) -------------------------------
  void MenHelpClick();
  void MenLicenseClick();
  void MenReadMeClick();
  void MenCheckUpdateClick();

  // ---- The picture list's commands (list_commands.cpp; the list: Browser) --------------------
  void MenOpenClick();
  void MenSaveClick();
  void MenSaveAsClick();
  void BtnAddClick();
  void BtnRemoveClick();
  void BtnClearClick();
  void MenSelectAllClick();
  void MenInvertClick();
  void BtnMoveUpClick();
  void BtnMoveDownClick();
  void BtnThumbsClick();
  void PopOpenClick();
  void CbbIndTimeChange();
  void PnlIndColorClick();
  void BtnMediaClick();

  // ---- Appended slideshow (appended_show_start.cpp) -------------------------------------------
  // The player's product item, or a show without pictures: the editor takes over from the
  // played slideshow (picture_commands.cpp).
  void SwitchToEditor();

  // ---- Player commands (picture_commands.cpp) -------------------------------------------------
  // Selects and shows the picture after (forward) or before the lowest selected one; without a
  // sender (Home, End) the first or the last.
  void StepPicture(bool forward, bool withSender);
  void MenFullscreenClick();
  void MenSlideshowClick();
  // Changes the player's options as change says, keeping the rest as the player holds them.
  void ChangePlayerOptions(const std::function<void(TPlayerOptions&)>& change);

  // ---- Picture windows (picture_commands.cpp) -------------------------------------------------
  void MenNoZoomClick();
  void FocusFileList();
  void MenCloseClick();
  void MenInfoClick();
  void FormResize();
  // The print command: the print preview of the active picture.
  void MenPrintClick();

  // ---- The areas the main window composes (area_links.cpp answers their interfaces) ----------
  // The creators: slideshow executables, GIF/SWF/AVI animations and picture games.
  TCreators* Creators = nullptr;
  // What the picture windows read and move in the main window.
  std::unique_ptr<TPictureWindowHost> PictureHost;

  // ---- Run state, fonts, folder box, outside documents (frm_lumivex.cpp, window_settings.cpp) --
  // Font values of the settings file that Qt fonts do not carry.
  int32_t FontCharset = 0;
  int32_t FontColor = 0;
  // Pitch of the window's font as the settings keep it: 0 default, 1 variable, 2 fixed.
  int32_t FontPitch = 0;
  // The print preview's place as the settings file holds it, for a preview made later.
  QString PrintPreviewPlace;
  // The installation record waits for the window's first paint; the close writes it when the
  // window never painted.
  bool InstallationRecordPending = false;
  void WriteInstallationRecord();
  // Width of PnlBrowser (never under its minimum) and height of PnlBrowserTop.
  void SetBrowserSizes(int browserWidth, int topHeight);
  // Double-click on CbbFolder opens the folder browser.
  void InstallFolderBoxDoubleClick();

  // The controls (window_widgets.cpp).
  void BuildMenus();  // the menus, put on the menu bar by BuildMenuBar
  void BuildMenuBar();
  void BuildToolbar();
  void BuildBrowserPanel();
  void BuildOptionPages();
  void BuildStatusPanel();
  void BuildHiddenParts();
  // The language's filters on the file dialogs that have been made.
  void ApplyDialogFilters();
  // The file list of the command line with its values (command_line_run.cpp).
  void TakeFileList(const QString& list, const tavrolin::FileListValues& values);
  void RunUnattendedCreation(tavrolin::CreatorOutput kind, const QString& output);
  // The command line of this run, for the first FormShow.
  QStringList arguments_;
  bool command_line_given_ = false;
  bool shown_once_ = false;
  bool closed_ = false;
  // Shown but not yet framed by the window manager (MoveFrameBeforeShow), and where its frame
  // was asked to go.
  bool frame_check_pending_ = false;
  QPoint frame_place_;
  bool takes_picture_messages_ = false;
  QList<QMenu*> bar_menus_;  // made by BuildMenus, waiting for BuildMenuBar
};

// Makers of the companion forms, wired to the main window (area_links.cpp; the information box's
// in frm_info.cpp). The program entry calls them after the main window exists; MakeOnUse gives
// the print preview and the information box their makers for their first use.
void MakeOnUse(TFrmLumivex* main);
TFrmPrintPreview* NewFrmPrintPreview(TFrmLumivex* main);
TFrmProgress* NewFrmProgress(TFrmLumivex* main);
TFrmInfo* NewFrmInfo(TFrmLumivex* main);
// The areas the main window makes for itself, wired to it (area_links.cpp).
TCreators* NewCreators(TFrmLumivex* main);
std::unique_ptr<TPictureWindowHost> NewPictureWindowHost(TFrmLumivex* main);
TPictureList* NewPictureList(TFrmLumivex* main);
TFrmFullscreen* NewFrmFullscreen(TFrmLumivex* main);
