// Camera photos (45 megapixels and more) in the picture windows, as a user opens them: a double
// click in the list, and the window that a show hands back.
#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "slideshow/core/picture_test_camera.h"
#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/window_tests/show_test_fixture.h"
#include "tests/support/ui_test_events.h"

namespace {

class CameraPictures : public ShowWindowTest {
 protected:
  // Counts and answers every message box that comes up, so a failing test still ends.
  void WatchBoxes() {
    look_.setInterval(10);
    QObject::connect(&look_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && !box->property("seen").toBool()) {
          box->setProperty("seen", true);
          boxes << box->text();
          QTimer::singleShot(0, box, [box] { box->accept(); });
        }
    });
    look_.start();
  }

  // A double click on the list's row, as the user gives it.
  void DoubleClickRow(int row) {
    QListWidget* list = ListControl(*window);
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
  }

  bool Shows(QSize size) {
    return ui_test::WaitUntil([this, size] {
      return window->ActivePicture && !window->ActivePicture->Loading() &&
             window->ActivePicture->ImgMain->Picture().size() == size;
    });
  }

  QStringList boxes;

 private:
  QTimer look_;
};

TEST_F(CameraPictures, ADoubleClickOpensTheWholePhoto) {
  TFrmLumivex& main = MakeShown();
  WatchBoxes();
  struct Case {
    QString name;
    QSize size;
  };
  for (const Case& c : {Case{"camera.jpg", QSize(8256, 5504)}, Case{"square.jpeg", QSize(7000, 7000)}}) {
    ASSERT_TRUE(picture_camera::write_jpeg(root + c.name, c.size.width(), c.size.height(), qRgb(30, 140, 220)));
    AddItem(root + c.name);
  }
  for (int row : {0, 1}) {
    const QSize size = row == 0 ? QSize(8256, 5504) : QSize(7000, 7000);
    DoubleClickRow(row);
    ASSERT_TRUE(Shows(size)) << row << " " << boxes.join('\n').toStdString();
    const QImage shown = main.ActivePicture->ImgMain->Picture();
    const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
    EXPECT_NEAR(qBlue(centre), 220, 4);
  }
  EXPECT_EQ(boxes, QStringList());
  EXPECT_NE(Control<QLabel>(main, "PnlFile")->text(), "No file loaded.");
}

// The show holds the photo reduced to the screen; once it ends, the window holds it whole again.
TEST_F(CameraPictures, AfterTheShowTheWindowHoldsTheWholePhoto) {
  TFrmLumivex& main = MakeShown();
  WatchBoxes();
  ASSERT_TRUE(picture_camera::write_jpeg(root + "camera.jpg", 8256, 5504, qRgb(200, 60, 20)));
  AddItem(root + "camera.jpg");
  Control<QCheckBox>(main, "ChkPlaySlideshow")->setChecked(false);
  main.ChkPlaySlideshowClick();
  QSize in_show;
  OnceShown([this, &in_show] {
    ui_test::WaitUntil([this] { return window->ActivePicture && !window->ActivePicture->Loading(); });
    in_show = window->ActivePicture ? window->ActivePicture->ImgMain->Picture().size() : QSize();
    FrmFullscreen->Close();
  });
  CloseAfter(30000);
  Control<QAction>(main, "MenSlideshow")->trigger();
  EXPECT_FALSE(closed_at_limit);
  EXPECT_LT(in_show.width(), 8256);
  ASSERT_TRUE(Shows(QSize(8256, 5504))) << boxes.join('\n').toStdString();
  EXPECT_EQ(boxes, QStringList());
}

}  // namespace
