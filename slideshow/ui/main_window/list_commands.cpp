// The main window's commands on the picture list: the Edit and File menu's list commands, the
// toolbar's, the popup menu's arrangement, the option boxes that set the items' values, and the
// files dropped on the window. The list itself is the browser area's TPictureList.
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/browser/picture_list_rules.h"
#include "slideshow/ui/main_window/frm_lumivex.h"
#include "slideshow/ui/shared/color_panel.h"
#include "slideshow/ui/shared/dialog_filters.h"
#include "slideshow/ui/viewing/frm_fullscreen.h"
#include "slideshow/ui/viewing/frm_pic_child.h"

namespace rules = picture_list_rules;

namespace {

const QString kSoundFilter = QStringLiteral("Sound files (MP3,WAV)|*.mp3;*.wav");

}  // namespace

// ---- The list's values from the option pages --------------------------------------------------

void TFrmLumivex::CbbTimeChange() {
  const QString text = CbbTime->currentText();
  if (FrmFullscreen) FrmFullscreen->SetDisplayTime(rules::TimerInterval(text));
  Browser->SetAllDisplayTimes(text);
}

void TFrmLumivex::PnlColorClick(bool withSender) {
  if (withSender) {
    CldColor->setCurrentColor(TColorPanel::ToQColor(PnlColor->ColorValue()));
    if (CldColor->exec() != QDialog::Accepted) return;
    PnlColor->SetColorValue(TColorPanel::FromQColor(CldColor->selectedColor()));
  }
  if (FrmFullscreen) FrmFullscreen->SetWindowColor(PnlColor->ColorValue());
  const QString text = QString::number(PnlColor->ColorValue());
  Browser->SetAllBackColors(text);
}

void TFrmLumivex::CbbIndTimeChange() {
  const QString text = CbbIndTime->currentText();
  Browser->SetSelectedDisplayTimes(text);
}

void TFrmLumivex::PnlIndColorClick() {
  CldColor->setCurrentColor(TColorPanel::ToQColor(PnlIndColor->ColorValue()));
  if (CldColor->exec() != QDialog::Accepted) return;
  PnlIndColor->SetColorValue(TColorPanel::FromQColor(CldColor->selectedColor()));
  const QString text = QString::number(PnlIndColor->ColorValue());
  Browser->SetSelectedBackColors(text);
}

void TFrmLumivex::BtnMediaClick() {
  QStringList chosen = RunFilteredDialog(OpdFile, kSoundFilter, QString(), false);
  LblMedia->setText(chosen.isEmpty() ? QString() : chosen.first());
  LblMedia->setToolTip(LblMedia->text());
}

// ---- List commands ----------------------------------------------------------------------------

void TFrmLumivex::BtnClearClick() { Browser->Clear(); }

void TFrmLumivex::BtnRemoveClick() { Browser->RemoveSelected(); }

void TFrmLumivex::MenSelectAllClick() { Browser->SelectAll(); }

void TFrmLumivex::MenInvertClick() { Browser->InvertSelection(); }

void TFrmLumivex::BtnMoveUpClick() { Browser->MoveSelectedUp(); }

void TFrmLumivex::BtnMoveDownClick() { Browser->MoveSelectedDown(); }

void TFrmLumivex::BtnThumbsClick() {
  Browser->CompleteListFill();
  const bool shown = !Browser->ThumbnailsOn();
  if (BtnThumbs) BtnThumbs->setChecked(shown);
  if (MenThumbnails) MenThumbnails->setChecked(shown);
  Browser->SetThumbnailsShown(shown);
}

void TFrmLumivex::PopArrangeNameAscClick(QAction* item) {
  Browser->CompleteListFill();
  const std::pair<QAction*, int> codes[] = {
      {PopArrangeNameAsc, 1}, {PopArrangeNameDesc, -1}, {PopArrangeTypeAsc, 2},
      {PopArrangeTypeDesc, -2}, {PopArrangeSizeAsc, 3}, {PopArrangeSizeDesc, -3},
      {PopArrangeDateAsc, 4}, {PopArrangeDateDesc, -4}, {PopArrangeMeasurementsAsc, 6},
      {PopArrangeMeasurementsDesc, -6}, {PopArrangeRandom, 0}};
  int code = 0;
  bool known = false;
  for (const auto& [action, value] : codes) {
    if (action == item) {
      code = value;
      known = true;
    }
  }
  if (!known) return;
  Browser->Arrange(code);
  // The ten ordered choices are one radio group; Random keeps its mark until a picture is added.
  if (code != 0) {
    for (const auto& [action, value] : codes)
      if (value != 0 && action) action->setChecked(false);
  }
  item->setCheckable(true);
  item->setChecked(true);
}

void TFrmLumivex::PopOpenClick() { LisFilesDblClick(); }

void TFrmLumivex::BtnAddClick() {
  if (EditorAfterShow) OpdFile->setNameFilters(tavrolin::DialogNameFilters(ReducedFilter));
  if (OpdFile->exec() != QDialog::Accepted) return;
  for (const QString& file : OpdFile->selectedFiles()) Browser->AddFileToList(file, true);
}

// ---- File lists -------------------------------------------------------------------------------

void TFrmLumivex::MenOpenClick() {
  QStringList chosen = RunFilteredDialog(OpdFile, FileListFilter, QString(), false);
  if (chosen.isEmpty()) return;
  // A list that cannot be read stops the command: Save keeps writing to the list it had.
  if (!Browser->LoadFileList(chosen.first())) return;
  FileListName = chosen.first();
  if (ActivePicture) ActivePicture->setWindowTitle(QFileInfo(FileListName).fileName());
}

void TFrmLumivex::MenSaveClick() {
  Browser->CompleteListFill();
  if (FileListName.isEmpty()) {
    MenSaveAsClick();
    return;
  }
  if (Browser->Count() == 0) return;
  QString error;
  if (!Browser->SaveFileList(FileListName, error)) ReportFailure(error);
}

void TFrmLumivex::MenSaveAsClick() {
  Browser->CompleteListFill();
  if (Browser->Count() == 0) return;
  // A name typed without extension gets the file-list extension, not the dialog's picture one:
  // a list saved as ".bmp" could not be opened again as a file list.
  QStringList chosen = RunFilteredDialog(SvdSave, FileListFilter, QStringLiteral("lvfl"), true);
  if (chosen.isEmpty()) return;
  QString error;
  if (!Browser->SaveFileList(chosen.first(), error)) {
    ReportFailure(error);
    return;
  }
  FileListName = chosen.first();
  if (ActivePicture) ActivePicture->setWindowTitle(QFileInfo(FileListName).fileName());
}

// ---- Dropped files: the one place that takes them ---------------------------------------------

void TFrmLumivex::HandleDroppedFiles(const QStringList& paths) {
  // Asked with the names' own bytes: a folder named in an 8-bit code page is one too.
  const auto plan =
      rules::PlanDrop(paths, [](const QString& name) { return native_file_name::Stat(name).isFolder; });
  for (const rules::DropStep& step : plan) {
    switch (step.action) {
      case rules::DropAction::LoadFileList:
        Browser->LoadFileList(step.name);
        break;
      case rules::DropAction::OpenFolder:
        // The list follows the tree's change event; nothing is shown.
        Browser->ShowFolder(step.name);
        return;
      case rules::DropAction::AddPicture:
        Browser->AddFileToList(step.name, true);
        break;
    }
  }
  LisFilesDblClick();
  if (ActivePicture) UpdateStatus(ActivePicture);
}
