// Picture windows, the status bar and the progress window.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QThreadPool>

#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/window_tests/show_test_fixture.h"
#include "tests/support/ui_test_events.h"

namespace {

using PictureWindows = ShowWindowTest;

// Three selected items and one double-click give a single window, which ends on the last selected
// item: c.png, browser index 2, and " (3/3)" in the status bar.
TEST_F(PictureWindows, SelectedItemsShareOneWindowUnlessAllowMultiple) {
  TFrmLumivex& main = MakeShown();
  for (const char* name : {"a.png", "b.png", "c.png"}) AddItem(Picture(name, 20, 10));
  ListControl(main)->selectAll();
  main.LisFilesDblClick();
  ASSERT_EQ(Control<QMdiArea>(main, "MdiArea")->subWindowList().size(), 1);
  ASSERT_NE(main.ActivePicture, nullptr);
  EXPECT_EQ(main.ActivePicture->PictureFile, root + "c.png");
  EXPECT_EQ(main.ActivePicture->windowTitle(), "c.png");
  EXPECT_EQ(main.Browser->CurrentIndex(), 2);
  EXPECT_EQ(Control<QLabel>(main, "PnlFile")->text(), root + "c.png");
  EXPECT_EQ(Control<QLabel>(main, "LblOf")->text(), " (3/3)");

  // With multiple windows allowed, each selected item opens its own window, so one existing window
  // plus three new ones makes 4.
  Control<QAction>(main, "MenAllowMultiple")->setChecked(true);
  main.LisFilesDblClick();
  EXPECT_EQ(Control<QMdiArea>(main, "MdiArea")->subWindowList().size(), 4);
}

// The second item names a file that does not exist and carries a display time of 2500 and a colour
// of 255 as text columns.
TEST_F(PictureWindows, AMissingFileChangesNoWindowButTheIndexAndThePlayer) {
  TFrmLumivex& main = MakeShown();
  AddItem(Picture("a.png", 20, 10));
  QListWidgetItem* gone = AddItem(root + "gone.png", "2500", "255");
  ListControl(main)->item(0)->setSelected(true);
  main.LisFilesDblClick();
  TFrmPicChild* shown = main.ActivePicture;
  ASSERT_NE(shown, nullptr);
  ListControl(main)->clearSelection();
  gone->setSelected(true);
  // Double-clicking the missing file leaves the open window on a.png, but still moves the browser
  // to index 1 and gives the fullscreen player that item's time and colour.
  main.LisFilesDblClick();
  EXPECT_EQ(main.ActivePicture, shown);
  EXPECT_EQ(shown->PictureFile, root + "a.png");
  EXPECT_EQ(Control<QMdiArea>(main, "MdiArea")->subWindowList().size(), 1);
  EXPECT_EQ(main.Browser->CurrentIndex(), 1);
  EXPECT_EQ(FrmFullscreen->DisplayTime(), 2500);
  EXPECT_EQ(FrmFullscreen->WindowColor(), 255u);
}

// Neither the time nor the colour column parses as a number here.
TEST_F(PictureWindows, WithoutAWindowAMissingFileLeavesANewEmptyOne) {
  TFrmLumivex& main = MakeShown();
  AddItem(root + "gone.png", "not a number", "red");
  ListControl(main)->item(0)->setSelected(true);
  // With no window open yet, the missing file still produces a window, left empty and titled
  // "Unnamed". The player falls back to 6000 and 0 rather than keeping unparsed values.
  main.LisFilesDblClick();
  ASSERT_NE(main.ActivePicture, nullptr);
  EXPECT_EQ(main.ActivePicture->PictureFile, "");
  EXPECT_EQ(main.ActivePicture->windowTitle(), "Unnamed");
  EXPECT_EQ(FrmFullscreen->DisplayTime(), 6000);
  EXPECT_EQ(FrmFullscreen->WindowColor(), 0u);
}

// The 30x20 picture fits its window and keeps its own size. The 4000x2000 one is scaled down
// inside the client area, keeping its 2:1 ratio within 0.05.
TEST_F(PictureWindows, LargePicturesAreFittedAndNoZoomSwitchesBetweenBoth) {
  TFrmLumivex& main = MakeShown();
  AddItem(Picture("small.png", 30, 20));
  AddItem(Picture("large.png", 4000, 2000));
  ListControl(main)->item(0)->setSelected(true);
  main.LisFilesDblClick();
  ASSERT_TRUE(WaitForPictures());
  TFrmPicChild* window = main.ActivePicture;
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->ImgMain->AutoSize());
  EXPECT_EQ(window->ImgMain->size(), QSize(30, 20));

  Control<QAction>(main, "MenNext")->trigger();
  ASSERT_TRUE(WaitForPictures());
  ASSERT_EQ(main.ActivePicture, window);
  // The client size is taken while the fitted picture shows, so both later width checks compare
  // against the same area.
  const QSize client = window->ClientSize();
  ASSERT_GT(client.width(), 0);
  EXPECT_FALSE(window->ImgMain->AutoSize());
  EXPECT_LT(window->ImgMain->width(), client.width());
  EXPECT_LE(window->ImgMain->height(), client.height());
  EXPECT_NEAR(double(window->ImgMain->width()) / window->ImgMain->height(), 2.0, 0.05);

  // Kept so the test can confirm that switching No Zoom off again yields the same fit it had
  // before full size was shown.
  const QSize first_fit = window->ImgMain->size();
  // No Zoom on shows the picture at its full 4000x2000 and turns AutoSize back on.
  Control<QAction>(main, "MenNoZoom")->trigger();
  EXPECT_TRUE(window->ImgMain->AutoSize());
  EXPECT_EQ(window->ImgMain->size(), QSize(4000, 2000));
  ui_test::DeliverPendingEvents();  // the scroll bars of the full size are up now
  Control<QAction>(main, "MenNoZoom")->trigger();
  EXPECT_FALSE(window->ImgMain->AutoSize());
  EXPECT_LT(window->ImgMain->width(), client.width());
  EXPECT_EQ(window->ImgMain->size(), first_fit);  // off, on, off: the first fit again
}

// Pictures are read off the user-interface thread, and the window shows the one asked for last:
// a large picture still being read when the next one is asked for never replaces it.
TEST_F(PictureWindows, ASecondPictureAskedForWhileTheFirstLoadsIsTheOneShown) {
  // The 4000x4000 picture is large enough to still be loading when the next command arrives.
  TFrmLumivex& main = MakeShown();
  AddItem(Picture("small.png", 30, 20));
  AddItem(Picture("large.png", 4000, 4000));
  AddItem(Picture("next.png", 40, 30));
  ListControl(main)->item(0)->setSelected(true);
  main.LisFilesDblClick();
  ASSERT_TRUE(WaitForPictures());
  TFrmPicChild* window = main.ActivePicture;
  ASSERT_NE(window, nullptr);

  Control<QAction>(main, "MenNext")->trigger();  // the large one
  // The command has returned before the picture was read: the window still shows the last one
  // while the status bar already names the new one.
  EXPECT_EQ(window->ImgMain->Picture().size(), QSize(30, 20));
  // The window reports that a load is pending even though it still shows the small picture.
  EXPECT_TRUE(window->Loading());
  EXPECT_EQ(Control<QLabel>(main, "PnlFile")->text(), root + "large.png");
  // This request is made before the large read has finished, so two reads may be in flight at
  // once.
  Control<QAction>(main, "MenNext")->trigger();  // the next one, asked for while the large one loads
  ASSERT_TRUE(WaitForPictures());
  // Whatever the workers still finish arrives too late to be shown.
  main.Browser->PictureThreads().waitForDone();
  // Queued results from the finished workers are delivered here, so a late result for large.png
  // would have had its chance to replace the picture before the checks.
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(main.ActivePicture, window);
  // 40x30 is next.png, so the 4000x4000 result was dropped.
  EXPECT_EQ(window->ImgMain->Picture().size(), QSize(40, 30));
  EXPECT_EQ(window->windowTitle(), "next.png");
  EXPECT_EQ(Control<QLabel>(main, "PnlFile")->text(), root + "next.png");
}

// A file with a .jpg name whose contents are plain text cannot be decoded.
TEST_F(PictureWindows, AnUnreadablePictureKeepsTheWindowAndSaysNoFileLoaded) {
  TFrmLumivex& main = MakeShown();
  AddItem(Picture("a.png", 20, 10));
  const QString broken = root + "broken.jpg";
  Write(broken, "not a JPEG");
  AddItem(broken);
  main.BatchMode = true;  // the message goes to standard error instead of a message box
  ListControl(main)->item(0)->setSelected(true);
  main.LisFilesDblClick();
  ASSERT_TRUE(WaitForPictures());
  TFrmPicChild* window = main.ActivePicture;
  // Moving to the broken file keeps the same window and its 20x10 picture. Only the status bar
  // changes, to "No file loaded."
  Control<QAction>(main, "MenNext")->trigger();
  ASSERT_TRUE(WaitForPictures());
  EXPECT_EQ(main.ActivePicture, window);
  EXPECT_EQ(window->ImgMain->Picture().size(), QSize(20, 10));
  EXPECT_EQ(Control<QLabel>(main, "PnlFile")->text(), "No file loaded.");
}

TEST_F(PictureWindows, ClosingTheActiveWindowMakesAnotherOneActive) {
  TFrmLumivex& main = MakeShown();
  AddItem(Picture("a.png", 20, 10));
  Control<QAction>(main, "MenAllowMultiple")->setChecked(true);
  ListControl(main)->item(0)->setSelected(true);
  main.LisFilesDblClick();
  TFrmPicChild* first = main.ActivePicture;
  // With multiple windows allowed, the same selection double-clicked twice opens a second window
  // for a.png.
  main.LisFilesDblClick();
  TFrmPicChild* second = main.ActivePicture;
  ASSERT_NE(first, second);
  second->close();
  // Closing is finished through events, so they are delivered before the active window is checked.
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(main.ActivePicture, first);
  first->close();
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(main.ActivePicture, nullptr);
  // Both calls run with no active window and must do nothing rather than touch a closed one.
  Control<QAction>(main, "MenNoZoom")->trigger();  // nothing to act on
  main.UpdateStatus(nullptr);
}

TEST_F(PictureWindows, ThePointerOnTheWindowsBackgroundGivesTheListTheFocus) {
  TFrmLumivex& main = MakeShown();
  AddItem(Picture("a.png", 20, 10));
  ListControl(main)->item(0)->setSelected(true);
  main.LisFilesDblClick();
  TFrmPicChild* window = main.ActivePicture;
  ASSERT_NE(window, nullptr);
  QApplication::setActiveWindow(&main);
  // A pointer move (no button held) over a widget, delivered as the system delivers it.
  auto moveOver = [](QWidget* widget) {
    const QPointF at(5, 5);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  };
  struct Case {
    const char* where;
    bool focusOnPointer;
    bool listFocused;
  } cases[] = {
      {"picture", true, false},  // the picture itself does not take the list's keys away
      {"background", false, false},
      {"background", true, true},
  };
  for (const Case& c : cases) {
    // Focus is parked on the time box first, so each case starts with the list unfocused and its
    // result comes from the move alone.
    Control<QComboBox>(main, "CbbTime")->setFocus();
    ASSERT_FALSE(ListControl(main)->hasFocus());
    main.FocusListOnPointer = c.focusOnPointer;
    // The picture is a child of the scroll area, so the background is reached through the
    // scroller's viewport, not the window itself.
    moveOver(std::string(c.where) == "picture" ? static_cast<QWidget*>(window->ImgMain)
                                               : window->Scroller->viewport());
    EXPECT_EQ(ListControl(main)->hasFocus(), c.listFocused) << c.where << " " << c.focusOnPointer;
  }
}

using ProgressWindow = ShowWindowTest;

TEST_F(ProgressWindow, StopAnswersFalseUntilTheNextShow) {
  TFrmLumivex& main = MakeShown();
  // The second argument 1 shows the Stop button, which makes the window taller: ScaleByDpi(112)
  // against ScaleByDpi(76) when it is 0.
  main.FrmProgress->ShowProgress("Please stand by... saving", 1);
  EXPECT_TRUE(main.FrmProgress->isVisible());
  EXPECT_EQ(main.FrmProgress->windowTitle(), "Tavrolin");
  EXPECT_EQ(main.FrmProgress->LblMessage->text(), "Please stand by... saving");
  EXPECT_TRUE(main.FrmProgress->BtnStop->isVisible());
  EXPECT_EQ(main.FrmProgress->height(), main.ScaleByDpi(112));
  // StepProgress puts its text in the state label and answers true while Stop has not been
  // pressed.
  EXPECT_TRUE(main.FrmProgress->StepProgress("1 / 3"));
  EXPECT_EQ(main.FrmProgress->LblState->text(), "1 / 3");
  // After Stop is clicked, every later step answers false until the window is shown again.
  main.FrmProgress->BtnStop->click();
  EXPECT_FALSE(main.FrmProgress->StepProgress("2 / 3"));
  EXPECT_FALSE(main.FrmProgress->StepProgress("3 / 3"));  // showing it again keeps STOP pressed
  // Hiding clears the state label, so the next show starts blank.
  main.FrmProgress->HideProgress();
  EXPECT_FALSE(main.FrmProgress->isVisible());
  EXPECT_EQ(main.FrmProgress->LblState->text(), "");
  main.FrmProgress->ShowProgress("Please stand by... loading", 0);
  EXPECT_FALSE(main.FrmProgress->BtnStop->isVisible());
  EXPECT_EQ(main.FrmProgress->height(), main.ScaleByDpi(76));
  // Showing again resets the stopped state, so steps answer true once more.
  EXPECT_TRUE(main.FrmProgress->StepProgress("1 / 1"));
  main.FrmProgress->HideProgress();
}

}  // namespace
