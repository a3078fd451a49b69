// The main window's construction, scaling, help links and the single-instance lock.
#include <QAction>
#include <QEvent>
#include <QWindow>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

#include "slideshow/ui/browser/folder_tree.h"
#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/main_window/frm_info.h"
#include "slideshow/ui/window_tests/main_window_test_fixture.h"
#include "slideshow/ui/main_window/single_instance.h"
#include "slideshow/ui/shared/color_panel.h"
#include "tests/support/ui_test_events.h"

namespace {

// The switch is matched as a whole argument in either case and at any position, even as the only
// argument: "/s" and "/S" count, while "/show", a bare "s" and "-s" do not.
TEST(SingleInstance, TheSwitchIsSlashSInAnyCaseAnywhere) {
  EXPECT_TRUE(tavrolin::wants_single_instance({"Tavrolin", "/s"}));
  EXPECT_TRUE(tavrolin::wants_single_instance({"Tavrolin", "a.jpg", "/S"}));
  EXPECT_TRUE(tavrolin::wants_single_instance({"/s"}));
  EXPECT_FALSE(tavrolin::wants_single_instance({"Tavrolin", "/show", "s", "-s"}));
}

// Each path under the temporary folder is its own lock. "other" was never taken, so a start with
// the switch succeeds there. On "lock", a start without the switch takes it first; a later start
// with the switch is then refused, and another start without the switch still runs. A held lock
// therefore refuses only starts that carry the switch.
TEST(SingleInstance, ASecondStartWithTheSwitchIsRefusedWhileAnotherRuns) {
  QTemporaryDir dir;
  const std::string lock = (dir.path() + "/lock").toStdString();
  const std::string other = (dir.path() + "/other").toStdString();
  EXPECT_TRUE(tavrolin::take_instance_lock(true, other));  // nobody runs yet
  EXPECT_TRUE(tavrolin::take_instance_lock(false, lock));  // a first instance without the switch
  EXPECT_FALSE(tavrolin::take_instance_lock(true, lock));
  EXPECT_TRUE(tavrolin::take_instance_lock(false, lock));  // without the switch it always runs
}

using FrmLumivexTest = MainWindowTest;

// The names cover the toolbar, the panels, the option pages, the menu and pop-up items and the
// start timer. A missing control is reported under its own name through the streamed message.
TEST_F(FrmLumivexTest, EveryNamedControlExists) {
  Make();
  const char* names[] = {
      "PnlF", "PnlSpace", "PnlBrowser", "PnlBrowserTop", "CbbFolder", "LisFiles", "SptMain", "PgcMain",
      "TabSlideshowOptions", "TabPictureOptions", "PnlFile", "LblCoords", "LblOf", "BtnFocus",
      "LblBackColor", "PnlColor", "ChkPlaySlideshow", "ChkPopUp", "ChkLoop", "ChkHidePointer", "LblTime",
      "CbbTime", "LblBackMedia", "LblMedia", "BtnMedia", "ChkLoopBackMusic", "ChkTavrolin", "LblIndTime",
      "CbbIndTime", "LblIndColor", "PnlIndColor", "ChkTransparent", "ChkCompress", "CbbCompress", "ChkSize",
      "LblWidth", "EdtWidth", "LblHeight", "EdtHeight", "ChkAspectRatio", "ChkKeepEXIF", "ChkEXIFRotation",
      "MenOpen", "MenSave", "MenSaveAs", "MenPrint", "MenCreateEXE", "MenCreateGIF", "MenCreateSWF",
      "MenCreateAVI", "MenCreatePuzzle", "MenCreateQuembitGame", "MenCreateSnakesGame", "MenClose", "MenAdd",
      "MenRemove", "MenClear", "MenSelectAll", "MenInvert", "MenNoZoom", "MenNext", "MenLast",
      "MenFullscreen", "MenSlideshow", "MenThumbnails", "MenRefresh", "MenAllowMultiple", "MenEnglish",
      "MenHelp", "MenLicense", "MenReadMe", "MenCheckUpdate", "MenInfo", "BtnOpenFileList",
      "BtnSaveFileList", "BtnCreateEXE", "BtnGIF", "BtnSWF", "BtnAVI", "BtnBack", "BtnNext", "BtnClear",
      "BtnAdd", "BtnRemove", "BtnMoveUp", "BtnMoveDown", "BtnThumbs", "BtnSlideshow", "PopOpen",
      "PopArrangeRandom", "PopClear", "PopAdd", "PopRemove", "TimInit"};
  // findChild searches recursively, so a control anywhere below the window counts.
  for (const char* name : names) EXPECT_NE(window->findChild<QObject*>(name), nullptr) << name;
  // The dialogs are made at their first use, under their names.
  EXPECT_EQ(window->OpdFile.IfMade(), nullptr);
  // IfMade answers a dialog only if it has been made. All three are checked here, before the arrow
  // below is used, because that arrow is a first use and makes each dialog.
  EXPECT_EQ(window->SvdSave.IfMade(), nullptr);
  EXPECT_EQ(window->CldColor.IfMade(), nullptr);
  // The arrow makes each dialog now, and the dialog must already carry its name when it is made.
  EXPECT_EQ(window->OpdFile->objectName(), QString("OpdFile"));
  EXPECT_EQ(window->SvdSave->objectName(), QString("SvdSave"));
  EXPECT_EQ(window->CldColor->objectName(), QString("CldColor"));
  // The widget is named "FrmMain", while the counter further down looks for "FrmMainWindow" on the
  // platform window.
  EXPECT_EQ(window->objectName(), QString("FrmMain"));
}

// A fresh window holds these values before any settings are read: the slideshow page in front,
// "20" in the compress box, 1024 by 768 in the size boxes, and twelve time entries ending at
// 30000.
TEST_F(FrmLumivexTest, ConstructionSetsTheDesignState) {
  Make();
  // ProgramFolder is the fixture's program folder, the same folder the help and text tests below
  // write their files into.
  EXPECT_EQ(window->ProgramFolder, program);
  EXPECT_EQ(Control<QTabWidget>(*window, "PgcMain")->currentWidget(), Control<QWidget>(*window, "TabSlideshowOptions"));
  EXPECT_TRUE(Control<QCheckBox>(*window, "ChkPlaySlideshow")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(*window, "ChkPopUp")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(*window, "ChkLoop")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(*window, "ChkHidePointer")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(*window, "ChkLoopBackMusic")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(*window, "ChkTavrolin")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(*window, "ChkKeepEXIF")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(*window, "ChkEXIFRotation")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(*window, "ChkAspectRatio")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(*window, "ChkSize")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(*window, "ChkCompress")->isChecked());
  EXPECT_EQ(Control<QComboBox>(*window, "CbbCompress")->currentText(), QString("20"));
  EXPECT_EQ(Control<QLineEdit>(*window, "EdtWidth")->text(), QString("1024"));
  EXPECT_EQ(Control<QLineEdit>(*window, "EdtHeight")->text(), QString("768"));
  EXPECT_EQ(Control<QComboBox>(*window, "CbbTime")->count(), 12);
  EXPECT_EQ(Control<QComboBox>(*window, "CbbTime")->itemText(11), QString("30000"));
  EXPECT_TRUE(window->FocusListOnPointer);
  EXPECT_FALSE(window->Browser->ThumbnailsOn());
  // The icon background is white, written as a 24-bit value.
  EXPECT_EQ(window->IconBackground, 0xFFFFFFu);
  EXPECT_FALSE(window->CommandLineGiven());
  EXPECT_FALSE(Control<QMenu>(*window, "MenWindow")->menuAction()->isVisible());
}

// Only the first argument decides whether the command line counts. A missing file spoils the whole
// line even when an existing folder follows it, and a lone "/s" names nothing. An existing folder
// counts, with or without a switch after it.
TEST_F(FrmLumivexTest, TheArgumentsCountOnlyWhenTheFirstNamesSomethingThatExists) {
  QDir().mkpath(root + "pics");
  struct Case {
    QStringList arguments;
    bool given;
  };
  const Case cases[] = {
      {{}, false},
      {{"/s"}, false},
      {{root + "missing.jpg", root + "pics"}, false},
      {{root + "pics"}, true},
      {{root + "pics", "/s"}, true},
  };
  for (const Case& c : cases) {
    // Each case builds its own window through Make from that case's arguments.
    Make(c.arguments);
    EXPECT_EQ(window->CommandLineGiven(), c.given) << c.arguments.join(' ').toStdString();
  }
}

// The licence, read-me and update items hide while their text files are missing from the program
// folder, while help and info show. The third step shows that the update item appears together
// with the read-me file, not with the licence.
TEST_F(FrmLumivexTest, MissingTextsHideTheirItems) {
  Make();
  EXPECT_FALSE(Control<QAction>(*window, "MenLicense")->isVisible());
  EXPECT_FALSE(Control<QAction>(*window, "MenReadMe")->isVisible());
  EXPECT_FALSE(Control<QAction>(*window, "MenCheckUpdate")->isVisible());
  EXPECT_TRUE(Control<QAction>(*window, "MenHelp")->isVisible());
  EXPECT_TRUE(Control<QAction>(*window, "MenInfo")->isVisible());

  // The file is written before the next Make, because the new window checks the files when it is
  // built.
  Write(program + "Tavrolin_License.txt", "licence");
  Make();
  EXPECT_TRUE(Control<QAction>(*window, "MenLicense")->isVisible());
  EXPECT_FALSE(Control<QAction>(*window, "MenReadMe")->isVisible());

  Write(program + "Tavrolin_ReadMe.txt", "changes");
  Make();
  EXPECT_TRUE(Control<QAction>(*window, "MenReadMe")->isVisible());
  EXPECT_TRUE(Control<QAction>(*window, "MenCheckUpdate")->isVisible());
  // The fixture's opened list receives the addresses in the order of these two triggers, which is
  // the order checked below.
  Control<QAction>(*window, "MenLicense")->trigger();
  Control<QAction>(*window, "MenReadMe")->trigger();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(program + "Tavrolin_License.txt"));
  EXPECT_EQ(opened[1], QUrl::fromLocalFile(program + "Tavrolin_ReadMe.txt"));
}

// A language file named with the program's prefix, as in the Svenska case, opens the help file of
// that language when it exists. No language file, a missing help file (Dansk) or a language file
// with another prefix (lang.x_Svenska.ini) each fall back to the English help.
TEST_F(FrmLumivexTest, HelpOpensTheLanguagesHelpFileOrTheEnglishOne) {
  Make();
  struct Case {
    QString languageFile;
    bool ownHelpPresent;
    QString opened;
  };
  // Only the Swedish help file is written. The Danish case therefore tests a missing help file,
  // and the lang.x case a name without the prefix even though the Swedish help is present.
  Write(program + "Tavrolin_Svenska.chm", "help");
  const Case cases[] = {
      {"", false, "Tavrolin_English.chm"},
      {program + "Tavrolin_Svenska.ini", true, "Tavrolin_Svenska.chm"},
      {program + "Tavrolin_Dansk.ini", false, "Tavrolin_English.chm"},
      {program + "lang.x_Svenska.ini", false, "Tavrolin_English.chm"},
  };
  for (const Case& c : cases) {
    opened.clear();
    window->LanguageFile = c.languageFile;
    Control<QAction>(*window, "MenHelp")->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(program + c.opened)) << c.languageFile.toStdString();
  }
}

// German is set up as the default language, yet the query asks for lang=ENG together with the
// program's version, so the update page never follows the chosen language.
TEST_F(FrmLumivexTest, TheUpdatePageAsksInEnglishForThisVersionWhateverTheLanguage) {
  Write(program + "Tavrolin_Languages.ini", "LanguageDefault=\"Deutsch\"\r\nLanguageName=\"Deutsch\"\r\nLanguageFile=\"de.ini\"\r\n");
  Write(program + "de.ini", "FrmMain.MenOpen=\"Oeffnen\"\r\n");
  Make().BuildLanguageMenu(QString());
  Control<QAction>(*window, "MenCheckUpdate")->trigger();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].path(), QString("/pages/c_tavrolin.php"));
  EXPECT_EQ(opened[0].query(), QString("lang=ENG&progvers=2.090"));
  EXPECT_EQ(opened[0].scheme(), QString("http"));
}

// FormShow sets the texts and the version at each showing. A language chosen between two showings
// changes the button only at the next FormShow, as the "OK" then "Gut" checks show. The title
// stays "Info" because de.ini has no entry for it.
TEST_F(FrmLumivexTest, TheInformationBoxFollowsTheLanguageAtEachShowing) {
  Write(program + "Tavrolin_Languages.ini", "LanguageName=\"Deutsch\"\r\nLanguageFile=\"de.ini\"\r\n");
  Write(program + "de.ini", "FrmMain.BtnOk=\"Gut\"\r\n");
  Make().BuildLanguageMenu(QString());
  TFrmInfo info(window.get());
  info.FormShow();
  EXPECT_EQ(info.BtnOk->text(), QString("OK"));
  EXPECT_EQ(info.LblVersion->text(), QString("Version 2.090 (07.11.2016)"));
  window->BuildLanguageMenu("Deutsch");
  EXPECT_EQ(info.BtnOk->text(), QString("OK"));  // not before the next showing
  info.FormShow();
  EXPECT_EQ(info.BtnOk->text(), QString("Gut"));
  EXPECT_EQ(info.windowTitle(), QString("Info"));
}

// LinkOf turns a box's text into an address. The four contact boxes give mailto: with an address
// taken from their text. The Japanese and Greek boxes give a web address contained in their text.
// The Russian box gives nothing. The own mail box gives mailto: plus its whole text, and the web
// box gives its text unchanged.
TEST_F(FrmLumivexTest, TheInformationBoxLinksOpenWhatTheirBoxShows) {
  Make();
  TFrmInfo info(window.get());
  for (QLineEdit* box : {info.EdtSlovak, info.EdtPolish2, info.EdtFrench, info.EdtPortuguese}) {
    const QString link = info.LinkOf(box);
    ASSERT_TRUE(link.startsWith("mailto:")) << box->objectName().toStdString();
    // mid(7) drops exactly the seven characters of "mailto:", leaving the bare address to look for
    // in the box's text.
    EXPECT_TRUE(box->text().contains(link.mid(7))) << box->objectName().toStdString();
  }
  for (QLineEdit* box : {info.EdtJapanese, info.EdtGreek}) {
    const QString link = info.LinkOf(box);
    EXPECT_FALSE(link.isEmpty());
    EXPECT_FALSE(link.startsWith("mailto:"));
    EXPECT_TRUE(box->text().contains(link));
  }
  EXPECT_EQ(info.LinkOf(info.EdtRussian), QString());
  EXPECT_EQ(info.LinkOf(info.EdtMail), "mailto:" + info.EdtMail->text());
  EXPECT_EQ(info.LinkOf(info.EdtWeb), info.EdtWeb->text());
  // Every box is read-only, so the text its link is built from cannot be edited.
  for (QLineEdit* box : info.findChildren<QLineEdit*>()) EXPECT_TRUE(box->isReadOnly());
}

// Each box must be at least as wide as its text's advance in its own font. This is checked at the
// window's font and again at a 16-point font applied through ApplyMainFont, so no contact is cut
// off at either size.
TEST_F(FrmLumivexTest, TheInformationBoxShowsEveryContactWhole) {
  Make();
  TFrmInfo info(window.get());
  for (const QFont& font : {window->font(), QFont("DejaVu Sans", 16)}) {
    info.ApplyMainFont(font);
    info.show();
    // Layout happens through delivered events, so widths are read only after the pending events
    // pass.
    ui_test::DeliverPendingEvents();
    for (QLineEdit* box : info.findChildren<QLineEdit*>()) {
      const int needed = box->fontMetrics().horizontalAdvance(box->text());
      EXPECT_GE(box->width(), needed) << box->objectName().toStdString() << " at " << font.pointSize();
    }
    info.hide();
  }
}

TEST_F(FrmLumivexTest, TheOptionPagesGrowWithALargeFontAndKeepTheirHeightOtherwise) {
  Make();
  // The size is fixed at 1001 by 900, so the measured heights do not depend on the screen.
  window->resize(1001, 900);
  window->show();
  QFont small = window->font();
  small.setPixelSize(6);
  window->ApplyFont(small);
  ui_test::DeliverPendingEvents();
  // At a 6-pixel font the tab control keeps its height of 163. At 30 pixels it must grow past
  // that, and each page, brought to the front in turn, must be at least as tall as its layout's
  // minimum, so no option is clipped.
  EXPECT_EQ(Control<QTabWidget>(*window, "PgcMain")->height(), 163);
  QFont large = window->font();
  large.setPixelSize(30);
  window->ApplyFont(large);
  ui_test::DeliverPendingEvents();
  EXPECT_GT(Control<QTabWidget>(*window, "PgcMain")->height(), 163);
  for (QWidget* page :
       {Control<QWidget>(*window, "TabSlideshowOptions"), Control<QWidget>(*window, "TabPictureOptions")}) {
    SCOPED_TRACE(page->objectName().toStdString());
    Control<QTabWidget>(*window, "PgcMain")->setCurrentWidget(page);
    ui_test::DeliverPendingEvents();
    EXPECT_GE(page->height(), page->layout()->minimumSize().height());
  }
  window->hide();
}

// The fonts tried are 6, 13, 30 and 44 pixels. At each size the "0/0" shown by an empty list must
// fit the label's contents rectangle in both width and line height, and the label must lie inside
// PnlFile's rectangle.
TEST_F(FrmLumivexTest, TheStatusLabelShowsItsWholeTextInAnyAppliedFont) {
  Make();
  window->resize(1001, 900);
  window->show();
  for (int pixels : {6, 13, 30, 44}) {
    QFont font = window->font();
    font.setPixelSize(pixels);
    window->ApplyFont(font);
    ui_test::DeliverPendingEvents();
    QLabel* label = Control<QLabel>(*window, "LblOf");
    const QRect text = label->fontMetrics().boundingRect(label->text());
    EXPECT_EQ(label->text(), "0/0");
    EXPECT_GE(label->contentsRect().width(), text.width()) << pixels;
    EXPECT_GE(label->contentsRect().height(), label->fontMetrics().height()) << pixels;
    // Inside its panel.
    EXPECT_TRUE(Control<QLabel>(*window, "PnlFile")->rect().contains(label->geometry())) << pixels;
  }
  window->hide();
}

// Counts the times the main window's platform window became visible.
class MappedCounter : public QObject {
 public:
  // Only Show events on window-type objects named FrmMainWindow count, so widget shows are
  // ignored. Returning false passes every event on to its receiver.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWindowType() && watched->objectName() == "FrmMainWindow")
      ++mapped;
    return false;
  }
  int mapped = 0;
};

// A file list with a time opens the editor, and ShowAtStart makes the window visible. Adding the
// four zero values and an output file makes an unattended creation that never maps the window.
// WA_DontShowOnScreen stays off in both cases, so the hidden case is truly unmapped and not just
// drawn off screen.
TEST_F(FrmLumivexTest, TheWindowIsMappedOnlyAfterTheStartUpAndNeverForAnUnattendedCreation) {
  Write(root + "list.lvfl", "");
  struct Case {
    QStringList arguments;
    bool shown;
  };
  const Case cases[] = {
      {{root + "list.lvfl", "3000"}, true},  // a file list to edit: the editor opens
      {{root + "list.lvfl", "3000", "0", "0", "0", "0", root + "show.gif"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    MappedCounter counter;
    // The filter goes on the application before Make, so a show during construction is counted
    // too. It is removed before the counter leaves scope at the end of the loop body.
    qApp->installEventFilter(&counter);
    Make(c.arguments);
    window->ShowAtStart();
    ui_test::DeliverPendingEvents();
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(window->isVisible(), c.shown);
    EXPECT_FALSE(window->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_EQ(counter.mapped > 0, c.shown);
    // Hiding the window leaves the next case starting with nothing visible.
    window->hide();
  }
}

// The check mark flips alike from the click handler, from the separate ActAllowMultiple action and
// from the menu item itself. All three paths therefore move one shared state.
TEST_F(FrmLumivexTest, AllowMultipleFlipsItsCheckMark) {
  Make();
  EXPECT_FALSE(Control<QAction>(*window, "MenAllowMultiple")->isChecked());
  window->MenAllowMultipleClick();
  EXPECT_TRUE(Control<QAction>(*window, "MenAllowMultiple")->isChecked());
  Control<QAction>(*window, "ActAllowMultiple")->trigger();
  EXPECT_FALSE(Control<QAction>(*window, "MenAllowMultiple")->isChecked());
  Control<QAction>(*window, "MenAllowMultiple")->trigger();  // the menu item itself
  EXPECT_TRUE(Control<QAction>(*window, "MenAllowMultiple")->isChecked());
}

// Closing writes the settings only when LoadSettings ran in that window and no appended show is
// playing. The first window read them but plays an appended show, the second never read them, and
// neither writes the file; only the third does.
TEST_F(FrmLumivexTest, ClosingWritesTheSettingsOnlyWhenThisRunReadThem) {
  const QString ini = UserSettingsFolder() + "Tavrolin.ini";
  Make();
  window->LoadSettings();
  window->PlayingAppended = true;
  window->close();
  EXPECT_FALSE(QFileInfo::exists(ini));
  Make();
  window->close();  // never read
  EXPECT_FALSE(QFileInfo::exists(ini));
  Make();
  window->LoadSettings();
  window->close();
  EXPECT_TRUE(QFileInfo::exists(ini));
}

// MusicTempFile names a file that closing removes from disk.
TEST_F(FrmLumivexTest, ClosingDeletesTheMusicTakenOutOfAShow) {
  Make();
  Write(root + "music.mp3", "music");
  window->MusicTempFile = root + "music.mp3";
  window->close();
  EXPECT_FALSE(QFileInfo::exists(root + "music.mp3"));
}

}  // namespace

namespace {

// FormShow reads the settings, which bring the time box back to 6000, starts TimInit, and leaves
// the window open. The installation record appears only after the shown window has painted, and
// painting comes through the event loop, so the check waits for the file.
TEST_F(FrmLumivexTest, StartUpReadsTheSettingsAndWritesTheInstallationRecordOnceTheWindowHasPainted) {
  const QString record = root + "system/Korvana/Tavrolin/Installation.ini";
  Make().FormShow();
  EXPECT_EQ(Control<QComboBox>(*window, "CbbTime")->currentText(), QString("6000"));
  EXPECT_TRUE(window->LanguageFollowsDefault);
  EXPECT_FALSE(window->PlayingAppended);
  EXPECT_TRUE(Control<QTimer>(*window, "TimInit")->isActive());
  EXPECT_FALSE(window->Closed());
  window->show();
  EXPECT_TRUE(ui_test::WaitUntil([&] { return QFileInfo::exists(record); }));
  window->hide();
}

// A window closed before any paint still writes the record, so the record is written by whichever
// comes first, the paint or the close.
TEST_F(FrmLumivexTest, AWindowClosedBeforeItsFirstPaintStillWritesTheInstallationRecord) {
  Make().FormShow();
  window->close();
  EXPECT_TRUE(QFileInfo::exists(root + "system/Korvana/Tavrolin/Installation.ini"));
}

// With MakeOnUse applied, IfMade shows the info box is still unmade after the language change. The
// box made at its first use then has the window as parent and shows German at its first showing.
TEST_F(FrmLumivexTest, TheInformationBoxMadeAtItsFirstUseShowsTheChosenLanguage) {
  Write(program + "Tavrolin_Languages.ini", "LanguageName=\"Deutsch\"\r\nLanguageFile=\"de.ini\"\r\n");
  Write(program + "de.ini", "FrmMain.BtnOk=\"Gut\"\r\n");
  Make();
  MakeOnUse(window.get());
  window->BuildLanguageMenu("Deutsch");
  EXPECT_EQ(window->FrmInfo.IfMade(), nullptr);
  TFrmInfo* info = window->FrmInfo;
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->parent(), window.get());
  info->show();
  EXPECT_EQ(info->BtnOk->text(), QString("Gut"));
  EXPECT_EQ(info->LblVersion->text(), QString("Version 2.090 (07.11.2016)"));
  info->hide();
  // A later get answers the same object, so the box is made only once.
  EXPECT_EQ(window->FrmInfo.get(), info);  // made once
}

// SavePath.ini points ApplicationStorage at the Settings folder, which makes a portable start. No
// installation record is written, and closing puts the settings file into that folder.
TEST_F(FrmLumivexTest, APortableStartWritesNoInstallationRecord) {
  QDir().mkpath(program + "Settings");
  Write(program + "SavePath.ini", "ApplicationStorage=\"Settings\"\r\n");
  Make().FormShow();
  EXPECT_FALSE(QFileInfo::exists(root + "system/Korvana/Tavrolin/Installation.ini"));
  window->close();
  EXPECT_TRUE(QFileInfo::exists(program + "Settings/Tavrolin.ini"));
}

// The folder argument stays in StartFolder until the start timer runs. TimInitTimer then empties
// it, stops the timer and moves the tree there. Both paths pass through cleanPath before they are
// compared, so separators and trailing slashes cannot differ.
TEST_F(FrmLumivexTest, AFolderArgumentBecomesTheStartFolderUntilTheStartTimer) {
  QDir().mkpath(root + "pics");
  Make({root + "pics"}).FormShow();
  EXPECT_EQ(window->StartFolder, root + "pics");
  window->TimInitTimer();
  EXPECT_TRUE(window->StartFolder.isEmpty());
  EXPECT_FALSE(Control<QTimer>(*window, "TimInit")->isActive());
  // The tree has moved there.
  ASSERT_NE(window->Browser->FolderTree(), nullptr);
  EXPECT_EQ(QDir::cleanPath(window->Browser->FolderTree()->GetDirectory()), QDir::cleanPath(root + "pics"));
}

TEST_F(FrmLumivexTest, WithoutAFolderArgumentTheStartTimerSelectsTheDesktopEvenBeforeAnyPaint) {
  // The tree reads its nodes after its first paint; a start timer that comes first (a window
  // never drawn) still finds the desktop.
  Make().FormShow();
  TFolderTree* tree = window->Browser->FolderTree();
  ASSERT_NE(tree, nullptr);
  // The handler is called directly, with no paint having happened yet, and the desktop node must
  // exist and be selected all the same.
  window->TimInitTimer();
  ASSERT_NE(tree->DesktopNode(), nullptr);
  EXPECT_EQ(tree->GetDirectory(), tree->DesktopPath());
}

// After the list come, in order, a time of 2500, a colour of 255, a width of 640, a height of 0
// and compression 30. The nonzero width checks the size box and the compression value checks its
// box, while the zero height leaves 768 in place. With no output named, the window stays open and
// outside batch mode.
TEST_F(FrmLumivexTest, AFileListWithoutAnOutputKeepsTheWindowOpenWithItsValues) {
  Write(root + "list.lvfl", "");
  Make({root + "list.lvfl", "2500", "255", "640", "0", "30"}).FormShow();
  EXPECT_FALSE(window->Closed());
  EXPECT_FALSE(window->BatchMode);
  EXPECT_TRUE(window->Browser->SkipFolderChange());
  EXPECT_EQ(Control<QComboBox>(*window, "CbbTime")->currentText(), QString("2500"));
  EXPECT_EQ(Control<TColorPanel>(*window, "PnlColor")->ColorValue(), 255u);
  EXPECT_EQ(Control<QLineEdit>(*window, "EdtWidth")->text(), QString("640"));
  EXPECT_EQ(Control<QLineEdit>(*window, "EdtHeight")->text(), QString("768"));  // "0" leaves it as it was
  EXPECT_TRUE(Control<QCheckBox>(*window, "ChkSize")->isChecked());
  EXPECT_EQ(Control<QComboBox>(*window, "CbbCompress")->currentText(), QString("30"));
  EXPECT_TRUE(Control<QCheckBox>(*window, "ChkCompress")->isChecked());
}

// A "/S" after a picture is not taken as a second picture. FormShow throws nothing, the window
// stays open, and the list holds the one bitmap.
TEST_F(FrmLumivexTest, TheSingleInstanceSwitchAfterAPictureIsNoPicture) {
  QDir().mkpath(root + "pics");
  ASSERT_TRUE(QImage(4, 3, QImage::Format_RGB32).save(root + "pics/a.bmp"));
  Make({root + "pics/a.bmp", "/S"});
  EXPECT_NO_THROW(window->FormShow());
  EXPECT_FALSE(window->Closed());
  EXPECT_EQ(ListControl(*window)->count(), 1);
}

// A folder under the list's name exists but cannot be read as a list. The unattended creation
// therefore closes the window with exit code 1 and writes no GIF.
TEST_F(FrmLumivexTest, AnUnattendedCreationFromAListThatCannotBeReadEndsWithAFailure) {
  QDir().mkpath(root + "list.lvfl");  // a folder: it exists but cannot be read as a list
  Make({root + "list.lvfl", "3000", "0", "0", "0", "0", root + "out.gif"}).FormShow();
  EXPECT_TRUE(window->Closed());
  EXPECT_EQ(window->ExitCode(), 1);
  EXPECT_FALSE(QFileInfo::exists(root + "out.gif"));
}

// ".txt" matches no output kind, so nothing is created. Unlike a failed creation, this case leaves
// the window open.
TEST_F(FrmLumivexTest, AnUnknownOutputExtensionCreatesNothing) {
  Write(root + "list.lvfl", "");
  Make({root + "list.lvfl", "3000", "0", "0", "0", "0", root + "out.txt"}).FormShow();
  EXPECT_FALSE(window->Closed());
  EXPECT_FALSE(QFileInfo::exists(root + "out.txt"));
}

// At 144 pixels per inch a 16-pixel list becomes 24 pixels, since 16 × 144 / 96 = 24, and every
// image in it is resized to 24 by 24. At 96 the factor is one, so the 24 stays 24.
TEST_F(FrmLumivexTest, ImageListsGrowWithTheScreensResolution) {
  Make();
  window->PixelsPerInch = 144;
  TImageList list;
  list.Width = 16;
  list.Height = 16;
  QPixmap image(16, 16);
  image.fill(Qt::red);
  list.Images = {image, image};
  window->ScaleImageList(list, QColor(0, 255, 255));
  EXPECT_EQ(list.Width, 24);
  EXPECT_EQ(list.Height, 24);
  ASSERT_EQ(list.Images.size(), 2);
  EXPECT_EQ(list.Images[1].size(), QSize(24, 24));
  window->PixelsPerInch = 96;
  window->ScaleImageList(list, QColor(0, 255, 255));
  EXPECT_EQ(list.Width, 24);  // at 96 nothing changes
}

// The toolbar's pictures are kept in the program as pixels: each button shows the standard
// picture of its command, whole, at the toolbar's size.
TEST_F(FrmLumivexTest, EveryToolbarButtonShowsTheStandardPictureOfItsCommand) {
  // The reference pictures are Fusion's standard icons, taken at 16 by 16 and scaled smoothly to
  // the toolbar's icon size.
  Make();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  ASSERT_TRUE(fusion);
  const struct {
    const char* button;
    QStyle::StandardPixmap picture;
  } cases[] = {
      {"BtnOpenFileList", QStyle::SP_DialogOpenButton}, {"BtnSaveFileList", QStyle::SP_DialogSaveButton},
      {"BtnCreateEXE", QStyle::SP_ComputerIcon},        {"BtnGIF", QStyle::SP_FileDialogContentsView},
      {"BtnSWF", QStyle::SP_MediaPlay},                 {"BtnAVI", QStyle::SP_MediaVolume},
      {"BtnBack", QStyle::SP_ArrowBack},                {"BtnNext", QStyle::SP_ArrowForward},
      {"BtnClear", QStyle::SP_DialogResetButton},       {"BtnAdd", QStyle::SP_FileDialogNewFolder},
      {"BtnRemove", QStyle::SP_TrashIcon},              {"BtnMoveUp", QStyle::SP_ArrowUp},
      {"BtnMoveDown", QStyle::SP_ArrowDown},            {"BtnThumbs", QStyle::SP_FileDialogDetailedView},
      {"BtnSlideshow", QStyle::SP_MediaSeekForward},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    auto* button = window->findChild<QToolButton*>(c.button);
    ASSERT_NE(button, nullptr);
    // The toolbar's icon size gives the side at which both pictures are compared.
    const QSize side = Control<QToolBar>(*window, "PnlF")->iconSize();
    // Both images are converted to ARGB32, so pixel() reads the same layout from each.
    const QImage shown = button->icon().pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected = fusion->standardIcon(c.picture)
                                .pixmap(16, 16)
                                .toImage()
                                .scaled(side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), expected.size());
    // Pixel by pixel: the style's images may carry a colour space, which a picture never uses.
    int different = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) different += shown.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(different, 0);
  }
}

}  // namespace
