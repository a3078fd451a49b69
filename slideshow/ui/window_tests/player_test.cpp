// The full-screen player and the main window's slideshow commands.
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <sys/resource.h>

#include "slideshow/core/picture_test_camera.h"
#include "slideshow/ui/creators/creation_runner.h"
#include "slideshow/ui/creators/creators.h"
#include "slideshow/core/executable_layout.h"

#include "slideshow/ui/shared/message_boxes.h"
#include "tests/support/ui_test_file_limit.h"
#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/window_tests/show_test_fixture.h"
#include "tests/support/ui_test_events.h"

namespace {

class Player : public ShowWindowTest {
 protected:
  // A main window with n pictures of different widths (10, 20, 30, ...) in the list.
  TFrmLumivex& MakeWithPictures(int n, const QString& time = "6000") {
    TFrmLumivex& main = MakeShown();
    for (int i = 0; i < n; ++i)
      AddItem(Picture(QString("p%1.png").arg(i), 10 * (i + 1), 10), time);
    return main;
  }

  int Selected() const {
    for (int i = 0; i < ListControl(*window)->count(); ++i)
      if (ListControl(*window)->item(i)->isSelected()) return i;
    return -1;
  }

  // Runs a show and answers how long the player stayed open.
  qint64 RunShow() {
    QElapsedTimer clock;
    clock.start();
    CloseAfter(30000);
    Control<QAction>(*window, "MenSlideshow")->trigger();
    return clock.elapsed();
  }

  // Lets the event loop run until a timer started now has fired: every timer that was due
  // before it (one started earlier with a shorter or equal time, a time of 0 included) has
  // fired first, since due timers fire in the order of their times.
  void PassTimersDueNow() {
    bool passed = false;
    QTimer::singleShot(1, FrmFullscreen, [&passed] { passed = true; });
    ASSERT_TRUE(ui_test::WaitUntil([&passed] { return passed; }));
  }
};

TEST_F(Player, NextAndPreviousWrapAndWithoutSenderGoToTheEnds) {
  TFrmLumivex& main = MakeWithPictures(3);
  Control<QAction>(main, "MenNext")->trigger();  // nothing selected: the first
  EXPECT_EQ(Selected(), 0);
  Control<QAction>(main, "MenNext")->trigger();
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(main.Browser->CurrentIndex(), 1);
  Control<QAction>(main, "MenLast")->trigger();
  Control<QAction>(main, "MenLast")->trigger();
  EXPECT_EQ(Selected(), 2);  // wrapped to the last
  Control<QAction>(main, "MenNext")->trigger();
  EXPECT_EQ(Selected(), 0);
  main.MenLastClick(false);  // End
  EXPECT_EQ(Selected(), 2);
  main.MenNextClick(false);  // Home
  EXPECT_EQ(Selected(), 0);
  ASSERT_TRUE(WaitForPictures());
  EXPECT_EQ(main.ActivePicture->ImgMain->Picture().width(), 10);
  EXPECT_EQ(Control<QLabel>(main, "LblOf")->text(), " (1/3)");
}

TEST_F(Player, EndWithNothingSelectedSelectsTheFirst) {
  TFrmLumivex& main = MakeWithPictures(3);
  EXPECT_TRUE(main.LisFilesKeyDown(Qt::Key_End, Qt::NoModifier).KeyHandled);
  EXPECT_EQ(Selected(), 0);
}

// Standard error of the test process gathered into a file while one lives.
class StandardErrorCapture {
 public:
  explicit StandardErrorCapture(const QString& file) : file_(file) {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~StandardErrorCapture() { Restore(); }
  QString Restore() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      saved_ = -1;
    }
    QFile in(file_);
    return in.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(in.readAll()) : QString();
  }

 private:
  QString file_;
  int saved_ = -1;
};

// A looping show passing a damaged picture goes on, opens no box, and tells of the picture once,
// however often it passes it: one it cannot read, and a JPEG cut short that it shows as far as
// it goes (the decoder's warning, once, naming the picture).
TEST_F(Player, ADamagedPictureNeitherStopsTheShowNorOpensABoxAndIsToldOfOnce) {
  struct Case {
    QString name;
    QByteArray bytes;
    QString told;  // the line that tells of it starts so
  };
  QByteArray whole;
  {
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) image.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
    QBuffer buffer(&whole);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPEG"));
  }
  for (const Case& c : {Case{"bad.jpg", QByteArray(3000, 'x'), "Could not open '" + root + "bad.jpg'"},
                        Case{"cut.jpg", whole.left(whole.size() / 2), root + "cut.jpg: "}}) {
    SCOPED_TRACE(c.name.toStdString());
    TFrmLumivex& main = MakeShown();
    AddItem(Picture("a.png", 10, 10), "50");
    Write(root + c.name, c.bytes);
    AddItem(root + c.name, "50");
    AddItem(Picture("b.png", 20, 10), "50");
    Control<QCheckBox>(main, "ChkLoop")->setChecked(true);
    main.ChkLoopClick();
    // Three passes over the list (the show back at its first picture three times), then the
    // user ends the show.
    int passes = 0;
    int last_row = 0;
    QObject::connect(ListControl(main), &QListWidget::itemSelectionChanged, FrmFullscreen, [&] {
      const int row = Selected();
      if (!FrmFullscreen->isVisible() || row < 0) return;
      if (row == 0 && last_row != 0 && ++passes == 3)
        QTimer::singleShot(0, FrmFullscreen, [this] { FrmFullscreen->Close(); });
      last_row = row;
    });
    // Any box that comes up is counted and answered, so the show can end all the same.
    int boxes = 0;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&boxes] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && !box->property("seen").toBool()) {
          box->setProperty("seen", true);
          ++boxes;
          QTimer::singleShot(0, box, [box] { box->accept(); });
        }
    });
    look.start();
    StandardErrorCapture errors(root + "stderr.txt");
    RunShow();
    const QString told = errors.Restore();
    look.stop();
    EXPECT_GE(passes, 3);
    EXPECT_EQ(boxes, 0);
    // One line tells of the picture, whatever the decoder's words; no other line speaks of it.
    const QStringList lines = told.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(c.name).size(), 1) << told.toStdString();
    EXPECT_EQ(lines.filter(c.told).size(), 1) << told.toStdString();
    EXPECT_EQ(lines.filter("JPEG").size(), c.name == "cut.jpg" ? 1 : 0) << told.toStdString();
    EXPECT_FALSE(main.Messages->Busy());
  }
}

TEST_F(Player, AOnePictureShowWithoutLoopingClosesAfterOneInterval) {
  TFrmLumivex& main = MakeWithPictures(1, "200");
  const qint64 open = RunShow();
  EXPECT_FALSE(FrmFullscreen->isVisible());
  EXPECT_FALSE(FrmFullscreen->TimerRunning());
  EXPECT_GE(open, 190);
  EXPECT_FALSE(closed_at_limit);  // the show ended it, not the test's limit
  EXPECT_FALSE(main.Closed());  // not an appended slideshow: the main window stays
}

// The colour on the screen at the player's top left corner, outside any small picture.
QColor ShownCorner(TFrmFullscreen* player) {
  const QPixmap shot = player->screen()->grabWindow(player->winId());
  return shot.isNull() ? QColor() : shot.toImage().pixelColor(2, 2);
}

// Lets the event loop run until the screen shows the colour at the player's corner (it is
// painted once the loop comes round); answers the colour shown then.
QColor CornerOnceShown(TFrmFullscreen* player, const QColor& colour) {
  ui_test::WaitUntil([player, &colour] { return ShownCorner(player) == colour; });
  return ShownCorner(player);
}

TEST_F(Player, EachPictureRepaintsTheWholeScreenInItsOwnBackground) {
  TFrmLumivex& main = MakeShown();
  AddItem(Picture("a.png", 10, 10), "6000", QString::number(0x0000FF));  // red (0x00BBGGRR)
  AddItem(Picture("b.png", 10, 10), "6000", QString::number(0xFF0000));  // blue
  Control<QCheckBox>(main, "ChkPlaySlideshow")->setChecked(false);
  main.ChkPlaySlideshowClick();
  QColor first, second;
  QRect covered;
  OnceShown([&] {
    first = CornerOnceShown(FrmFullscreen, QColor(255, 0, 0));
    covered = FrmFullscreen->geometry();
    FrmFullscreen->MenNextClick();
    second = CornerOnceShown(FrmFullscreen, QColor(0, 0, 255));
    FrmFullscreen->Close();
  });
  RunShow();
  EXPECT_EQ(first, QColor(255, 0, 0));
  EXPECT_EQ(second, QColor(0, 0, 255));
  // The player covers the screen by itself, with or without a window manager.
  EXPECT_EQ(covered, main.screen()->geometry());
}

TEST_F(Player, ADisplayTimeOfZeroStartsNoTimerAndTheShowStays) {
  TFrmLumivex& main = MakeWithPictures(4, "0");
  OnceShown([&] {
    // The first picture arrives and the player takes it; a timer of 0 started with the show
    // would have moved it on before a timer started after that arrival fires.
    EXPECT_TRUE(WaitForPictures());
    PassTimersDueNow();
    EXPECT_TRUE(FrmFullscreen->isVisible());
    EXPECT_FALSE(FrmFullscreen->TimerRunning());
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(FrmFullscreen->Picture.width(), 10);
    FrmFullscreen->Close();
  });
  RunShow();
  EXPECT_FALSE(main.Closed());
}

TEST_F(Player, ALoopingShowGoesFromTheLastPictureToTheFirst) {
  TFrmLumivex& main = MakeWithPictures(2, "60");
  Control<QCheckBox>(main, "ChkLoop")->setChecked(true);
  main.ChkLoopClick();
  // Each picture the show moves to, as the list's selection follows it.
  std::vector<int> seen;
  QObject::connect(ListControl(main), &QListWidget::itemSelectionChanged, FrmFullscreen, [&] {
    const int now = Selected();
    if (now < 0 || (!seen.empty() && seen.back() == now)) return;
    seen.push_back(now);
    // Closed once the step that moved it is over.
    if (seen.size() == 4)
      QMetaObject::invokeMethod(FrmFullscreen, [this] { FrmFullscreen->Close(); }, Qt::QueuedConnection);
  });
  RunShow();
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(Player, KeysMoveOrCloseThePlayer) {
  TFrmLumivex& main = MakeWithPictures(3);
  Control<QCheckBox>(main, "ChkPlaySlideshow")->setChecked(false);
  main.ChkPlaySlideshowClick();
  std::vector<bool> open_after;
  std::vector<int> selected_after;
  OnceShown([&] {
    FrmFullscreen->FormKeyDown(Qt::Key_Right, Qt::NoModifier);
    open_after.push_back(FrmFullscreen->isVisible());
    selected_after.push_back(Selected());
    FrmFullscreen->FormKeyDown(Qt::Key_6, Qt::KeypadModifier);
    open_after.push_back(FrmFullscreen->isVisible());
    selected_after.push_back(Selected());
    FrmFullscreen->FormKeyDown(Qt::Key_X, Qt::ControlModifier);  // Ctrl: the player stays
    open_after.push_back(FrmFullscreen->isVisible());
    FrmFullscreen->FormKeyDown(Qt::Key_Q, Qt::NoModifier);  // a letter closes it
    open_after.push_back(FrmFullscreen->isVisible());
  });
  RunShow();
  EXPECT_EQ(open_after, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(selected_after, (std::vector<int>{1, 2}));
  // The image is the active picture window's, once it has arrived.
  ASSERT_TRUE(WaitForPictures());
  EXPECT_EQ(window->ActivePicture->ImgMain->Picture().width(), 30);
}

TEST_F(Player, ButtonsInManualPlayMoveTheSelection) {
  TFrmLumivex& main = MakeWithPictures(3);
  Control<QCheckBox>(main, "ChkPlaySlideshow")->setChecked(false);
  main.ChkPlaySlideshowClick();
  Control<QCheckBox>(main, "ChkPopUp")->setChecked(false);
  main.ChkPopUpClick();
  EXPECT_FALSE(Control<QCheckBox>(main, "ChkTavrolin")->isEnabled());
  std::vector<int> selected_after;
  OnceShown([&] {
    FrmFullscreen->FormButtonDown(Qt::LeftButton);
    selected_after.push_back(Selected());
    FrmFullscreen->FormButtonDown(Qt::RightButton);
    selected_after.push_back(Selected());
    FrmFullscreen->FormButtonDown(Qt::MiddleButton);
    selected_after.push_back(Selected());
    FrmFullscreen->FormWheel(120);
    selected_after.push_back(Selected());
    FrmFullscreen->FormWheel(-120);
    selected_after.push_back(Selected());
    FrmFullscreen->Close();
  });
  RunShow();
  EXPECT_EQ(selected_after, (std::vector<int>{1, 0, 2, 0, 2}));
}

TEST_F(Player, F2SwitchesTheTimerAndTheMenuFollows) {
  MakeWithPictures(2);
  bool timer_before = false, timer_after = true, next_enabled = false;
  OnceShown([&] {
    timer_before = FrmFullscreen->TimerRunning();
    EXPECT_TRUE(FrmFullscreen->MenSlideshow->isChecked());
    EXPECT_FALSE(FrmFullscreen->MenNext->isEnabled());
    FrmFullscreen->MenSlideshowClick();
    timer_after = FrmFullscreen->TimerRunning();
    next_enabled = FrmFullscreen->MenNext->isEnabled();
    FrmFullscreen->Close();
  });
  RunShow();
  EXPECT_TRUE(timer_before);
  EXPECT_FALSE(timer_after);
  EXPECT_TRUE(next_enabled);
  EXPECT_FALSE(FrmFullscreen->Options().PlayAutomatically);  // kept for the next show of this run
}

TEST_F(Player, ShownCaptionsCarryTheirShortcutsAndAllowMultipleIsRestored) {
  TFrmLumivex& main = MakeWithPictures(1);
  main.ApplyLanguage(QString(), "English", 1);  // the built-in key words
  Control<QAction>(main, "MenAllowMultiple")->setChecked(true);
  bool multiple_while_open = true;
  QString next_caption, file_caption;
  OnceShown([&] {
    multiple_while_open = Control<QAction>(main, "MenAllowMultiple")->isChecked();
    next_caption = FrmFullscreen->MenNext->text();
    file_caption = FrmFullscreen->MenFileName->text();
    FrmFullscreen->Close();
  });
  RunShow();
  EXPECT_FALSE(multiple_while_open);
  EXPECT_TRUE(Control<QAction>(main, "MenAllowMultiple")->isChecked());
  EXPECT_EQ(next_caption, "Next picture\tF11");
  EXPECT_EQ(file_caption, "p0.png (1/1)");
}

TEST_F(Player, PicturesLargerThanTheScreenAreFittedAndCentred) {
  TFrmLumivex& main = MakeShown();
  AddItem(Picture("wide.png", 4000, 1000));
  Control<QCheckBox>(main, "ChkPlaySlideshow")->setChecked(false);
  main.ChkPlaySlideshowClick();
  QRect placed;
  OnceShown([&] {
    EXPECT_TRUE(WaitForPictures());  // the player takes the picture when it arrives
    placed = FrmFullscreen->ImgMain->geometry();
    FrmFullscreen->Close();
  });
  const QSize screen = FrmFullscreen->ScreenSize();
  RunShow();
  EXPECT_EQ(placed.width(), screen.width());
  EXPECT_EQ(placed.height(), screen.width() / 4);
  EXPECT_EQ(placed.top(), (screen.height() - screen.width() / 4) / 2);
  EXPECT_EQ(placed.left(), 0);
}

TEST_F(Player, FullscreenNeedsAnActivePictureWindow) {
  TFrmLumivex& main = MakeWithPictures(1);
  Control<QAction>(main, "MenFullscreen")->trigger();  // no picture window yet: nothing happens
  EXPECT_FALSE(FrmFullscreen->isVisible());
  ListControl(main)->item(0)->setSelected(true);
  main.LisFilesDblClick();
  bool timer = true;
  OnceShown([&] {
    timer = FrmFullscreen->TimerRunning();
    FrmFullscreen->Close();
  });
  CloseAfter(10000);
  Control<QAction>(main, "MenFullscreen")->trigger();
  EXPECT_FALSE(timer);
}

TEST_F(Player, DeleteRemovesTheShownItemAndClosesThePlayer) {
  TFrmLumivex& main = MakeWithPictures(2);
  Control<QCheckBox>(main, "ChkPlaySlideshow")->setChecked(false);
  main.ChkPlaySlideshowClick();
  bool open = true;
  OnceShown([&] {
    FrmFullscreen->FormKeyDown(Qt::Key_Delete, Qt::NoModifier);
    open = FrmFullscreen->isVisible();
  });
  RunShow();
  EXPECT_FALSE(open);
  ASSERT_EQ(ListControl(main)->count(), 1);
  EXPECT_EQ(ListControl(main)->item(0)->text(), "p1.png");
}

TEST_F(Player, AutomaticPlayWithThePopupClosesOnAPress) {
  MakeWithPictures(2);
  bool open_after_first = false;
  OnceShown([&] {
    FrmFullscreen->PopMainPopup();  // the popup menu opened once
    FrmFullscreen->FormButtonDown(Qt::LeftButton);
    open_after_first = FrmFullscreen->isVisible();
    FrmFullscreen->FormButtonDown(Qt::LeftButton);
  });
  RunShow();
  EXPECT_TRUE(open_after_first);
  EXPECT_FALSE(FrmFullscreen->isVisible());
}

TEST_F(Player, AHiddenPointerReturnsAtTheFirstPress) {
  TFrmLumivex& main = MakeWithPictures(2);
  Control<QCheckBox>(main, "ChkHidePointer")->setChecked(true);
  main.ChkHidePointerClick();
  Control<QCheckBox>(main, "ChkPlaySlideshow")->setChecked(false);
  main.ChkPlaySlideshowClick();
  Qt::CursorShape before = Qt::ArrowCursor, after = Qt::BlankCursor;
  OnceShown([&] {
    before = FrmFullscreen->cursor().shape();
    FrmFullscreen->FormButtonDown(Qt::LeftButton);
    after = FrmFullscreen->cursor().shape();
    FrmFullscreen->Close();
  });
  RunShow();
  EXPECT_EQ(before, Qt::BlankCursor);
  EXPECT_EQ(after, Qt::ArrowCursor);
}

// ---- Save as (Ctrl+S) -------------------------------------------------------------------------

// A GIF of one red pixel.
const QByteArray kGif = QByteArray::fromHex(
    "4749463839610100010080000" "0ff000000000021f90400000000002c00000000010001000002024401003b");

class PlayerSave : public Player {
 protected:
  // Plays the list's first picture by hand, presses Ctrl+S on the player, types target into the
  // save dialog and confirms; answers the messages the user was shown.
  QStringList SaveAs(const QString& target) {
    Control<QCheckBox>(*window, "ChkPlaySlideshow")->setChecked(false);
    window->ChkPlaySlideshowClick();
    window->SvdSave->setOption(QFileDialog::DontUseNativeDialog);
    QStringList messages;
    // Answers the save dialog, its question whether to replace a file (yes), and every message
    // box, as they come. Each answer is posted, so this timer's call has ended before the next
    // window waits in its own loop and the timer can answer that one too.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [this, target, &messages] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == window->SvdSave) {
        auto* name = window->SvdSave->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        if (name->text() == target) return;  // answered already
        name->setText(target);
        QTimer::singleShot(0, window->SvdSave, [this] { static_cast<QDialog*>(window->SvdSave)->accept(); });
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        if (yes == nullptr) messages << box->text();
        QTimer::singleShot(0, box, [box, yes] { yes ? yes->click() : box->accept(); });
      }
    });
    answer.start();
    // The key works once the player is the active window (its shortcuts are the window's).
    OnceActive([this] {
      // As the user, who saves the picture once it is shown.
      ui_test::WaitUntil([this] { return window->ActivePicture && !window->ActivePicture->Loading(); });
      QTest::keyClick(FrmFullscreen, Qt::Key_S, Qt::ControlModifier);
      // The save's result arrives as an event; the player closes once it has been applied and
      // its messages have been answered.
      ui_test::WaitUntil([this] { return !FrmFullscreen->Saving() && !window->Messages->Busy(); });
      FrmFullscreen->Close();
    });
    RunShow();
    return messages;
  }
};

TEST_F(PlayerSave, AGifSavedOntoItselfThroughALinkStaysWhole) {
  MakeShown();
  QDir().mkpath(root + "real");
  Write(root + "real/shown.gif", kGif);
  ASSERT_TRUE(QFile::link(root + "real", root + "link"));
  AddItem(root + "real/shown.gif");
  EXPECT_EQ(SaveAs(root + "link/shown.gif"), QStringList());
  EXPECT_EQ(Read(root + "real/shown.gif"), kGif);
}

// Saving onto a symbolic link writes the file it leads to; the link stays a link.
TEST_F(PlayerSave, ThroughALinkTheLinksTargetIsWritten) {
  for (const QString ext : {"jpg", "gif"}) {
    SCOPED_TRACE(ext.toStdString());
    MakeShown();
    const QString shown = root + "shown." + ext;
    if (ext == "gif")
      Write(shown, kGif);
    else
      Picture("shown." + ext, 30, 20);
    QDir().mkpath(root + "real-" + ext);
    const QString target = root + "real-" + ext + "/target." + ext;
    const QString link = root + "link." + ext;
    Write(target, "an earlier file");
    ASSERT_TRUE(QFile::link(target, link));
    AddItem(shown);
    EXPECT_EQ(SaveAs(link), QStringList());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    const QByteArray written = Read(target);
    EXPECT_NE(written, "an earlier file");
    EXPECT_FALSE(QImage::fromData(written).isNull());
  }
}

// A camera photo, held reduced by the show, is saved whole.
TEST_F(PlayerSave, ACameraPhotoIsSavedWhole) {
  MakeShown();
  ASSERT_TRUE(picture_camera::write_jpeg(root + "camera.jpg", 8256, 5504, qRgb(30, 140, 220)));
  AddItem(root + "camera.jpg");
  const QStringList told = SaveAs(root + "saved.png");
  EXPECT_EQ(told, QStringList()) << told.join('\n').toStdString();
  EXPECT_EQ(QImageReader(root + "saved.png").size(), QSize(8256, 5504));
}

TEST_F(PlayerSave, AGifIsCopiedWhole) {
  MakeShown();
  Write(root + "shown.gif", kGif);
  Write(root + "copy.gif", "an earlier file");
  AddItem(root + "shown.gif");
  EXPECT_EQ(SaveAs(root + "copy.gif"), QStringList());
  EXPECT_EQ(Read(root + "copy.gif"), kGif);
  EXPECT_EQ(Read(root + "shown.gif"), kGif);
}

// A write that fails (here at a file-size limit, as on a full disk) keeps the earlier file of the
// chosen name and tells the user, for a copied GIF and for a picture written anew.
TEST_F(PlayerSave, AFailedWriteKeepsTheEarlierFileAndSaysSo) {
  struct Case {
    QString shown, target;
  };
  for (const Case& c : {Case{"shown.gif", "earlier.gif"}, Case{"shown.png", "earlier.jpg"}}) {
    SCOPED_TRACE(c.target.toStdString());
    MakeShown();
    if (c.shown.endsWith(".gif"))
      Write(root + c.shown, kGif + QByteArray(4096, '\0'));
    else
      Picture(c.shown, 300, 200);
    const QByteArray earlier(10, 'e');
    const QString folder = root + "out-" + c.shown + "/";  // the target alone in its folder
    Write(folder + c.target, earlier);
    AddItem(root + c.shown);

    const QStringList messages = [&] {
      const ui_test::FileSizeLimit limit(64);
      return SaveAs(folder + c.target);
    }();

    EXPECT_EQ(messages, QStringList{"Could not save '" + folder + c.target + "'"});
    EXPECT_EQ(Read(folder + c.target), earlier);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{c.target});
  }
}

}  // namespace
