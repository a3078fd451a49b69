// The main window's commands around the viewing windows: showing the list's pictures in picture
// windows, the status bar, moving through the list, the full-screen player's start and options,
// the hand-over from a played slideshow to the editor, and printing the active picture.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include "slideshow/core/file_extension.h"
#include "slideshow/ui/main_window/frm_info.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/main_window/frm_lumivex.h"
#include "slideshow/ui/print/frm_print_preview.h"
#include "slideshow/ui/shared/dialog_lend.h"
#include "slideshow/ui/viewing/appended_show.h"
#include "slideshow/ui/viewing/frm_fullscreen.h"
#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/viewing/player_rules.h"
#include "slideshow/ui/viewing/viewing_host.h"

namespace {

// Whether a path is a private copy taken out of the appended slideshow.
bool IsTakenOut(TFrmLumivex& main, const QString& path) {
  // Outside an appended show, no path counts as taken out, whatever folder it lies in.
  return main.PlayingAppended && path.startsWith(appended_show::TakenOutFolder());
}

}  // namespace

// The path is not used here; the new window is added maximized and becomes ActivePicture, so the
// fit, full-screen and print commands act on it from now on.
TFrmPicChild* TFrmLumivex::CreatePictureWindow(const QString& path) {
  Q_UNUSED(path);
  auto* window = new TFrmPicChild(PictureHost.get());
  MdiArea->addSubWindow(window);
  window->showMaximized();
  ActivePicture = window;
  return window;
}

// Returns 1 once loading has started, and 0 when there is no window, no path or no regular file. A
// given storedName is used as it stands, both as the title and as the loader's name; otherwise the
// window shows the file's own name through Displayed.
int TFrmLumivex::ShowPicture(const QString& path, TFrmPicChild* window, const QString& storedName,
                             bool startingShow) {
  if (window == nullptr || path.isEmpty() || !native_file_name::Stat(path).isFile) return 0;
  window->PictureFile = path;
  window->PictureName = storedName.isEmpty() ? QFileInfo(path).fileName() : storedName;
  window->setWindowTitle(storedName.isEmpty() ? native_file_name::Displayed(window->PictureName) : storedName);
  const QString ext = file_extension::LowerOf(path);
  picture_loading::Request request;
  request.path = path;
  request.name = storedName;
  request.own_format = picture_loading::IsOwnFormat(ext);
  request.icon = ext == ".ico";
  // LowerOf gives the extension in lower case with its dot, as these comparisons expect; EXIF
  // rotation is asked for JPEG files only, and only while its box is checked.
  request.exif_rotation = (ext == ".jpg" || ext == ".jpeg") && ChkEXIFRotation->isChecked();
  request.icon_background = IconBackground;
  request.library_folder = ProgramFolder;
  // Set by the same test the caller uses to tell a taken-out copy from the user's own file.
  request.remove_after = IsTakenOut(*this, path);
  // A show holds each picture at the size its screen shows (in the screen's own pixels), not at
  // the size of the file.
  if (FrmFullscreen && (FrmFullscreen->isVisible() || startingShow))
    if (const QScreen* screen = FrmFullscreen->ShowScreen())
      request.screen = screen->geometry().size() * screen->devicePixelRatio();
  // Full pictures share the thumbnails' threads, ahead of the thumbnails waiting there.
  window->LoadPicture(request, Browser->PictureThreads());
  // The status bar follows the window just loaded, which need not be the active one.
  UpdateStatus(window);
  return 1;
}

// Goes through every selected item in turn. With multiple windows off, each item reuses
// ActivePicture, so the last item stays shown, and its colour and display time are the ones the
// player keeps. startingShow lets the load be sized for the player's screen before the player is
// visible.
void TFrmLumivex::LisFilesDblClick(bool startingShow) {
  for (const TPictureList::Item& item : Browser->SelectedItems()) {
    QString path = item.path;
    if (FrmFullscreen) {
      FrmFullscreen->SetWindowColor(BackColorOf(item.backColor));
      FrmFullscreen->SetDisplayTime(DisplayTimeOf(item.displayTime));
    }
    Browser->MarkShown(item.row);
    QString taken_out;
    // An empty path marks a picture stored inside the appended show, which is first copied out to
    // a file. If the copy yields no path, ShowPicture refuses it and nothing is removed.
    if (path.isEmpty() && PlayingAppended) {
      taken_out = appended_show::TakeOutPicture(Slideshow, item.showRow, item.row);
      path = taken_out;
    }
    LastShownPicture = path;
    // Only a dialog that already exists is updated; none is made just for this.
    if (QFileDialog* open = OpdFile.IfMade()) open->selectFile(path);
    // A new window is made when multiple windows are allowed or none is open yet; otherwise the
    // active one is reused.
    TFrmPicChild* window = (MenAllowMultiple->isChecked() || ActivePicture == nullptr)
                               ? CreatePictureWindow(path)
                               : ActivePicture;
    // The private copy has a name of its own; the picture keeps the one stored in the show. The
    // copy goes as soon as it has been read.
    if (ShowPicture(path, window, taken_out.isEmpty() ? QString() : item.name, startingShow) != 1 &&
        !taken_out.isEmpty())
      QFile::remove(taken_out);
  }
}

// A null window means the active one; with neither, nothing changes. For example, CurrentIndex 2
// of 12 rows shows " (3/12)".
void TFrmLumivex::UpdateStatus(TFrmPicChild* window) {
  if (window == nullptr) window = ActivePicture;
  if (window == nullptr) return;
  PnlFile->setText(window->PictureFile);
  LblOf->setText(" (" + QString::number(Browser->CurrentIndex() + 1) + "/" +
                 QString::number(Browser->Count()) + ")");
  // The label is resized to its new text first, because FormResize places it by its width.
  LblOf->adjustSize();
  FormResize();
}

void TFrmLumivex::MenNoZoomClick() {
  if (ActivePicture) ActivePicture->ToggleFit();
}

void TFrmLumivex::FocusFileList() {
  if (FocusListOnPointer) Browser->FocusList();
}

void TFrmLumivex::MenCloseClick() { close(); }

void TFrmLumivex::MenInfoClick() {
  if (FrmInfo) FrmInfo->exec();
}

// Right-aligns LblOf, keeping its y. For example, with PnlFile 600 wide, LblOf 50 wide and
// ScaleByDpi(30) giving 30, x = 600 - 30 - 50 = 520.
void TFrmLumivex::FormResize() {
  if (!LblOf || !PnlFile) return;
  LblOf->move(PnlFile->width() - ScaleByDpi(30) - LblOf->width(), LblOf->y());
}

// ---- Slideshow commands ---------------------------------------------------------------------

void TFrmLumivex::MenNextClick(bool withSender) { StepPicture(true, withSender); }

// Steps backward through the list.
void TFrmLumivex::MenLastClick(bool withSender) { StepPicture(false, withSender); }

// A picture is loaded only when StepSelection reports a step; withSender reaches it inverted, so
// the key handler's first and last keys pass true.
void TFrmLumivex::StepPicture(bool forward, bool withSender) {
  if (Browser->StepSelection(forward, !withSender)) LisFilesDblClick();
}

// The timer is stopped, so the player shows the current picture without advancing on its own.
void TFrmLumivex::MenFullscreenClick() {
  if (ActivePicture == nullptr || FrmFullscreen == nullptr) return;
  FrmFullscreen->StopTimer();
  FrmFullscreen->Run();
}

void TFrmLumivex::MenSlideshowClick() {
  // Selects only the first row; when that fails, nothing starts. Loading with startingShow sizes
  // the first picture for the player's screen before Run.
  if (!Browser->SelectOnly(0)) return;
  LisFilesDblClick(true);
  if (ActivePicture == nullptr || FrmFullscreen == nullptr) return;
  if (FrmFullscreen->Options().PlayAutomatically)
    FrmFullscreen->StartTimer();
  else
    FrmFullscreen->StopTimer();
  FrmFullscreen->Run();
}

// Answers whether an action was taken and the rules' own handled flag; the keypad modifier is
// passed separately because list_key takes it as its own argument.
TFrmLumivex::ListKeyResult TFrmLumivex::LisFilesKeyDown(int key, Qt::KeyboardModifiers shift) {
  const player_rules::KeyOutcome outcome =
      player_rules::list_key(key, shift, shift.testFlag(Qt::KeypadModifier));
  switch (outcome.action) {
    case player_rules::ListAction::select_all:
      Browser->SelectListedRows();
      break;
    case player_rules::ListAction::remove:
      BtnRemoveClick();
      break;
    case player_rules::ListAction::next:
      MenNextClick(true);
      break;
    case player_rules::ListAction::previous:
      MenLastClick(true);
      break;
    // The last and first keys step with withSender false, which is how StepSelection gets true.
    case player_rules::ListAction::last:
      MenLastClick(false);
      break;
    case player_rules::ListAction::first:
      MenNextClick(false);
      break;
    case player_rules::ListAction::none:
      break;
  }
  return {outcome.action != player_rules::ListAction::none, outcome.handled};
}

// ChkTavrolin can be changed only while the pop-up option is on.
void TFrmLumivex::ChkPopUpClick() {
  ChangePlayerOptions([this](TPlayerOptions& o) { o.PopupEnabled = ChkPopUp->isChecked(); });
  ChkTavrolin->setEnabled(ChkPopUp->isChecked());
}

void TFrmLumivex::ChkLoopClick() {
  ChangePlayerOptions([this](TPlayerOptions& o) { o.LoopShow = ChkLoop->isChecked(); });
}

void TFrmLumivex::ChkHidePointerClick() {
  ChangePlayerOptions([this](TPlayerOptions& o) { o.HidePointer = ChkHidePointer->isChecked(); });
}

void TFrmLumivex::ChkPlaySlideshowClick() {
  ChangePlayerOptions([this](TPlayerOptions& o) { o.PlayAutomatically = ChkPlaySlideshow->isChecked(); });
}

void TFrmLumivex::ChangePlayerOptions(const std::function<void(TPlayerOptions&)>& change) {
  if (FrmFullscreen == nullptr) return;
  // The player's own changes (its Slideshow item switches automatic play) stand: only the option
  // named changes.
  TPlayerOptions options = FrmFullscreen->Options();
  change(options);
  FrmFullscreen->SetOptions(options);
}

// Leaves the played show for the editor: the list is cleared, the creation commands are disabled
// where they exist, help is hidden, the show is emptied and resized, and EditorAfterShow is set.
void TFrmLumivex::SwitchToEditor() {
  PlayingAppended = false;
  BtnClearClick();
  for (QToolButton* button : {BtnSWF, BtnAVI})
    if (button) button->setEnabled(false);
  for (QAction* item : {MenCreateSWF, MenCreateAVI, MenCreatePuzzle,
                        MenCreateQuembitGame, MenCreateSnakesGame})
    if (item) item->setEnabled(false);
  if (MenHelp) MenHelp->setVisible(false);
  Slideshow.clear();
  Slideshow.set_size(4, 7);
  Browser->ReducePictureMask();
  EditorAfterShow = true;
}

// ---- Print ----------------------------------------------------------------------------------

void TFrmLumivex::MenPrintClick() {
  TFrmPicChild* window = ActivePicture;
  // A window whose picture has zero width has nothing to print, and no preview dialog means no
  // printing.
  if (window == nullptr || window->ImgMain->Picture().width() == 0 || FrmPrintPreview == nullptr) return;
  // Asked for from the full-screen player, the preview comes up in front of it.
  const TDialogLend lent(FrmPrintPreview, QApplication::activeModalWidget());
  FrmPrintPreview->exec();
}
