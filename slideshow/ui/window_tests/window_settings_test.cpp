// The main window's settings: the settings folder, Tavrolin.ini, the installation record, recent
// folders and window places.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "slideshow/ui/print/frm_print_preview.h"
#include "slideshow/ui/window_tests/main_window_test_fixture.h"
#include "slideshow/ui/settings/settings_files.h"
#include "tests/support/ui_test_events.h"

namespace {

using SettingsTest = MainWindowTest;

TEST_F(SettingsTest, WithoutSavePathTheSettingsLiveInThePerUserFolder) {
  Make();
  EXPECT_FALSE(window->PortableSettings);
  EXPECT_EQ(window->SettingsFolder, UserSettingsFolder());
  EXPECT_TRUE(QFileInfo(UserSettingsFolder()).isDir());
}

TEST_F(SettingsTest, ARelativeApplicationStorageNextToTheProgramBecomesTheSettingsFolder) {
  QDir().mkpath(program + "Settings");
  Write(program + "SavePath.ini", "ApplicationStorage=\"Settings\"\r\n");
  Make();
  EXPECT_TRUE(window->PortableSettings);
  EXPECT_EQ(window->SettingsFolder, program + "Settings/");
  EXPECT_EQ(QDir::currentPath() + "/", program);
}

TEST_F(SettingsTest, AnApplicationStorageNamingNoFolderGivesThePerUserFolder) {
  const QByteArray values[] = {"ApplicationStorage=\"Missing\"\r\n", "Other=\"x\"\r\n", ""};
  for (const QByteArray& v : values) {
    Write(program + "SavePath.ini", v);
    Make();
    EXPECT_FALSE(window->PortableSettings) << v.constData();
    EXPECT_EQ(window->SettingsFolder, UserSettingsFolder()) << v.constData();
  }
}

// Saves recent folders, language and font choice, then starts a fresh window from the same file to
// check that each value is written in the expected form and read back.
TEST_F(SettingsTest, SavedSettingsComeBackAtTheNextStart) {
  QDir().mkpath(root + "pics/a");
  QDir().mkpath(root + "pics/b");
  Make();
  window->AddRecentFolder(root + "pics/a", true);
  window->AddRecentFolder(root + "pics/b", true);
  // A path that is not a directory is not added to the recent list, so only a and b reach the
  // file.
  window->AddRecentFolder(root + "pics/gone", true);  // no such folder: not taken
  window->LanguageFollowsDefault = false;
  window->LanguageName = "Deutsch";
  window->UseFontHeight = true;
  window->SaveSettings();
  const QByteArray ini = Read(UserSettingsFolder() + "Tavrolin.ini");
  EXPECT_TRUE(ini.contains("<RecentFolder>" + (root + "pics/b").toLocal8Bit() + "</RecentFolder>"));
  // The newest folder is written first: b, added after a, comes before it in the file.
  EXPECT_LT(ini.indexOf("pics/b<"), ini.indexOf("pics/a<"));
  EXPECT_TRUE(ini.contains("<LanguageName>Deutsch</LanguageName>"));
  EXPECT_TRUE(ini.contains("<UseFontHeight>1</UseFontHeight>"));
  // The keys must appear in this order. Each tag's offset has to be greater than the previous one,
  // starting from -1, so a key missing from the file (offset -1) fails as well.
  const char* keys[] = {"RecentFolder", "WindowPos", "BrowserWidth", "BrowserHeight", "Thumbnails",
                        "LanguageName", "UseBuildInFont", "UseFontSettings", "UseFontHeight",
                        "FontDefName", "FontDefColor", "FontDefHeight", "FontDefSize", "FontDefPitch",
                        "FontDefCharset"};
  int last = -1;
  for (const char* k : keys) {
    const int at = ini.indexOf(QByteArray("<") + k + ">");
    EXPECT_GT(at, last) << k;
    last = at;
  }

  // Removing a after the save checks that loading drops a folder that vanished between runs, not
  // only one that was missing when it was added.
  QDir().rmdir(root + "pics/a");
  Make();
  window->LoadSettings();
  EXPECT_EQ(Control<QComboBox>(*window, "CbbFolder")->count(), 1);  // a folder gone meanwhile is dropped
  EXPECT_EQ(Control<QComboBox>(*window, "CbbFolder")->itemText(0), root + "pics/b");
  // Loading fills the folder list but leaves nothing selected in it.
  EXPECT_EQ(Control<QComboBox>(*window, "CbbFolder")->currentText(), QString());
  EXPECT_TRUE(window->UseFontHeight);
  EXPECT_FALSE(window->LanguageFollowsDefault);
}

TEST_F(SettingsTest, FourteenRecentFoldersKeepTheFirstElevenAndTheLast) {
  // Fourteen existing folders r00 to r13 in a hand-written file. The list keeps twelve: indexes 0
  // to 10 hold r00 to r10, and index 11 holds r13, so r11 and r12 are dropped.
  QByteArray ini = "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n";
  for (int i = 0; i < 14; ++i) {
    // The two-digit zero padding makes i = 3 give r03 and i = 10 give r10, so the names sort in
    // file order.
    const QString folder = root + QString("r%1").arg(i, 2, 10, QChar('0'));
    QDir().mkpath(folder);
    ini += "  <RecentFolder>" + folder.toLocal8Bit() + "</RecentFolder>\r\n";
  }
  ini += "</InitFile>\r\n";
  Write(UserSettingsFolder() + "Tavrolin.ini", ini);
  Make().LoadSettings();
  ASSERT_EQ(Control<QComboBox>(*window, "CbbFolder")->count(), 12);
  EXPECT_EQ(Control<QComboBox>(*window, "CbbFolder")->itemText(10), root + "r10");
  EXPECT_EQ(Control<QComboBox>(*window, "CbbFolder")->itemText(11), root + "r13");
}

TEST_F(SettingsTest, WithoutASettingsFileTheLanguageFollowsTheDefaultAndAnEmptyNameIsSaved) {
  // With a default language and no settings file, the language follows that default. In memory the
  // name is the default's, but the saved LanguageName is empty rather than that name.
  Write(program + "Tavrolin_Languages.ini",
        "LanguageDefault=\"Deutsch\"\r\nLanguageName=\"Deutsch\"\r\nLanguageFile=\"de.ini\"\r\n");
  Write(program + "de.ini", "FrmMain.MenOpen=\"Oeffnen\"\r\n");
  Make().BuildLanguageMenu(QString());
  window->LoadSettings();
  EXPECT_TRUE(window->LanguageFollowsDefault);
  EXPECT_EQ(window->LanguageName, QString("Deutsch"));
  window->SaveSettings();
  EXPECT_TRUE(Read(UserSettingsFolder() + "Tavrolin.ini").contains("<LanguageName></LanguageName>"));
}

TEST_F(SettingsTest, AStoredLanguageIsChosenAtLoad) {
  // This languages file has no LanguageDefault. The name stored in the settings file picks the
  // language, and the menu text then comes from de.ini with the shortcut after a tab.
  Write(program + "Tavrolin_Languages.ini", "LanguageName=\"Deutsch\"\r\nLanguageFile=\"de.ini\"\r\n");
  Write(program + "de.ini", "FrmMain.MenOpen=\"Oeffnen\"\r\n");
  Write(UserSettingsFolder() + "Tavrolin.ini",
        "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <LanguageName>Deutsch</LanguageName>\r\n</InitFile>\r\n");
  Make().BuildLanguageMenu(QString());
  window->LoadSettings();
  EXPECT_FALSE(window->LanguageFollowsDefault);
  EXPECT_EQ(Control<QAction>(*window, "MenOpen")->text(), QString("Oeffnen\tCtrl+O"));
}

TEST_F(SettingsTest, TheInstallationRecordIsWrittenOnceForThisVersion) {
  tavrolin::WriteInstallationInfo(Make().ProgramFolder);
  const QString path = root + "system/Korvana/Tavrolin/Installation.ini";
  const QByteArray record = Read(path);
  ASSERT_FALSE(record.isEmpty());
  // The record must begin with these lines in this order. The 19 characters after the InstallDate
  // quote must parse as yyyy-MM-dd HH:mm:ss.
  const QByteArray expectedStart = "InstallationDirectory=\"" + program.toLocal8Bit() +
                                   "\"\r\nLanguageFile=\"Tavrolin_Languages.ini\"\r\n"
                                   "IniFile=\"Tavrolin.ini\"\r\nVersion=\"Version 2.090 (07.11.2016)\"\r\n"
                                   "InstallDate=\"";
  EXPECT_TRUE(record.startsWith(expectedStart)) << record.constData();
  const QByteArray date = record.mid(expectedStart.size(), 19);
  EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(date), "yyyy-MM-dd HH:mm:ss").isValid()) << date.constData();

  // The same version: the record stays as it is.
  Write(path, "Version=\"Version 2.090 (07.11.2016)\"\r\nMarker=\"kept\"\r\n");
  tavrolin::WriteInstallationInfo(window->ProgramFolder);
  EXPECT_TRUE(Read(path).contains("Marker"));
  // Another version: rewritten.
  Write(path, "Version=\"Version 2.080\"\r\nMarker=\"old\"\r\n");
  tavrolin::WriteInstallationInfo(window->ProgramFolder);
  EXPECT_FALSE(Read(path).contains("Marker"));
}

TEST_F(SettingsTest, ASaveThatCannotBeWrittenWholeKeepsTheOldFile) {
  const QString ini = UserSettingsFolder() + "Tavrolin.ini";
  const QByteArray old = "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <Thumbnails>1</Thumbnails>\r\n</InitFile>\r\n";
  Write(ini, old);
  Make().LoadSettings();
  // Writes past 64 bytes fail, as on a full disk.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Once the file size limit is passed, the process is sent SIGXFSZ, whose default action ends it.
  // With the signal ignored, the write fails instead, and the save sees a failure.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  window->SaveSettings();
  // The limit and the signal handler are put back straight after the save, before the checks that
  // follow.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldSignal);
  // The failed save leaves the earlier file byte for byte; it is not replaced by the part that was
  // written.
  EXPECT_EQ(Read(ini), old);
  // With the limit lifted, the same window saves in full, so the failed attempt left it able to
  // save again.
  window->SaveSettings();
  EXPECT_TRUE(Read(ini).contains("<FontDefCharset>"));
}

// Fills a file system until a write fails for want of space.
void FillUp(const QString& file) {
  // FillUp opens the file with O_TRUNC, so an existing filler starts again from empty.
  const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'x');
  // Writes 4096-byte blocks until write returns 0 or -1.
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // errno is kept before close, which could otherwise change it.
  const int error = errno;
  ::close(fd);
  // Only ENOSPC counts as a full disk; any other failure fails the test.
  ASSERT_EQ(error, ENOSPC);
}

// The settings folder on a small file system of its own, filled up before the window closes:
// closing it as a user does says, in the language in use and while the window is still there,
// that the settings could not be saved, and the old file stays as it was.
TEST_F(SettingsTest, ASettingsFileThatCannotBeWrittenAtCloseIsReportedAndTheOldOneStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "a full disk is made by mounting a small tmpfs, which needs root";
  const QString folder = UserSettingsFolder();
  QDir().mkpath(folder);
  // The 64 KiB size lets FillUp use up the whole file system in a few blocks.
  if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs on the settings folder: " << std::strerror(errno);
  // The guard detaches the mount on every exit from the test, failed ASSERTs and skips after this
  // point included. MNT_DETACH lets it go even while files on it are still open.
  struct Unmount {
    QByteArray path;
    ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
  } unmount{QFile::encodeName(folder)};
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", (root + "home").toLocal8Bit());  // the start timer lists this empty folder
  QDir().mkpath(root + "home");

  const QString ini = folder + "Tavrolin.ini";
  const QByteArray old = "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <BrowserWidth>300</BrowserWidth>\r\n</InitFile>\r\n";
  struct Case {
    const char* language;
    QString message;
  };
  // Each expected message is the text for its language followed by the quoted path of the settings
  // file.
  const Case cases[] = {
      {"English", "Could not save the settings to '" + ini + "'"},
      {"Deutsch", QString::fromUtf8("Die Einstellungen lie\xc3\x9f" "en sich nicht speichern in '") + ini + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // Removing the languages file first leaves the English case with the built-in text. The German
    // case writes a languages file and de.ini that carries this message.
    QFile::remove(program + "Tavrolin_Languages.ini");
    if (QByteArray(c.language) == "Deutsch") {
      Write(program + "Tavrolin_Languages.ini",
            "LanguageDefault=\"Deutsch\"\r\nLanguageName=\"Deutsch\"\r\nLanguageFile=\"de.ini\"\r\n");
      Write(program + "de.ini",
            "FrmMain.m_aMSettingsNotSaved=\"Die Einstellungen lie\xc3\x9f" "en sich nicht speichern in\"\r\n");
    }
    Write(ini, old);
    Make().ShowAtStart();
    ASSERT_TRUE(window->SettingsRead);
    // The file system is filled only after start-up, so reading the settings succeeds and only the
    // save at close meets a full disk.
    FillUp(folder + "filler");

    // The message box is read and answered with its OK button once it shows.
    QString shown;
    bool windowThere = false;
    QTimer watch;
    // Polls every 20 ms. The box runs its own event loop inside the close handling, so the timer
    // fires while it is open, records its text and whether the main window is still visible, then
    // presses OK.
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        watch.stop();
        shown = box->text();
        windowThere = window->isVisible();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        return;
      }
    });
    watch.start(20);
    // Closed as the window system asks when the user closes the window.
    QCloseEvent close;
    // The close event goes to the window handle, as the window system sends it, rather than
    // through QWidget::close.
    QCoreApplication::sendEvent(window->windowHandle(), &close);
    // Stopped again in case no box appeared, so the timer does not run into the next case.
    watch.stop();
    EXPECT_EQ(shown, c.message);
    EXPECT_TRUE(windowThere);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Read(ini), old);
    // Freeing the space lets the next case start on an empty file system.
    QFile::remove(folder + "filler");
  }
  qputenv("HOME", home);
}

TEST_F(SettingsTest, ThePrintPreviewsPlaceIsReadAndWrittenAfterTheMainWindows) {
  Write(UserSettingsFolder() + "Tavrolin.ini",
        "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <WindowPos_PrintPreview>30;40;500;400</WindowPos_PrintPreview>\r\n"
        "</InitFile>\r\n");
  Make();
  TFrmPrintPreview& preview = *NewFrmPrintPreview(window.get());  // the main window owns it
  // A normal window state lets the stored position and size apply as given.
  preview.setWindowState(Qt::WindowNoState);
  window->LoadSettings();
  EXPECT_EQ(preview.pos(), QPoint(30, 40));
  EXPECT_EQ(preview.size(), QSize(500, 400));
  EXPECT_FALSE(preview.RestoringPlace);
  window->SaveSettings();
  const QByteArray ini = Read(UserSettingsFolder() + "Tavrolin.ini");
  const int main = ini.indexOf("<WindowPos>");
  const int place = ini.indexOf("<WindowPos_PrintPreview>30;40;500;400</WindowPos_PrintPreview>");
  // The preview's entry must come after the main window's WindowPos and before BrowserWidth.
  EXPECT_GT(place, main);
  EXPECT_LT(place, ini.indexOf("<BrowserWidth>"));
}

// The print preview's line of a settings file (the main window's own place, unshown here, is
// another matter).
QByteArray PreviewEntry(const QByteArray& ini) {
  // Returns the text from the tag up to the end of its line, or empty when there is no tag.
  // Without a following CRLF, the length passed to mid is negative and the rest of the array is
  // returned.
  const int start = ini.indexOf("<WindowPos_PrintPreview>");
  return start < 0 ? QByteArray() : ini.mid(start, ini.indexOf("\r\n", start) - start);
}

TEST_F(SettingsTest, APrintPreviewMadeAtItsFirstUseOpensAtItsSavedPlace) {
  const QByteArray saved =
      "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <WindowPos_PrintPreview>30;40;500;400</WindowPos_PrintPreview>\r\n"
      "</InitFile>\r\n";
  // What a run that made the preview with the window wrote at its close.
  Write(UserSettingsFolder() + "Tavrolin.ini", saved);
  Make();
  // The preview is made at start here, to record what a save writes in that case.
  NewFrmPrintPreview(window.get());
  window->LoadSettings();
  window->SaveSettings();
  const QByteArray madeAtStart = PreviewEntry(Read(UserSettingsFolder() + "Tavrolin.ini"));
  ASSERT_FALSE(madeAtStart.isEmpty());

  // Made at its first use: nothing at start, the saved place when it is made.
  Write(UserSettingsFolder() + "Tavrolin.ini", saved);
  Make();
  // With MakeOnUse, the preview is created only when first used.
  MakeOnUse(window.get());
  window->LoadSettings();
  // IfMade returning null shows that loading the settings did not create the preview.
  EXPECT_EQ(window->FrmPrintPreview.IfMade(), nullptr);
  // Converting to the pointer creates the preview at this point, already placed at the position
  // and size loaded earlier.
  TFrmPrintPreview* preview = window->FrmPrintPreview;
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->parent(), window.get());
  EXPECT_EQ(preview->pos(), QPoint(30, 40));
  EXPECT_EQ(preview->size(), QSize(500, 400));
  EXPECT_FALSE(preview->RestoringPlace);

  // A run that never opened it writes the same place as before.
  Write(UserSettingsFolder() + "Tavrolin.ini", saved);
  Make();
  MakeOnUse(window.get());
  window->LoadSettings();
  window->SaveSettings();
  // A run that never made the preview still writes the loaded place unchanged, so the entry
  // matches the one from a run that made it at start.
  EXPECT_EQ(PreviewEntry(Read(UserSettingsFolder() + "Tavrolin.ini")), madeAtStart);
}

TEST_F(SettingsTest, DamagedSettingsFilesStartWithUsableValues) {
  const QByteArray head = "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n";
  // Cases: binary bytes, a file cut short mid-tag, extreme negative and positive integers,
  // all-maximum values, and empty names.
  const QByteArray cases[] = {
      QByteArray("\x00\x01\xFF\xFE binary", 12),
      head + "  <WindowPos>1;2",  // cut short
      head + "  <WindowPos>-2147483648;-2147483648;2147483647;2147483647</WindowPos>\r\n"
             "  <BrowserWidth>2147483647</BrowserWidth>\r\n  <BrowserHeight>-2147483648</BrowserHeight>\r\n"
             "  <UseFontHeight>1</UseFontHeight>\r\n  <FontDefHeight>-2147483648</FontDefHeight>\r\n"
             "  <FontDefPitch>-7</FontDefPitch>\r\n  <FontDefCharset>99999</FontDefCharset>\r\n</InitFile>\r\n",
      head + "  <UseFontHeight>1</UseFontHeight>\r\n  <FontDefHeight>2147483647</FontDefHeight>\r\n"
             "  <WindowPos>2147483647;2147483647;2147483647;2147483647</WindowPos>\r\n</InitFile>\r\n",
      head + "  <FontDefName></FontDefName>\r\n  <RecentFolder></RecentFolder>\r\n</InitFile>\r\n",
  };
  for (const QByteArray& c : cases) {
    SCOPED_TRACE(c.toStdString());
    Write(UserSettingsFolder() + "Tavrolin.ini", c);
    Make().LoadSettings();
    // Whatever the file held, the browser panel ends up at least 249 pixels wide.
    EXPECT_GE(Control<QWidget>(*window, "PnlBrowser")->width(), 249);
    // The font's pixel size is used when set, otherwise its point size; either way it must lie in
    // 1 to 1000.
    const int pixels = window->font().pixelSize() > 0 ? window->font().pixelSize() : window->font().pointSize();
    EXPECT_GT(pixels, 0);
    EXPECT_LE(pixels, 1000);
    window->SaveSettings();
    // Each damaged case still leads to a full file on save.
    EXPECT_TRUE(Read(UserSettingsFolder() + "Tavrolin.ini").contains("<FontDefCharset>"));
  }
}

TEST_F(SettingsTest, WindowPosMaxMaximizesTheWindow) {
  Write(UserSettingsFolder() + "Tavrolin.ini",
        "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <WindowPos>MAX</WindowPos>\r\n"
        "  <BrowserWidth>300</BrowserWidth>\r\n</InitFile>\r\n");
  Make().LoadSettings();
  // The word MAX in place of coordinates maximizes the window instead of setting its position.
  EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
}

}  // namespace
