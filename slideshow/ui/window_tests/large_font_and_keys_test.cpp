// The main window at a large applied font shows every text of its option pages and of the
// progress window whole, and its command keys work while a picture window is open.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "slideshow/ui/creators/frm_progress.h"
#include "slideshow/ui/shared/color_panel.h"
#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/window_tests/show_test_fixture.h"

namespace {

using LargeFont = ShowWindowTest;

// The whole text fits: the size the widget asks for lies within the geometry it got.
void ExpectWhole(const QWidget* widget, int pixels) {
  EXPECT_LE(widget->sizeHint().width(), widget->width())
      << widget->objectName().toStdString() << " at " << pixels << " px";
  EXPECT_LE(widget->sizeHint().height(), widget->height())
      << widget->objectName().toStdString() << " at " << pixels << " px";
}

TEST_F(LargeFont, ThePictureOptionsShowEveryTextWhole) {
  TFrmLumivex& main = MakeShown();
  Control<QTabWidget>(main, "PgcMain")->setCurrentWidget(Control<QWidget>(main, "TabPictureOptions"));
  // The size box's fields show too.
  QTest::mouseClick(Control<QCheckBox>(main, "ChkSize"), Qt::LeftButton, Qt::NoModifier,
                    QPoint(8, Control<QCheckBox>(main, "ChkSize")->height() / 2));
  ASSERT_TRUE(Control<QCheckBox>(main, "ChkSize")->isChecked());
  for (int pixels : {12, 20, 30}) {
    QFont font = main.font();
    font.setPixelSize(pixels);
    main.ApplyFont(font);
    ui_test::DeliverPendingEvents();
    for (QLabel* label : Control<QWidget>(main, "TabPictureOptions")->findChildren<QLabel*>())
      if (label->isVisible()) ExpectWhole(label, pixels);
    for (QAbstractButton* box : Control<QWidget>(main, "TabPictureOptions")->findChildren<QCheckBox*>())
      if (box->isVisible()) ExpectWhole(box, pixels);
    // The colour panel lies beside its label, not over it.
    EXPECT_GE(Control<TColorPanel>(main, "PnlIndColor")->x(),
              Control<QLabel>(main, "LblIndColor")->x() + Control<QLabel>(main, "LblIndColor")->sizeHint().width())
        << pixels;
  }
}

TEST_F(LargeFont, TheProgressWindowShowsItsTextsWhole) {
  TFrmLumivex& main = MakeShown();
  for (int pixels : {30, 12}) {
    QFont font = main.font();
    font.setPixelSize(pixels);
    main.ApplyFont(font);
    for (uint8_t stoppable : {uint8_t(1), uint8_t(0)}) {
      main.FrmProgress->ShowProgress("Please stand by... saving", stoppable);
      main.FrmProgress->StepProgress("120 / 120");
      ui_test::DeliverPendingEvents();
      ASSERT_EQ(main.FrmProgress->LblMessage->text(), "Please stand by... saving");
      EXPECT_EQ(main.FrmProgress->LblMessage->font().pixelSize(), pixels);
      ExpectWhole(main.FrmProgress->LblMessage, pixels);
      ExpectWhole(main.FrmProgress->LblState, pixels);
      if (stoppable) ExpectWhole(main.FrmProgress->BtnStop, pixels);
      // Within the window, one below the other.
      EXPECT_LE(main.FrmProgress->LblMessage->geometry().bottom(), main.FrmProgress->LblState->y());
      EXPECT_TRUE(main.FrmProgress->rect().contains(main.FrmProgress->LblState->geometry()));
      if (stoppable) {
        EXPECT_TRUE(main.FrmProgress->rect().contains(main.FrmProgress->BtnStop->geometry()));
      }
      main.FrmProgress->HideProgress();
    }
  }
  // At the designed font the window keeps its designed size.
  EXPECT_EQ(main.FrmProgress->size(), QSize(main.ScaleByDpi(302), main.ScaleByDpi(76)));
}

// Ctrl+W is "Create SWF animation" in the File menu; a picture window's own menu also closes it
// with Ctrl+W. With a picture window open and holding the focus, the key opens the SWF save
// dialog (the picture window stays), and Ctrl+G still opens the GIF one.
TEST_F(LargeFont, CommandKeysWorkWhileAPictureWindowIsOpen) {
  TFrmLumivex& main = MakeShown();
  Write(program + "jpeg2swf", "#!/bin/sh\nexit 1\n");  // the SWF command needs its converter
  AddItem(Picture("red.png", 40, 30));
  TFrmPicChild* child = main.CreatePictureWindow(root + "red.png");
  main.ShowPicture(root + "red.png", child);
  ui_test::DeliverPendingEvents();
  struct Case {
    Qt::Key key;
    const char* filter;
  };
  for (const Case& c : {Case{Qt::Key_W, "*.swf"}, Case{Qt::Key_G, "*.gif"}}) {
    QApplication::setActiveWindow(&main);
    child->widget()->setFocus();
    ui_test::DeliverPendingEvents();
    ASSERT_TRUE(child->isAncestorOf(QApplication::focusWidget())) << c.filter;
    QStringList filters;
    bool shown = false;
    // The save dialog runs modally; it is looked at and cancelled once it shows.
    QTimer::singleShot(0, &main, [&] {
      shown = main.SvdSave->isVisible();
      filters = main.SvdSave->nameFilters();
      main.SvdSave->reject();
    });
    QTest::keyClick(QApplication::focusWidget(), c.key, Qt::ControlModifier);
    ui_test::DeliverPendingEvents();  // without a dialog the look comes here
    EXPECT_TRUE(shown) << c.filter;
    EXPECT_TRUE(filters.join(" ").contains(c.filter)) << filters.join(" ").toStdString();
    EXPECT_EQ(Control<QMdiArea>(main, "MdiArea")->subWindowList().size(), 1) << c.filter;
  }
}

}  // namespace
