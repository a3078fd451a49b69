// Reading the slideshow appended to the running executable, playing it at start, the switch to
// the main window, and the picture options.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/slideshow_rows.h"
#include "slideshow/ui/creators/show_creation.h"
#include "slideshow/ui/viewing/appended_show.h"
#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/window_tests/show_test_fixture.h"

namespace {

// Counts the show events of the windows it watches.
struct ShowCounter : QObject {
  // Counted on each Show event, so a window shown and hidden again is still caught afterwards.
  int count = 0;
  // Returns false so the event still reaches the watched window: the counter only looks and never
  // stops a show.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++count;
    return false;
  }
};

class AppendedSlideshow : public ShowWindowTest {
 protected:
  // Every test starts from a program file with nothing appended; the creation appends its shows to
  // that file, so the size of the program part stays known.
  void SetUp() override {
    ShowWindowTest::SetUp();
    plain_ = root + "plain-program";
    // A fixed run of bytes followed by 200 'x' fills the program file; its size is what OwnSize
    // must report later, whether or not a show is appended.
    Write(plain_, QByteArray("\x7f" "ELF a program without a slideshow ") + QByteArray(200, 'x'));
    creation_.program_path = plain_;
    creation_.temp_folder = root + "temp/";
    creation_.library_folder = root + "nolib/";
  }

  // Writes a slideshow executable of the pictures and points the window's reader at it.
  QString WriteShow(const std::vector<QString>& pictures, const std::string& time = "100") {
    // Each picture becomes one item with the given display time and "0", in the order given.
    for (const QString& p : pictures) creation_.items.push_back({p, time, "0"});
    const QString out = root + "show.exe";
    // EXPECT rather than ASSERT: googletest's ASSERT returns from the function, which a function
    // returning a QString cannot do.
    EXPECT_EQ(show_creation::create_executable(creation_, out, {}).outcome,
              show_creation::Outcome::written);
    return out;
  }

  // The window is on the screen before the reading, as at a real start; the path is set first
  // because LoadAppendedSlideshow reads the file it names.
  TFrmLumivex& Load(const QString& executable) {
    TFrmLumivex& main = MakeShown();
    main.ShowExecutablePath = executable;
    main.LoadAppendedSlideshow();
    return main;
  }

  QString plain_;
  show_creation::ShowCreation creation_;
};

TEST_F(AppendedSlideshow, AnExecutableWithoutSlideshowStartsAsUsual) {
  TFrmLumivex& main = Load(plain_);
  EXPECT_FALSE(main.PlayingAppended);
  EXPECT_FALSE(main.Browser->SkipFolderChange());
  // With nothing appended, the whole file counts as the program's own part.
  EXPECT_EQ(main.OwnSize, QFileInfo(plain_).size());
  EXPECT_FALSE(main.FrmProgress->isVisible());
}

TEST_F(AppendedSlideshow, TheShowBringsItsSettingsLanguageAndMusic) {
  Write(root + "tune.ogg", "not really music");
  creation_.music_path = root + "tune.ogg";
  creation_.options.window_colour = 255;
  creation_.options.display_time = "300";
  creation_.options.popup = false;
  creation_.options.loop = true;
  creation_.options.loop_music = false;
  creation_.options.hide_pointer = true;
  creation_.options.play_automatically = false;
  creation_.options.show_product_item = false;
  creation_.language_text = "FrmMain.MenFile=\"Archivo\"\r\nFrmMain.m_aMLoading=\"Cargando\"\r\n";
  const QString show = WriteShow({Picture("a.png", 20, 10)});

  TFrmLumivex& main = MakeShown();
  // The reading runs before any window is on the screen: no progress window comes up that
  // could never be painted.
  ShowCounter progress_shown;
  // The filter goes on before the reading, so even a progress window shown and hidden within
  // LoadAppendedSlideshow would be counted.
  main.FrmProgress->installEventFilter(&progress_shown);
  main.ShowExecutablePath = show;
  main.LoadAppendedSlideshow();
  EXPECT_EQ(progress_shown.count, 0);
  EXPECT_TRUE(main.PlayingAppended);
  EXPECT_TRUE(main.Browser->SkipFolderChange());
  // The own size leaves out the appended show: it equals the plain program's size, not that of
  // show.exe.
  EXPECT_EQ(main.OwnSize, QFileInfo(plain_).size());
  EXPECT_EQ(FrmFullscreen->WindowColor(), 255u);
  EXPECT_EQ(FrmFullscreen->DisplayTime(), 300);
  EXPECT_FALSE(FrmFullscreen->Options().PopupEnabled);
  EXPECT_TRUE(FrmFullscreen->Options().LoopShow);  // whatever the music box's handler copied
  EXPECT_FALSE(FrmFullscreen->MenTavrolin->isVisible());
  // The show's loop_music = false reaches the main window's box, while hide_pointer = true reaches
  // both the box and the player's options.
  EXPECT_FALSE(Control<QCheckBox>(main, "ChkLoopBackMusic")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(main, "ChkHidePointer")->isChecked());
  EXPECT_TRUE(FrmFullscreen->Options().HidePointer);
  EXPECT_FALSE(FrmFullscreen->Options().PlayAutomatically);
  // The show's language text replaces the menu captions and the loading text as soon as the show
  // is read.
  EXPECT_EQ(Control<QMenu>(main, "MenFile")->title(), "Archivo");
  EXPECT_EQ(main.LoadingText, "Cargando");
  EXPECT_FALSE(main.FrmProgress->isVisible());

  // The music goes into a private folder of the run, under a name of the program's own.
  ASSERT_FALSE(main.MusicTempFile.isEmpty());
  EXPECT_EQ(QFileInfo(main.MusicTempFile).fileName(), "music.ogg");
  EXPECT_EQ(Read(main.MusicTempFile), QByteArray("not really music"));
  EXPECT_EQ(Control<QLabel>(main, "LblMedia")->text(), main.MusicTempFile);
  // Masking with 0x0077 keeps only the group and other permission bits of Qt's QFileDevice flags;
  // zero means only the owner can reach the music's folder.
  EXPECT_EQ(QFileInfo(QFileInfo(main.MusicTempFile).absolutePath()).permissions() & 0x0077, 0);
}

TEST_F(AppendedSlideshow, AnEmptyLanguageCellMeansTheBuiltInEnglish) {
  TFrmLumivex& main = MakeShown();
  main.LanguageStore.LoadText("FrmMain.MenFile=\"Datei\"\r\n");
  // German is applied first, so the check below proves the show resets it rather than finding
  // English already there.
  main.ApplyLanguage(QString(), "Deutsch", 0);
  ASSERT_EQ(Control<QMenu>(main, "MenFile")->title(), "Datei");
  main.ShowExecutablePath = WriteShow({Picture("a.png", 20, 10)});
  main.LoadAppendedSlideshow();
  EXPECT_EQ(Control<QMenu>(main, "MenFile")->title(), "File");
  // No music was given to this creation, so no temporary music file is made.
  EXPECT_TRUE(main.MusicTempFile.isEmpty());
}

TEST_F(AppendedSlideshow, PlayingTheShowEndsTheProgramAndLeavesNoPictureBehind) {
  // Music that cannot be played leaves the show silent.
  Write(root + "tune.mp3", "not really music");
  creation_.music_path = root + "tune.mp3";
  const QString show = WriteShow({Picture("a.png", 20, 10), Picture("b.png", 30, 10)});
  TFrmLumivex& main = Load(show);
  CloseAfter(10000);
  // Returns only once the player has ended; the show then closes the main window, as the run plays
  // the appended show.
  main.PlayAppendedSlideshow();
  EXPECT_TRUE(main.Closed());
  // In this run the Language menu is hidden.
  EXPECT_FALSE(Control<QMenu>(main, "MenLanguage")->menuAction()->isVisible());
  ASSERT_EQ(ListControl(main)->count(), 2);
  EXPECT_EQ(ListControl(main)->item(0)->text(), "a.jpg");  // PNG pictures are stored converted
  // Pictures of an appended show carry no path of their own, only the display time the creation
  // gave them.
  EXPECT_EQ(ListSubItem(ListControl(main)->item(1), colPath), "");
  EXPECT_EQ(ListSubItem(ListControl(main)->item(1), colDisplayTime), "100");
  // Each picture was written out for showing and deleted after.
  ASSERT_TRUE(WaitForPictures());
  // The folder the pictures were written out to holds no JPEG afterwards, so each copy was deleted
  // after its showing.
  const QDir taken(appended_show::TakenOutFolder());
  EXPECT_TRUE(taken.entryList({"*.jpg"}, QDir::Files).isEmpty());
  ASSERT_NE(main.ActivePicture, nullptr);
  EXPECT_EQ(main.ActivePicture->ImgMain->Picture().width(), 20);  // back to the first
}

TEST_F(AppendedSlideshow, TheProductItemSwitchesToTheMainWindow) {
  const QString show = WriteShow({Picture("a.png", 20, 10)}, "5000");
  TFrmLumivex& main = Load(show);
  // The product item is clicked once the player is shown; it ends the show and hands the run over
  // to the editor instead of closing.
  OnceShown([this] { FrmFullscreen->MenTavrolinClick(); });
  CloseAfter(10000);
  main.PlayAppendedSlideshow();
  EXPECT_FALSE(main.Closed());
  EXPECT_FALSE(main.PlayingAppended);
  EXPECT_EQ(ListControl(main)->count(), 0);
  // After the switch the creators for SWF, AVI and the games stay off, while GIF creation stays
  // on.
  EXPECT_FALSE(Control<QToolButton>(main, "BtnSWF")->isEnabled());
  EXPECT_FALSE(Control<QToolButton>(main, "BtnAVI")->isEnabled());
  for (QAction* item : {Control<QAction>(main, "MenCreateSWF"), Control<QAction>(main, "MenCreateAVI"),
                        Control<QAction>(main, "MenCreatePuzzle"), Control<QAction>(main, "MenCreateQuembitGame"),
                        Control<QAction>(main, "MenCreateSnakesGame")})
    EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
  EXPECT_TRUE(Control<QAction>(main, "MenCreateGIF")->isEnabled());
  EXPECT_FALSE(Control<QAction>(main, "MenHelp")->isVisible());
  // The show's table stays loaded for the editor at the size the creation gave it.
  EXPECT_EQ(main.Slideshow.row_count(), 7);
  EXPECT_EQ(main.Slideshow.column_count(), 4);
  EXPECT_TRUE(main.EditorAfterShow);
}

TEST_F(AppendedSlideshow, APictureStaysRightAfterEarlierItemsLeaveTheList) {
  // Without automatic playing the player waits on the first picture, so the key below acts on a
  // known item.
  creation_.options.play_automatically = false;
  const QString show = WriteShow({Picture("a.png", 10, 10), Picture("b.png", 20, 10),
                                  Picture("c.png", 30, 10)});
  TFrmLumivex& main = Load(show);
  // Delete removes the shown first item; the unhandled key closes the player and the program.
  OnceShown([this] { FrmFullscreen->FormKeyDown(Qt::Key_Delete, Qt::NoModifier); });
  CloseAfter(10000);
  main.PlayAppendedSlideshow();
  // Delete removed only the first item, leaving b and c.
  ASSERT_EQ(ListControl(main)->count(), 2);
  ListControl(main)->clearSelection();
  ListControl(main)->item(0)->setSelected(true);
  // The double click opens the first remaining row; width 20 and the name b.jpg show it read b's
  // row of the table, not the row the first item once had.
  main.LisFilesDblClick();
  ASSERT_TRUE(WaitForPictures());
  ASSERT_NE(main.ActivePicture, nullptr);
  EXPECT_EQ(main.ActivePicture->ImgMain->Picture().width(), 20);
  EXPECT_EQ(main.ActivePicture->PictureName, "b.jpg");
  EXPECT_EQ(main.ActivePicture->windowTitle(), "b.jpg");
}

// With thumbnails shown, each picture of the show still knows its row in the show's table: the
// list's thumbnail bookkeeping is kept apart from it.
TEST_F(AppendedSlideshow, APictureOfTheShowIsTheRightOneWithThumbnailsShown) {
  creation_.options.play_automatically = false;
  const QString show = WriteShow({Picture("a.png", 10, 10), Picture("b.png", 20, 10),
                                  Picture("c.png", 30, 10)});
  TFrmLumivex& main = Load(show);
  // Esc closes the player and leaves the list of the show's pictures.
  OnceShown([this] { FrmFullscreen->FormKeyDown(Qt::Key_Escape, Qt::NoModifier); });
  CloseAfter(10000);
  main.PlayAppendedSlideshow();
  QListWidget* list = ListControl(main);
  ASSERT_EQ(list->count(), 3);
  QTest::mouseClick(Control<QToolButton>(main, "BtnThumbs"), Qt::LeftButton);
  ASSERT_TRUE(main.Browser->ThumbnailsOn());
  // The clicks wait for every thumbnail, since a thumbnail arriving later could move the items'
  // rectangles.
  ASSERT_TRUE(ui_test::WaitUntil([&] { return main.Browser->ThumbnailsOutstanding() == 0; }));
  const QRect third = list->visualItemRect(list->item(2));
  // A single click first selects the row, then the double click opens it, as a user's clicks
  // arrive.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third.center());
  ASSERT_TRUE(WaitForPictures());
  ASSERT_NE(main.ActivePicture, nullptr);
  EXPECT_EQ(main.ActivePicture->ImgMain->Picture().width(), 30);
  EXPECT_EQ(main.ActivePicture->PictureName, "c.jpg");

  // Moved up, the picture takes its row in the table along.
  QTest::mouseClick(Control<QToolButton>(main, "BtnMoveUp"), Qt::LeftButton);
  // After BtnMoveUp, c.jpg sits in row 1; opening that row must still give the 30-wide picture.
  ASSERT_EQ(list->item(1)->text(), "c.jpg");
  const QRect second = list->visualItemRect(list->item(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
  ASSERT_TRUE(WaitForPictures());
  EXPECT_EQ(main.ActivePicture->ImgMain->Picture().width(), 30);
  EXPECT_EQ(main.ActivePicture->PictureName, "c.jpg");
}

TEST_F(AppendedSlideshow, ADamagedTableStillEntersTheModeWithoutPictures) {
  QByteArray bytes = Read(plain_);
  // The XML stops in the middle of a rows element, so the table cannot be read whole.
  const QByteArray text = "<?xml version=\"1.0\"?>\r\n<CLASS_TABLE_XML>\r\n<CLASS_TABLE_ROWS>9";
  // The trailer is laid out from the program's size and the text's length plus one, counting the
  // NUL byte appended after the text.
  const std::string trailer = slideshow::layout_trailer(bytes.size(), text.size() + 1);
  bytes += text;
  bytes += '\0';
  bytes += QByteArray(trailer.data(), int(trailer.size()));
  Write(root + "damaged.exe", bytes);
  TFrmLumivex& main = Load(root + "damaged.exe");
  EXPECT_TRUE(main.PlayingAppended);
  // No pictures: no player, and the editor takes over instead of a run with no window at all.
  main.PlayAppendedSlideshow();
  EXPECT_EQ(ListControl(main)->count(), 0);
  EXPECT_FALSE(FrmFullscreen->isVisible());
  EXPECT_FALSE(main.PlayingAppended);
  EXPECT_FALSE(main.Closed());
  EXPECT_TRUE(main.EditorAfterShow);
}

// A show's picture whose stored name is in an 8-bit code page: its private copy gets a name of
// the program's own, so it is shown; the list, the window's caption and the player's menu keep
// the stored name, and the copy is gone after showing.
TEST_F(AppendedSlideshow, APictureWithAnEightBitNameIsShownUnderItsStoredName) {
  const QString red = Picture("red.png", 20, 10, qRgb(220, 30, 30));
  // The table is built by hand rather than through create_executable, so the stored name stays as
  // raw 8-bit bytes.
  slideshow::class_table table;
  slideshow::ShowOptions options;
  options.play_automatically = false;
  slideshow::start_show_table(table, options, "", "");
  // Two characters of the name are single bytes above 127; the expected name below reads the same
  // bytes as Latin-1.
  const std::string stored = "caf\xe9 \xfc.png";
  table.add_rows(1);
  table.set_cell_text(0, 7, stored);
  // A positive result means the red picture's file was read into the cell; without it the show
  // would have nothing to show.
  ASSERT_GT(table.set_cell_from_file(1, 7, QFile::encodeName(red).toStdString()), 0);
  table.set_cell_text(2, 7, "100");
  table.set_cell_text(3, 7, "0");
  const std::string text = table.to_xml();
  QByteArray bytes = Read(plain_);
  const std::string trailer = slideshow::layout_trailer(bytes.size(), text.size() + 1);
  bytes += QByteArray(text.data(), qsizetype(text.size()));
  bytes += '\0';
  bytes += QByteArray(trailer.data(), qsizetype(trailer.size()));
  Write(root + "latin.exe", bytes);

  TFrmLumivex& main = Load(root + "latin.exe");
  QImage shown;
  QString caption, menu;
  // Caption, menu text and picture are taken while the player is still up, since the window and
  // the player's menu change once it closes.
  OnceShown([&] {
    WaitForPictures();
    shown = FrmFullscreen->Picture;
    caption = main.ActivePicture ? main.ActivePicture->windowTitle() : QString();
    menu = FrmFullscreen->MenFileName->text();
    FrmFullscreen->Close();
  });
  CloseAfter(10000);
  main.PlayAppendedSlideshow();
  const QString name = QString::fromLatin1("caf\xe9 \xfc.png");
  ASSERT_EQ(ListControl(main)->count(), 1);
  EXPECT_EQ(ListControl(main)->item(0)->text(), name);
  EXPECT_EQ(caption, name);
  // The player's menu adds the position text to the stored name: one picture of one.
  EXPECT_EQ(menu, name + " (1/1)");
  ASSERT_EQ(shown.size(), QSize(20, 10));
  EXPECT_EQ(shown.pixel(5, 5), qRgb(220, 30, 30));
  ASSERT_TRUE(WaitForPictures());
  // No private copy matching either name pattern is left in the taken-out folder once the pictures
  // are done.
  EXPECT_EQ(QDir(appended_show::TakenOutFolder()).entryList({"7.*", "7-*"}, QDir::Files), QStringList());
}

using PictureOptions = ShowWindowTest;

TEST_F(PictureOptions, SizeControlsFollowTheirBoxesAndCompressionOffSwitchesSizeOff) {
  TFrmLumivex& main = MakeShown();
  // isVisibleTo the tab checks the control's own visibility even when that tab is not the current
  // page.
  EXPECT_FALSE(Control<QComboBox>(main, "CbbCompress")->isVisibleTo(Control<QWidget>(main, "TabPictureOptions")));
  Control<QCheckBox>(main, "ChkCompress")->setChecked(true);
  // The click handler is called by hand because setChecked emits toggled but not clicked.
  main.ChkCompressClick();
  EXPECT_TRUE(Control<QComboBox>(main, "CbbCompress")->isVisibleTo(Control<QWidget>(main, "TabPictureOptions")));
  Control<QCheckBox>(main, "ChkSize")->setChecked(true);
  main.ChkSizeClick();
  for (QWidget* control : {static_cast<QWidget*>(Control<QLabel>(main, "LblWidth")),
                           static_cast<QWidget*>(Control<QLineEdit>(main, "EdtWidth")),
                           static_cast<QWidget*>(Control<QLabel>(main, "LblHeight")),
                           static_cast<QWidget*>(Control<QLineEdit>(main, "EdtHeight")),
                           static_cast<QWidget*>(Control<QCheckBox>(main, "ChkAspectRatio"))})
    EXPECT_TRUE(control->isVisibleTo(Control<QWidget>(main, "TabPictureOptions")))
        << control->objectName().toStdString();
  Control<QCheckBox>(main, "ChkCompress")->setChecked(false);
  main.ChkCompressClick();
  EXPECT_FALSE(Control<QComboBox>(main, "CbbCompress")->isVisibleTo(Control<QWidget>(main, "TabPictureOptions")));
  // Turning compression off also unticks Size and hides the size controls, as the checks below
  // show.
  EXPECT_FALSE(Control<QCheckBox>(main, "ChkSize")->isChecked());
  EXPECT_FALSE(Control<QLineEdit>(main, "EdtWidth")->isVisibleTo(Control<QWidget>(main, "TabPictureOptions")));
}

}  // namespace
