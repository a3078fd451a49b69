// The main window's texts in the language in use (the settings area's language store), the
// Language menu built from the program folder's list of languages, and the shortcut texts at the
// right of menu captions.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "slideshow/ui/shared/color_panel.h"
#include "slideshow/ui/main_window/frm_lumivex.h"
#include "slideshow/ui/settings/languages.h"

QString TFrmLumivex::Translate(const QString& key, const QString& builtIn) const {
  return LanguageStore.Translate(key, builtIn);
}

void TFrmLumivex::BuildLanguageMenu(const QString& chosenName) {
  // The menu is built afresh: only MenEnglish, the built-in language, stays.
  for (QAction* a : MenLanguage->actions()) {
    if (a == MenEnglish) continue;
    MenLanguage->removeAction(a);
    LanguageGroup->removeAction(a);
    a->deleteLater();
  }
  // The built-in English texts first, so that a language file lacking some keys falls back on
  // them.
  ApplyLanguage(QString(), "English", 1);
  // Without a list of languages the built-in English is all there is.
  const TLanguageList list = ReadLanguageList(ProgramFolder);
  if (!list.Present) return;
  // No language asked for: the list's default.
  QString chosen = chosenName;
  if (chosen.isEmpty()) chosen = list.DefaultName;
  // One menu item for each name and file pair of the list, in its order; the chosen one is
  // checked and its texts applied.
  for (int i = 0; i < list.Choices.size(); ++i) {
    const QString& name = list.Choices[i].Name;
    const QString& file = list.Choices[i].File;
    auto* item = new QAction(name, MenLanguage);
    item->setObjectName("MenLanguage_" + name);
    item->setToolTip(file);
    item->setData(file);
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, item] { MenEnglishClick(item); });
    MenLanguage->addAction(item);
    // A listed language without its file is not offered, though it may still be the chosen one;
    // outside the menu's radio group, checking it leaves the shown items' check marks alone.
    if (QFileInfo(ProgramFolder + file).isFile())
      item->setActionGroup(LanguageGroup);
    else
      item->setVisible(false);
    if (name == chosen) {
      item->setChecked(true);
      ApplyLanguage(ProgramFolder + file, name, 1);
    }
    // A listed English after the first place hides the built-in one.
    const QString& next = i + 1 < list.Choices.size() ? list.Choices[i + 1].Name : list.StopName;
    if (next == "English") MenEnglish->setVisible(false);
  }
}

void TFrmLumivex::ApplyLanguage(const QString& file, const QString& name, uint8_t load) {
  LanguageName = name;
  // A language file that exists but cannot be read leaves the store as it was.
  if (load == 1) LanguageStore.LoadFile(file);
  setWindowTitle("Tavrolin");
  LanguageFile = file;

  // Every text of the window from its key, the built-in text where the file has none.
  auto T = [this](const char* key, const char* builtIn) {
    return Translate(QString::fromLatin1(key), QString::fromLatin1(builtIn));
  };
  ShortcutShift = T("FrmMain.m_aMenScShift", "Shift");
  ShortcutCtrl = T("FrmMain.m_aMenScCtrl", "Ctrl");
  ShortcutAlt = T("FrmMain.m_aMenScAlt", "Alt");
  ShortcutDelete = T("FrmMain.m_aMenScDelete", "Del");
  ShortcutF = T("FrmMain.m_aMenScF", "F");

  MenFile->setTitle(T("FrmMain.MenFile", "File"));
  MenOpen->setText(T("FrmMain.MenOpen", "Open"));
  MenSave->setText(T("FrmMain.MenSave", "Save"));
  MenSaveAs->setText(T("FrmMain.MenSaveAs", "Save as"));
  MenPrint->setText(T("FrmMain.MenPrint", "Print"));
  MenCreateEXE->setText(T("FrmMain.MenCreateEXE", "Create executable"));
  MenCreateGIF->setText(T("FrmMain.MenCreateGIF", "Create GIF animation"));
  MenCreateSWF->setText(T("FrmMain.MenCreateSWF", "Create SWF animation"));
  MenCreateAVI->setText(T("FrmMain.MenCreateAVI", "Create AVI clip"));
  MenCreatePuzzle->setText(T("FrmMain.MenCreatePuzzle", "Create puzzle game"));
  MenCreateQuembitGame->setText(T("FrmMain.MenCreateQuembitGame", "Create Quembit game"));
  MenCreateSnakesGame->setText(T("FrmMain.MenCreateSnakesGame", "Create Snakes game"));
  MenClose->setText(T("FrmMain.MenClose", "Close"));
  MenEdit->setTitle(T("FrmMain.MenEdit", "Edit"));
  MenSelectAll->setText(T("FrmMain.MenSelectAll", "Select all"));
  MenInvert->setText(T("FrmMain.MenInvert", "Invert selection"));
  MenView->setTitle(T("FrmMain.MenView", "View"));
  MenNext->setText(T("FrmMain.MenNext", "Next file"));
  MenLast->setText(T("FrmMain.MenLast", "Previous file"));
  MenNoZoom->setText(T("FrmMain.MenNoZoom", "No zoom/page"));
  MenFullscreen->setText(T("FrmMain.MenFullscreen", "Fullscreen"));
  MenSlideshow->setText(T("FrmMain.MenSlideshow", "Slideshow"));
  MenRefresh->setText(T("FrmMain.MenRefresh", "Refresh"));
  MenWindow->setTitle(T("FrmMain.MenWindow", "Window"));
  MenAllowMultiple->setText(T("FrmMain.MenAllowMultiple", "Allow multiple"));
  MenLanguage->setTitle(T("FrmMain.MenLanguage", "Language"));
  MenUsage->setTitle(T("FrmMain.MenUsage", "?"));
  MenHelp->setText(T("FrmMain.MenHelp", "Help"));

  MenLicense->setText(T("MenLicense", "License"));
  MenReadMe->setText(T("MenReadMe", "Changes"));
  MenCheckUpdate->setText(T("MenCheckUpdate", "Check for update"));
  MenInfo->setText(T("MenInfo", "Info"));
  PopArrangeBy->setTitle(T("PopArrangeBy", "Arrange by"));
  PopArrangeNameAsc->setText(T("PopArrangeNameAsc", "Name (ascending)"));
  PopArrangeNameDesc->setText(T("PopArrangeNameDesc", "Name (descending)"));
  PopArrangeTypeAsc->setText(T("PopArrangeTypeAsc", "Type (ascending)"));
  PopArrangeTypeDesc->setText(T("PopArrangeTypeDesc", "Type (descending)"));
  PopArrangeSizeAsc->setText(T("PopArrangeSizeAsc", "Size (ascending)"));
  PopArrangeSizeDesc->setText(T("PopArrangeSizeDesc", "Size (descending)"));
  PopArrangeDateAsc->setText(T("PopArrangeDateAsc", "Date (ascending)"));
  PopArrangeDateDesc->setText(T("PopArrangeDateDesc", "Date (descending)"));
  PopArrangeMeasurementsAsc->setText(T("PopArrangeMeasurementsAsc", "Measurements(ascending)"));
  PopArrangeMeasurementsDesc->setText(T("PopArrangeMeasurementsDesc", "Measurements(descending)"));
  PopArrangeRandom->setText(T("PopArrangeRandom", "Random"));

  BtnClear->setToolTip(T("FrmMain.BtnClear", "Clear filelist"));
  BtnAdd->setToolTip(T("FrmMain.BtnAdd", "Add file(s) to filelist"));
  BtnRemove->setToolTip(T("FrmMain.BtnRemove", "Remove selected file(s)"));
  BtnOpenFileList->setToolTip(T("FrmMain.BtnOpenFileList", "Open filelist"));
  BtnSaveFileList->setToolTip(T("FrmMain.BtnSaveFileList", "Save filelist"));
  BtnMoveUp->setToolTip(T("FrmMain.BtnMoveUp", "Move selected up"));
  BtnMoveDown->setToolTip(T("FrmMain.BtnMoveDown", "Move selected down"));
  BtnThumbs->setToolTip(T("FrmMain.BtnThumbs", "Thumbnails"));

  PgcMain->setTabText(PgcMain->indexOf(TabSlideshowOptions), T("FrmMain.TabSlideshowOptions", "Slideshow options"));
  PnlColor->setToolTip(T("FrmMain.PnlColor", "Background color"));
  ChkPlaySlideshow->setText(T("FrmMain.MenPlaySlideshow", "Play slideshow at startup"));
  ChkPopUp->setText(T("FrmMain.MenPopupMenu", "Popup menu"));
  ChkLoop->setText(T("FrmMain.MenLoopSlideshow", "Loop slideshow"));
  ChkHidePointer->setText(T("FrmMain.ChkHidePointer", "Hide mouse pointer"));
  CbbTime->setToolTip(T("FrmMain.CbbTime", "Displaytime per image [msec]"));
  BtnMedia->setToolTip(T("FrmMain.BtnMedia", "Background music"));
  ChkLoopBackMusic->setText(T("FrmMain.ChkLoopBackMusic", "Loop music"));
  PgcMain->setTabText(PgcMain->indexOf(TabPictureOptions), T("FrmMain.TabPictureOptions", "Picture options"));
  LblIndTime->setText(T("FrmMain.LblIndTime", "Individual display time [msec]"));
  LblIndColor->setText(T("FrmMain.LblIndColor", "Individual background / transparent color"));
  ChkTransparent->setText(T("FrmMain.ChkTransparent", "Use transparency"));
  ChkCompress->setText(T("FrmMain.ChkCompress", "Compress [%]"));
  ChkKeepEXIF->setText(T("FrmMain.ChkKeepEXIF", "Keep EXIF/IPTC"));
  ChkEXIFRotation->setText(T("FrmMain.ChkEXIFRotation", "Rotate according to EXIF"));
  ChkSize->setText(T("FrmMain.ChkSize", "Decrease size to..."));
  LblWidth->setText(T("FrmMain.LblWidth", "Width [pixels]"));
  LblHeight->setText(T("FrmMain.LblHeight", "Height [pixels]"));
  ChkAspectRatio->setText(T("FrmMain.ChkAspectRatio", "Aspect ratio"));

  const QString openFilter = T("FrmMain.OpdFile",
                               "Pictures|*.BMP;*.BW;*.CUR;*.CUT;*.DDS;*.GIF;*.ICO;*.JPEG;*.JPG;*.LIF;*.LBM;*.LMP;*.MDL;"
                               "*.MNG;*.PCX;*.PCD;*.PBM;*.PGM;*.PIC*;*.PNG;*.PPM;*.PSD;*.PXR;.RGB;*.RGBA;*.SGI;*.TIF;"
                               "*.TIFF;*.TGA;*.WAL;*.WMF");
  OpenFilter = openFilter;
  SaveFilter = T("FrmMain.SvdSave", "Pictures|*.BMP;*.GIF;*.ICO;*.JPEG;*.JPG;*.WMF");
  ApplyDialogFilters();
  ReducedFilter = T("FrmMain.m_aOpdFileReduced", "Pictures|*.BMP;*.GIF;*.ICO;*.JPEG;*.JPG;*.WMF");
  FileListFilter = T("FrmMain.m_aLumivexList", "Lumivex file list|*.lvfl");
  LoadingText = T("FrmMain.m_aMLoading", "Please stand by... loading");
  SavingText = T("FrmMain.m_aMSaving", "Please stand by... saving");
  FileHintFormat = T("FrmMain.m_aFileHint", "Name %s\r\nType %s\r\nSize %s KB\r\nDate %s");

  // Controls without keys of their own copy other texts (before any shortcut text is added).
  MenAdd->setText(BtnAdd->toolTip());
  PopAdd->setText(BtnAdd->toolTip());
  MenRemove->setText(BtnRemove->toolTip());
  PopRemove->setText(BtnRemove->toolTip());
  MenClear->setText(BtnClear->toolTip());
  PopClear->setText(BtnClear->toolTip());
  MenThumbnails->setText(BtnThumbs->toolTip());
  PopOpen->setText(MenOpen->text());
  BtnNext->setToolTip(MenNext->text());
  BtnBack->setToolTip(MenLast->text());
  BtnGIF->setToolTip(MenCreateGIF->text());
  BtnSWF->setToolTip(MenCreateSWF->text());
  BtnAVI->setToolTip(MenCreateAVI->text());
  BtnCreateEXE->setToolTip(MenCreateEXE->text());
  BtnSlideshow->setToolTip(MenSlideshow->text());
  LblBackMedia->setText(BtnMedia->toolTip());
  LblBackColor->setText(PnlColor->toolTip());
  LblTime->setText(CbbTime->toolTip());

  // The shortcut texts in this language's key names.
  BuildShortcutCaptions();
}

void TFrmLumivex::MenEnglishClick(QAction* item) {
  if (!item) return;
  // The menu closes by itself when the click has been handled; the texts are set at once, without
  // running the event loop in between.
  item->setChecked(true);
  LanguageFollowsDefault = false;
  QString name = item->text();
  name.remove('&');
  if (item == MenEnglish)
    ApplyLanguage(QString(), name, 1);
  else
    ApplyLanguage(ProgramFolder + item->data().toString(), name, 1);
}

void TFrmLumivex::SetShortcutCaption(QAction* item, uint8_t ctrl, uint8_t shift, uint8_t alt, uint8_t fKey,
                                     uint8_t del, const QString& key) {
  if (!item) return;
  item->setText(item->text() + tavrolin::ShortcutText(ctrl == 1, shift == 1, alt == 1, fKey == 1, del == 1,
                                                      ShortcutShift, ShortcutCtrl, ShortcutAlt, ShortcutF,
                                                      ShortcutDelete, key));
}

void TFrmLumivex::BuildShortcutCaptions() {
  SetShortcutCaption(MenOpen, 1, 0, 0, 0, 0, "O");
  SetShortcutCaption(MenSave, 1, 0, 0, 0, 0, "S");
  SetShortcutCaption(MenPrint, 1, 0, 0, 0, 0, "P");
  SetShortcutCaption(MenCreateEXE, 1, 0, 0, 0, 0, "E");
  SetShortcutCaption(MenCreateGIF, 1, 0, 0, 0, 0, "G");
  SetShortcutCaption(MenCreateSWF, 1, 0, 0, 0, 0, "W");
  SetShortcutCaption(MenCreateAVI, 1, 0, 0, 0, 0, "I");
  SetShortcutCaption(MenClose, 1, 0, 0, 0, 0, "Q");
  SetShortcutCaption(MenSelectAll, 1, 0, 0, 0, 0, "A");
  SetShortcutCaption(MenNoZoom, 1, 0, 0, 0, 0, "1");
  SetShortcutCaption(MenNext, 1, 0, 0, 1, 0, "1");
  SetShortcutCaption(MenLast, 1, 0, 0, 1, 0, "2");
  SetShortcutCaption(MenFullscreen, 1, 0, 0, 0, 0, "F");
  SetShortcutCaption(MenSlideshow, 0, 0, 0, 1, 0, "4");
  SetShortcutCaption(MenThumbnails, 0, 0, 0, 1, 0, "2");
  SetShortcutCaption(MenRefresh, 0, 0, 0, 1, 0, "5");
  SetShortcutCaption(MenHelp, 0, 0, 0, 1, 0, "1");
}
