// The main window's texts: the languages list, language files applied to the window, shortcut
// texts.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <vector>

#include "slideshow/ui/shared/color_panel.h"
#include "slideshow/ui/settings/languages.h"
#include "slideshow/ui/window_tests/main_window_test_fixture.h"

namespace {

// Fixture for the main window's language handling: it writes a language list and language files
// under the program folder, then reads the language menu back as plain strings.
class LanguagesTest : public MainWindowTest {
 protected:
  // A list of two languages and their files.
  void WriteTwoLanguages(const QByteArray& defaultName) {
    // The list holds a LanguageDefault line, used when BuildLanguageMenu gets an empty name,
    // followed by LanguageName/LanguageFile pairs. The file paths are relative, and the window
    // resolves them against the program folder, as LanguageFile shows in the second test.
    Write(program + "Tavrolin_Languages.ini",
          "LanguageDefault=\"" + defaultName + "\"\r\n"
          "LanguageName=\"Deutsch\"\r\nLanguageFile=\"Lang/Tavrolin_Deutsch.ini\"\r\n"
          "LanguageName=\"Svenska\"\r\nLanguageFile=\"Lang/Tavrolin_Svenska.ini\"\r\n");
    // Each line feeds one check in the tests. m_aMenScCtrl replaces "Ctrl" in the shortcut texts.
    // A prefixed MenLicense comes before an unprefixed one. MenSave is empty, and FileHint spans
    // lines inside its quotes. Literals are split after a hex escape because the escape would
    // otherwise swallow following letters that are hex digits, such as "ff".
    Write(program + "Lang/Tavrolin_Deutsch.ini",
          "[TAVROLIN_GERMAN_MAINFORM]\r\n"
          "FrmMain.m_aMenScCtrl=\"Strg\"\r\n"
          "FrmMain.MenOpen=\"\xC3\x96" "ffnen\"\r\n"
          "FrmMain.MenNext=\"N\xC3\xA4" "chste Datei\"\r\n"
          "FrmMain.BtnAdd=\"Dateien hinzuf\xC3\xBC" "gen\"\r\n"
          "FrmMain.MenLicense=\"Lizenz\"\r\n"
          "MenLicense=\"nicht diese\"\r\n"
          "FrmMain.MenSave=\"\"\r\n"
          "FrmMain.m_aFileHint=\"Name %s\r\nTyp %s\r\nGr\xC3\xB6\xC3\x9F" "e %s KB\r\nDatum %s\"\r\n");
    // The Swedish file sets only MenOpen and has no Ctrl key, so its shortcut texts keep "Ctrl",
    // as in "...\tCtrl+O".
    Write(program + "Lang/Tavrolin_Svenska.ini", "FrmMain.MenOpen=\"\xC3\x96ppna\"\r\n");
  }
  // Builds the language menu as the user sees it, in menu order: hidden items are skipped and the
  // checked item gets a trailing "*". So {"English", "Deutsch*"} means two visible items with
  // Deutsch checked.
  QStringList LanguageItems() {
    QStringList names;
    for (QAction* a : Control<QMenu>(*window, "MenLanguage")->actions())
      if (a->isVisible()) names << a->text() + (a->isChecked() ? "*" : "");
    return names;
  }
};

// With no language list in the program folder, the menu offers only the built-in English. Every
// text then comes from the built-in table, and LanguageFile stays empty.
TEST_F(LanguagesTest, WithoutAListOnlyTheBuiltInEnglishIsOffered) {
  Make().BuildLanguageMenu(QString());
  EXPECT_EQ(LanguageItems(), QStringList{"English*"});
  // A menu item's text is its caption, a tab, then the shortcut text built from the modifier word
  // ("Ctrl") and the key.
  EXPECT_EQ(Control<QAction>(*window, "MenOpen")->text(), QString("Open\tCtrl+O"));
  EXPECT_EQ(Control<QAction>(*window, "MenNext")->text(), QString("Next file\tCtrl+F1"));
  EXPECT_EQ(Control<QAction>(*window, "MenSlideshow")->text(), QString("Slideshow\tF4"));
  EXPECT_EQ(Control<QAction>(*window, "MenHelp")->text(), QString("Help\tF1"));
  EXPECT_EQ(Control<QToolButton>(*window, "BtnNext")->toolTip(), QString("Next file"));
  EXPECT_EQ(Control<QAction>(*window, "MenAdd")->text(), QString("Add file(s) to filelist"));
  EXPECT_EQ(Control<QLabel>(*window, "LblTime")->text(), QString("Displaytime per image [msec]"));
  EXPECT_EQ(window->FileListFilter, QString("Lumivex file list|*.lvfl"));
  EXPECT_EQ(window->FileHintFormat, QString("Name %s\r\nType %s\r\nSize %s KB\r\nDate %s"));
  EXPECT_EQ(window->SavingText, QString("Please stand by... saving"));
  EXPECT_EQ(window->LanguageName, QString("English"));
  EXPECT_EQ(window->LanguageFile, QString());
  EXPECT_EQ(window->windowTitle(), QString("Tavrolin"));
}

// The German default is applied at build time. Its item is checked, LanguageFile is resolved to
// program + the listed relative path, and "Strg" from m_aMenScCtrl replaces "Ctrl" in every
// shortcut text.
TEST_F(LanguagesTest, TheListsDefaultLanguageIsAppliedAndChecked) {
  WriteTwoLanguages("Deutsch");
  Make().BuildLanguageMenu(QString());
  EXPECT_EQ(LanguageItems(), (QStringList{"English", "Deutsch*", "Svenska"}));
  EXPECT_EQ(window->LanguageName, QString("Deutsch"));
  EXPECT_EQ(window->LanguageFile, program + "Lang/Tavrolin_Deutsch.ini");
  EXPECT_EQ(Control<QAction>(*window, "MenOpen")->text(), QString::fromUtf8("\xC3\x96"
                                                                            "ffnen\tStrg+O"));
  // The popup's PopOpen has no shortcut text, yet it takes the same MenOpen caption.
  EXPECT_EQ(Control<QAction>(*window, "PopOpen")->text(), QString::fromUtf8("\xC3\x96"
                                                                            "ffnen"));
  // The file has no BtnNext key: the tool button's tooltip follows the MenNext text. Likewise the
  // MenAdd item follows the BtnAdd key.
  EXPECT_EQ(Control<QToolButton>(*window, "BtnNext")->toolTip(), QString::fromUtf8("N\xC3\xA4"
                                                                                   "chste Datei"));
  EXPECT_EQ(Control<QAction>(*window, "MenAdd")->text(), QString::fromUtf8("Dateien hinzuf\xC3\xBC"
                                                                           "gen"));
  // The prefixed line comes first and serves the key asked for without prefix.
  EXPECT_EQ(Control<QAction>(*window, "MenLicense")->text(), QString("Lizenz"));
  // An empty value counts as missing.
  EXPECT_EQ(Control<QAction>(*window, "MenSave")->text(), QString("Save\tStrg+S"));
  // A value over several lines is taken whole.
  EXPECT_EQ(window->FileHintFormat, QString::fromUtf8("Name %s\r\nTyp %s\r\nGr\xC3\xB6\xC3\x9F" "e %s KB\r\nDatum %s"));
  // Keys the file lacks keep the built-in text.
  EXPECT_EQ(Control<QAction>(*window, "MenClose")->text(), QString("Close\tStrg+Q"));
}

// When the default names no listed language, the built-in English stays checked and the texts stay
// unchanged. The listed languages are still offered.
TEST_F(LanguagesTest, ADefaultNamingNoListedLanguageLeavesTheBuiltInEnglish) {
  WriteTwoLanguages("Klingon");
  Make().BuildLanguageMenu(QString());
  EXPECT_EQ(LanguageItems(), (QStringList{"English*", "Deutsch", "Svenska"}));
  EXPECT_EQ(Control<QAction>(*window, "MenOpen")->text(), QString("Open\tCtrl+O"));
}

// "deutsch" does not match "Deutsch", so the built-in English remains. Rebuilding the same window
// with the exact name "Svenska" then applies and checks it.
TEST_F(LanguagesTest, NamesAreComparedExactly) {
  WriteTwoLanguages("");
  Make().BuildLanguageMenu("deutsch");
  EXPECT_EQ(Control<QAction>(*window, "MenOpen")->text(), QString("Open\tCtrl+O"));
  window->BuildLanguageMenu("Svenska");
  EXPECT_EQ(Control<QAction>(*window, "MenOpen")->text(), QString::fromUtf8("\xC3\x96ppna\tCtrl+O"));
  EXPECT_EQ(LanguageItems(), (QStringList{"English", "Deutsch", "Svenska*"}));
}

// A listed English placed after another language hides the built-in English item. In that case no
// visible item carries the check mark.
TEST_F(LanguagesTest, AListedEnglishHidesTheBuiltInItemUnlessItComesFirst) {
  Write(program + "Tavrolin_Languages.ini",
        "LanguageName=\"Deutsch\"\r\nLanguageFile=\"de.ini\"\r\n"
        "LanguageName=\"English\"\r\nLanguageFile=\"en.ini\"\r\n");
  Write(program + "de.ini", "FrmMain.MenOpen=\"Oeffnen\"\r\n");
  Write(program + "en.ini", "FrmMain.MenOpen=\"Open up\"\r\n");
  Make().BuildLanguageMenu(QString());
  EXPECT_FALSE(Control<QAction>(*window, "MenEnglish")->isVisible());
  EXPECT_EQ(LanguageItems(), (QStringList{"Deutsch", "English"}));

  // With English listed first, the built-in item stays visible and checked next to the listed
  // English, so the menu shows "English" twice.
  Write(program + "Tavrolin_Languages.ini",
        "LanguageName=\"English\"\r\nLanguageFile=\"en.ini\"\r\n"
        "LanguageName=\"Deutsch\"\r\nLanguageFile=\"de.ini\"\r\n");
  Make().BuildLanguageMenu(QString());
  EXPECT_TRUE(Control<QAction>(*window, "MenEnglish")->isVisible());
  EXPECT_EQ(LanguageItems(), (QStringList{"English*", "English", "Deutsch"}));
}

// The default Dansk has no file on disk. Its item is hidden, yet LanguageName and LanguageFile
// take its values. The texts stay built-in because nothing could be read.
TEST_F(LanguagesTest, AListedLanguageWithoutItsFileIsHiddenYetAppliedWhenChosen) {
  Write(program + "Tavrolin_Languages.ini",
        "LanguageDefault=\"Dansk\"\r\nLanguageName=\"Dansk\"\r\nLanguageFile=\"Tavrolin_Dansk.ini\"\r\n");
  Make().BuildLanguageMenu(QString());
  // The built-in item keeps its check mark: the checked language is not in the menu.
  EXPECT_EQ(LanguageItems(), QStringList{"English*"});
  EXPECT_EQ(window->LanguageName, QString("Dansk"));
  EXPECT_EQ(window->LanguageFile, program + "Tavrolin_Dansk.ini");
  EXPECT_EQ(Control<QAction>(*window, "MenOpen")->text(), QString("Open\tCtrl+O"));
}

// After German is applied at build, choosing Svenska with an empty file changes LanguageName. The
// German texts remain rather than falling back to the built-in ones.
TEST_F(LanguagesTest, AnEmptyLanguageFileKeepsThePreviousTexts) {
  WriteTwoLanguages("Deutsch");
  Write(program + "Lang/Tavrolin_Svenska.ini", "");
  Make().BuildLanguageMenu(QString());
  // The Svenska item is found by its text because the tests only know the menu order, not the
  // items' object names.
  QAction* svenska = nullptr;
  for (QAction* a : Control<QMenu>(*window, "MenLanguage")->actions())
    if (a->text() == "Svenska") svenska = a;
  ASSERT_NE(svenska, nullptr);
  // MenEnglishClick is the handler for every language item and is given the clicked action.
  window->MenEnglishClick(svenska);
  EXPECT_EQ(window->LanguageName, QString("Svenska"));
  EXPECT_EQ(Control<QAction>(*window, "MenOpen")->text(), QString::fromUtf8("\xC3\x96"
                                                                            "ffnen\tStrg+O"));
}

// Clicking English, Deutsch and Svenska three times over checks two things. A menu choice clears
// LanguageFollowsDefault. Repeated switches leave exactly one shortcut text on an item.
TEST_F(LanguagesTest, MenuChoicesChangeTheTextsAndCarryOneShortcutText) {
  WriteTwoLanguages("");
  Make().BuildLanguageMenu(QString());
  window->LanguageFollowsDefault = true;
  for (int round = 0; round < 3; ++round) {
    for (QAction* a : Control<QMenu>(*window, "MenLanguage")->actions()) window->MenEnglishClick(a);
  }
  // The last item clicked was Svenska; the first, the built-in English.
  EXPECT_FALSE(window->LanguageFollowsDefault);
  EXPECT_EQ(window->LanguageName, QString("Svenska"));
  // The Swedish file lacks MenNext and the Ctrl key, yet after German it shows the built-in text.
  // So a non-empty file replaces the previous language's texts, while the empty file in the
  // previous test left them.
  EXPECT_EQ(Control<QAction>(*window, "MenNext")->text(), QString("Next file\tCtrl+F1"));
  EXPECT_EQ(Control<QAction>(*window, "MenNext")->text().count('\t'), 1);
  EXPECT_EQ(Control<QToolButton>(*window, "BtnNext")->toolTip(), QString("Next file"));
  // Clicking the built-in item goes back to English with an empty LanguageFile and checks that
  // item.
  window->MenEnglishClick(Control<QAction>(*window, "MenEnglish"));
  EXPECT_EQ(window->LanguageName, QString("English"));
  EXPECT_EQ(window->LanguageFile, QString());
  EXPECT_TRUE(Control<QAction>(*window, "MenEnglish")->isChecked());
}

// An "&" in a listed name is dropped from LanguageName when the item is chosen, giving "Francais".
// The file is still applied.
TEST_F(LanguagesTest, AnAmpersandInANameIsDroppedWhenChosenFromTheMenu) {
  Write(program + "Tavrolin_Languages.ini", "LanguageName=\"Fran&cais\"\r\nLanguageFile=\"fr.ini\"\r\n");
  Write(program + "fr.ini", "FrmMain.MenOpen=\"Ouvrir\"\r\n");
  Make().BuildLanguageMenu(QString());
  // Index 0 is the built-in English, so index 1 is the first listed language. value() yields
  // nullptr when the menu has fewer items, hence the assert.
  QAction* item = Control<QMenu>(*window, "MenLanguage")->actions().value(1);
  ASSERT_NE(item, nullptr);
  window->MenEnglishClick(item);
  EXPECT_EQ(window->LanguageName, QString("Francais"));
  EXPECT_EQ(Control<QAction>(*window, "MenOpen")->text(), QString("Ouvrir\tCtrl+O"));
}

// Every key of the main window with its built-in text and the text it sets.
struct KeyTarget {
  // Key as written in a language file, with or without the "FrmMain." prefix.
  const char* key;
  // Text expected when no language file supplies the key. All of these are ASCII, so they compare
  // through fromLatin1.
  const char* builtIn;
  // Reads what the window currently shows for the key: a field, a menu title, a tooltip, a tab
  // text, a dialog's "Filter" property, or a caption.
  std::function<QString(TFrmLumivex&)> shown;
};

// Drops the shortcut text: "Open\tCtrl+O" gives "Open". A text without a tab is returned whole.
QString Caption(const QAction* a) { return a->text().section('\t', 0, 0); }

// Gathers 46 keys with their own readers, then adds 37 menu items read through Caption. That makes
// 83 entries, the count the test below expects.
std::vector<KeyTarget> MainWindowKeys() {
  using W = TFrmLumivex;
  std::vector<KeyTarget> keys = {
      {"FrmMain.m_aMenScShift", "Shift", [](W& w) { return w.ShortcutShift; }},
      {"FrmMain.m_aMenScCtrl", "Ctrl", [](W& w) { return w.ShortcutCtrl; }},
      {"FrmMain.m_aMenScAlt", "Alt", [](W& w) { return w.ShortcutAlt; }},
      {"FrmMain.m_aMenScDelete", "Del", [](W& w) { return w.ShortcutDelete; }},
      {"FrmMain.m_aMenScF", "F", [](W& w) { return w.ShortcutF; }},
      {"FrmMain.MenFile", "File", [](W& w) { return Control<QMenu>(w, "MenFile")->title(); }},
      {"FrmMain.MenEdit", "Edit", [](W& w) { return Control<QMenu>(w, "MenEdit")->title(); }},
      {"FrmMain.MenView", "View", [](W& w) { return Control<QMenu>(w, "MenView")->title(); }},
      {"FrmMain.MenWindow", "Window", [](W& w) { return Control<QMenu>(w, "MenWindow")->title(); }},
      {"FrmMain.MenLanguage", "Language", [](W& w) { return Control<QMenu>(w, "MenLanguage")->title(); }},
      {"FrmMain.MenUsage", "?", [](W& w) { return Control<QMenu>(w, "MenUsage")->title(); }},
      {"PopArrangeBy", "Arrange by", [](W& w) { return Control<QMenu>(w, "PopArrangeBy")->title(); }},
      {"FrmMain.BtnClear", "Clear filelist", [](W& w) { return Control<QToolButton>(w, "BtnClear")->toolTip(); }},
      {"FrmMain.BtnAdd", "Add file(s) to filelist", [](W& w) { return Control<QToolButton>(w, "BtnAdd")->toolTip(); }},
      {"FrmMain.BtnRemove", "Remove selected file(s)",
       [](W& w) { return Control<QToolButton>(w, "BtnRemove")->toolTip(); }},
      {"FrmMain.BtnOpenFileList", "Open filelist",
       [](W& w) { return Control<QToolButton>(w, "BtnOpenFileList")->toolTip(); }},
      {"FrmMain.BtnSaveFileList", "Save filelist",
       [](W& w) { return Control<QToolButton>(w, "BtnSaveFileList")->toolTip(); }},
      {"FrmMain.BtnMoveUp", "Move selected up", [](W& w) { return Control<QToolButton>(w, "BtnMoveUp")->toolTip(); }},
      {"FrmMain.BtnMoveDown", "Move selected down",
       [](W& w) { return Control<QToolButton>(w, "BtnMoveDown")->toolTip(); }},
      {"FrmMain.BtnThumbs", "Thumbnails", [](W& w) { return Control<QToolButton>(w, "BtnThumbs")->toolTip(); }},
      {"FrmMain.TabSlideshowOptions", "Slideshow options",
       [](W& w) { return Control<QTabWidget>(w, "PgcMain")->tabText(0); }},
      {"FrmMain.PnlColor", "Background color", [](W& w) { return Control<TColorPanel>(w, "PnlColor")->toolTip(); }},
      {"FrmMain.MenPlaySlideshow", "Play slideshow at startup",
       [](W& w) { return Control<QCheckBox>(w, "ChkPlaySlideshow")->text(); }},
      {"FrmMain.MenPopupMenu", "Popup menu", [](W& w) { return Control<QCheckBox>(w, "ChkPopUp")->text(); }},
      {"FrmMain.MenLoopSlideshow", "Loop slideshow", [](W& w) { return Control<QCheckBox>(w, "ChkLoop")->text(); }},
      {"FrmMain.CbbTime", "Displaytime per image [msec]",
       [](W& w) { return Control<QComboBox>(w, "CbbTime")->toolTip(); }},
      {"FrmMain.BtnMedia", "Background music", [](W& w) { return Control<QPushButton>(w, "BtnMedia")->toolTip(); }},
      {"FrmMain.ChkLoopBackMusic", "Loop music",
       [](W& w) { return Control<QCheckBox>(w, "ChkLoopBackMusic")->text(); }},
      {"FrmMain.TabPictureOptions", "Picture options",
       [](W& w) { return Control<QTabWidget>(w, "PgcMain")->tabText(1); }},
      {"FrmMain.LblIndTime", "Individual display time [msec]",
       [](W& w) { return Control<QLabel>(w, "LblIndTime")->text(); }},
      {"FrmMain.LblIndColor", "Individual background / transparent color",
       [](W& w) { return Control<QLabel>(w, "LblIndColor")->text(); }},
      {"FrmMain.ChkTransparent", "Use transparency",
       [](W& w) { return Control<QCheckBox>(w, "ChkTransparent")->text(); }},
      {"FrmMain.ChkCompress", "Compress [%]", [](W& w) { return Control<QCheckBox>(w, "ChkCompress")->text(); }},
      {"FrmMain.ChkKeepEXIF", "Keep EXIF/IPTC", [](W& w) { return Control<QCheckBox>(w, "ChkKeepEXIF")->text(); }},
      {"FrmMain.ChkEXIFRotation", "Rotate according to EXIF",
       [](W& w) { return Control<QCheckBox>(w, "ChkEXIFRotation")->text(); }},
      {"FrmMain.ChkSize", "Decrease size to...", [](W& w) { return Control<QCheckBox>(w, "ChkSize")->text(); }},
      {"FrmMain.LblWidth", "Width [pixels]", [](W& w) { return Control<QLabel>(w, "LblWidth")->text(); }},
      {"FrmMain.LblHeight", "Height [pixels]", [](W& w) { return Control<QLabel>(w, "LblHeight")->text(); }},
      {"FrmMain.ChkAspectRatio", "Aspect ratio", [](W& w) { return Control<QCheckBox>(w, "ChkAspectRatio")->text(); }},
      {"FrmMain.OpdFile",
       "Pictures|*.BMP;*.BW;*.CUR;*.CUT;*.DDS;*.GIF;*.ICO;*.JPEG;*.JPG;*.LIF;*.LBM;*.LMP;*.MDL;*.MNG;*.PCX;*.PCD;"
       "*.PBM;*.PGM;*.PIC*;*.PNG;*.PPM;*.PSD;*.PXR;.RGB;*.RGBA;*.SGI;*.TIF;*.TIFF;*.TGA;*.WAL;*.WMF",
       [](W& w) { return w.OpdFile->property("Filter").toString(); }},
      {"FrmMain.SvdSave", "Pictures|*.BMP;*.GIF;*.ICO;*.JPEG;*.JPG;*.WMF",
       [](W& w) { return w.SvdSave->property("Filter").toString(); }},
      {"FrmMain.m_aOpdFileReduced", "Pictures|*.BMP;*.GIF;*.ICO;*.JPEG;*.JPG;*.WMF",
       [](W& w) { return w.ReducedFilter; }},
      {"FrmMain.m_aLumivexList", "Lumivex file list|*.lvfl", [](W& w) { return w.FileListFilter; }},
      {"FrmMain.m_aMLoading", "Please stand by... loading", [](W& w) { return w.LoadingText; }},
      {"FrmMain.m_aMSaving", "Please stand by... saving", [](W& w) { return w.SavingText; }},
      {"FrmMain.m_aFileHint", "Name %s\r\nType %s\r\nSize %s KB\r\nDate %s", [](W& w) { return w.FileHintFormat; }},
  };
  // Menu items: the caption before the shortcut text.
  struct Item {
    // Key in the language file.
    const char* key;
    // Built-in caption without the shortcut text.
    const char* builtIn;
    const char* name;  // the menu item's objectName
  };
  // Unprefixed keys such as MenLicense and the PopArrange items are listed as the window looks
  // them up.
  const Item items[] = {
      {"FrmMain.MenOpen", "Open", "MenOpen"},
      {"FrmMain.MenSave", "Save", "MenSave"},
      {"FrmMain.MenSaveAs", "Save as", "MenSaveAs"},
      {"FrmMain.MenPrint", "Print", "MenPrint"},
      {"FrmMain.MenCreateEXE", "Create executable", "MenCreateEXE"},
      {"FrmMain.MenCreateGIF", "Create GIF animation", "MenCreateGIF"},
      {"FrmMain.MenCreateSWF", "Create SWF animation", "MenCreateSWF"},
      {"FrmMain.MenCreateAVI", "Create AVI clip", "MenCreateAVI"},
      {"FrmMain.MenCreatePuzzle", "Create puzzle game", "MenCreatePuzzle"},
      {"FrmMain.MenCreateQuembitGame", "Create Quembit game", "MenCreateQuembitGame"},
      {"FrmMain.MenCreateSnakesGame", "Create Snakes game", "MenCreateSnakesGame"},
      {"FrmMain.MenClose", "Close", "MenClose"},
      {"FrmMain.MenSelectAll", "Select all", "MenSelectAll"},
      {"FrmMain.MenInvert", "Invert selection", "MenInvert"},
      {"FrmMain.MenNext", "Next file", "MenNext"},
      {"FrmMain.MenLast", "Previous file", "MenLast"},
      {"FrmMain.MenNoZoom", "No zoom/page", "MenNoZoom"},
      {"FrmMain.MenFullscreen", "Fullscreen", "MenFullscreen"},
      {"FrmMain.MenSlideshow", "Slideshow", "MenSlideshow"},
      {"FrmMain.MenRefresh", "Refresh", "MenRefresh"},
      {"FrmMain.MenAllowMultiple", "Allow multiple", "MenAllowMultiple"},
      {"FrmMain.MenHelp", "Help", "MenHelp"},
      {"MenLicense", "License", "MenLicense"},
      {"MenReadMe", "Changes", "MenReadMe"},
      {"MenCheckUpdate", "Check for update", "MenCheckUpdate"},
      {"MenInfo", "Info", "MenInfo"},
      {"PopArrangeNameAsc", "Name (ascending)", "PopArrangeNameAsc"},
      {"PopArrangeNameDesc", "Name (descending)", "PopArrangeNameDesc"},
      {"PopArrangeTypeAsc", "Type (ascending)", "PopArrangeTypeAsc"},
      {"PopArrangeTypeDesc", "Type (descending)", "PopArrangeTypeDesc"},
      {"PopArrangeSizeAsc", "Size (ascending)", "PopArrangeSizeAsc"},
      {"PopArrangeSizeDesc", "Size (descending)", "PopArrangeSizeDesc"},
      {"PopArrangeDateAsc", "Date (ascending)", "PopArrangeDateAsc"},
      {"PopArrangeDateDesc", "Date (descending)", "PopArrangeDateDesc"},
      {"PopArrangeMeasurementsAsc", "Measurements(ascending)", "PopArrangeMeasurementsAsc"},
      {"PopArrangeMeasurementsDesc", "Measurements(descending)", "PopArrangeMeasurementsDesc"},
      {"PopArrangeRandom", "Random", "PopArrangeRandom"},
  };
  // Appends one reader per menu item, in the order of the table.
  for (const Item& i : items) {
    const char* name = i.name;
    // The lambda outlives items, a local array, so it copies the pointer name rather than
    // referring to i. The pointer itself points at a string literal.
    keys.push_back({i.key, i.builtIn, [name](W& w) { return Caption(Control<QAction>(w, name)); }});
  }
  return keys;
}

// First checks every key's built-in text, then checks that each key reaches its own control.
TEST_F(LanguagesTest, EveryKeyHasItsBuiltInTextAndReachesItsControl) {
  const std::vector<KeyTarget> keys = MainWindowKeys();
  // The table has 46 entries and the items add 37, giving 83.
  EXPECT_EQ(keys.size(), 84u - 1u);  // all but the pointer caption, whose wording is ours
  Make().BuildLanguageMenu(QString());
  for (const KeyTarget& k : keys) EXPECT_EQ(k.shown(*window), QString::fromLatin1(k.builtIn)) << k.key;

  // A language file giving every key its own name as text: each control shows its key.
  QByteArray file;
  // Each key's value is its own name in angle brackets, for example
  // FrmMain.MenOpen="<FrmMain.MenOpen>". A mismatch then names the control that got the wrong key.
  for (const KeyTarget& k : keys) file += QByteArray(k.key) + "=\"<" + k.key + ">\"\r\n";
  Write(program + "Tavrolin_Languages.ini", "LanguageName=\"Keys\"\r\nLanguageFile=\"keys.ini\"\r\n");
  Write(program + "keys.ini", file);
  // The list has no LanguageDefault, so the name is passed explicitly to apply the file on the
  // same window.
  window->BuildLanguageMenu("Keys");
  // Menu items compare through Caption, so the modifier word, itself replaced by
  // "<FrmMain.m_aMenScCtrl>", does not disturb the check.
  for (const KeyTarget& k : keys) EXPECT_EQ(k.shown(*window), "<" + QString::fromLatin1(k.key) + ">") << k.key;
}

// After three builds on one window, the menu must hold three items: the built-in English plus the
// two listed languages, with no copies added by rebuilding.
TEST_F(LanguagesTest, RebuildingTheMenuKeepsOneItemPerLanguage) {
  WriteTwoLanguages("");
  Make().BuildLanguageMenu(QString());
  window->BuildLanguageMenu("Deutsch");
  window->BuildLanguageMenu(QString());
  EXPECT_EQ(Control<QMenu>(*window, "MenLanguage")->actions().size(), 3);
}

}  // namespace
