// Handlers of the main window that are still to be written. Each one does nothing yet; whoever
// writes one removes its stub here and defines it in the file of its area.
#include "slideshow/ui/frm_lumivex.h"

#include <QListWidgetItem>

// ---- Picture list and folder tree ----
void TFrmLumivex::BuildBrowserControls() {}
bool TFrmLumivex::PointFileBoxAt(const QString&) { return false; }
void TFrmLumivex::RefreshFolder() {}
void TFrmLumivex::MenOpenClick() {}
void TFrmLumivex::MenSaveClick() {}
void TFrmLumivex::MenSaveAsClick() {}
void TFrmLumivex::BtnAddClick() {}
void TFrmLumivex::BtnRemoveClick() {}
void TFrmLumivex::BtnClearClick() {}
void TFrmLumivex::MenSelectAllClick() {}
void TFrmLumivex::MenInvertClick() {}
void TFrmLumivex::BtnMoveUpClick() {}
void TFrmLumivex::BtnMoveDownClick() {}
void TFrmLumivex::BtnThumbsClick() {}
void TFrmLumivex::PopArrangeNameAscClick(QAction*) {}
void TFrmLumivex::PopOpenClick() {}
void TFrmLumivex::PnlColorClick(bool) {}
void TFrmLumivex::CbbTimeChange() {}
void TFrmLumivex::CbbIndTimeChange() {}
void TFrmLumivex::PnlIndColorClick() {}
void TFrmLumivex::BtnMediaClick() {}
void TFrmLumivex::LisFilesClick() {}
void TFrmLumivex::LisFilesKeyUp(int, Qt::KeyboardModifiers) {}
QString TFrmLumivex::LisFilesInfoTip(QListWidgetItem*) { return QString(); }
void TFrmLumivex::LisFilesButtonDown(Qt::MouseButton, QPoint) {}
bool TFrmLumivex::LisFilesDragOver(QDragEnterEvent*) { return false; }
void TFrmLumivex::LisFilesDragDrop(QDropEvent*) {}
void TFrmLumivex::FlbBackChange() {}
void TFrmLumivex::FldTreeChange() {}
void TFrmLumivex::AddFileToList(const QString&, bool) {}
void TFrmLumivex::FillItemInfo(const QString&, QListWidgetItem*) {}
void TFrmLumivex::ClearListSelection() {}
void TFrmLumivex::LoadFileList(const QString&) {}
void TFrmLumivex::MoveListItem(int, int) {}
int TFrmLumivex::CompareListItems(QListWidgetItem*, QListWidgetItem*, int) { return 0; }
void TFrmLumivex::HandleDroppedFiles(const QStringList&) {}
void TFrmLumivex::ReducePictureMask() {}
void TFrmLumivex::RestorePictureMask() {}

// ---- Creators, games, print preview ----
void TFrmLumivex::MenPrintClick() {}
TFrmPrintPreview* NewFrmPrintPreview(TFrmLumivex*) { return nullptr; }

// ---- Languages, settings, help and information box ----
void TFrmLumivex::ChooseSettingsFolder() {}
void TFrmLumivex::LoadSettings() {}
void TFrmLumivex::SaveSettings() {}
void TFrmLumivex::WriteInstallationInfo() {}
void TFrmLumivex::AddRecentFolder(const QString&, bool) {}
void TFrmLumivex::CbbFolderChange() {}
void TFrmLumivex::CbbFolderDblClick() {}
void TFrmLumivex::TimInitTimer() {}
void TFrmLumivex::ApplyFont(const QFont&) {}
QString TFrmLumivex::InstallationFolder() const { return QString(); }
void TFrmLumivex::MenHelpClick() {}
void TFrmLumivex::MenLicenseClick() {}
void TFrmLumivex::MenReadMeClick() {}
void TFrmLumivex::MenCheckUpdateClick() {}
TFrmInfo* NewFrmInfo(TFrmLumivex*) { return nullptr; }
