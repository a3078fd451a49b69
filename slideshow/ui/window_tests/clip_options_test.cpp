// A clip made from the window leaves the user's picture options as they were: its frames share
// one box of their own, but the size options, and "Aspect ratio" above all, are the user's.
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "slideshow/ui/creators/creation_runner.h"
#include "slideshow/ui/window_tests/show_test_fixture.h"

namespace {

using ClipOptions = ShowWindowTest;

uint32_t U32(const QByteArray& b, qsizetype at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

// Ctrl+I, the save dialog answered with the clip's name, and the creation waited for; the
// clip's frame size.
QSize MakeClip(TFrmLumivex& main, const QString& output) {
  QFile::remove(output);
  // The dialog answered with the name, as its Save button does; a dialog that would not take
  // it is cancelled, so the test fails instead of waiting.
  QTimer::singleShot(0, &main, [&] {
    main.SvdSave->selectFile(output);
    QMetaObject::invokeMethod(main.SvdSave, "accept", Qt::DirectConnection);
    if (main.SvdSave->isVisible()) main.SvdSave->reject();
  });
  QApplication::setActiveWindow(&main);
  QTest::keyClick(&main, Qt::Key_I, Qt::ControlModifier);
  EXPECT_TRUE(ui_test::WaitUntil([] { return !creation::Running(); }));
  ui_test::DeliverPendingEvents();
  QFile file(output);
  if (!file.open(QIODevice::ReadOnly)) return QSize();
  const QByteArray avi = file.readAll();
  const qsizetype avih = avi.indexOf("avih");
  if (avih < 0) return QSize();
  return QSize(int(U32(avi, avih + 8 + 32)), int(U32(avi, avih + 8 + 36)));
}

TEST_F(ClipOptions, AClipLeavesTheSizeOptionsAsTheUserSetThem) {
  TFrmLumivex& main = MakeShown();
  ASSERT_TRUE(QFile::copy(QString(SUITE_DIR) + "/bmp2avi", program + "bmp2avi"));
  AddItem(Picture("wide.png", 80, 30), "1000");
  Control<QTabWidget>(main, "PgcMain")->setCurrentWidget(Control<QWidget>(main, "TabPictureOptions"));
  ui_test::DeliverPendingEvents();
  ASSERT_FALSE(Control<QCheckBox>(main, "ChkSize")->isChecked());
  ASSERT_TRUE(Control<QCheckBox>(main, "ChkAspectRatio")->isChecked());
  const QString width = Control<QLineEdit>(main, "EdtWidth")->text(),
                height = Control<QLineEdit>(main, "EdtHeight")->text();

  // Without a size chosen the frames are 800 × 600; the options stay off.
  EXPECT_EQ(MakeClip(main, root + "clip.avi"), QSize(800, 600));
  EXPECT_FALSE(Control<QCheckBox>(main, "ChkSize")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(main, "ChkAspectRatio")->isChecked());
  EXPECT_EQ(Control<QLineEdit>(main, "EdtWidth")->text(), width);
  EXPECT_EQ(Control<QLineEdit>(main, "EdtHeight")->text(), height);

  // With the size ticked by a click and a box typed in, the frames take that box, and
  // "Aspect ratio" stays ticked for the next creation.
  QTest::mouseClick(Control<QCheckBox>(main, "ChkSize"), Qt::LeftButton, Qt::NoModifier,
                    QPoint(8, Control<QCheckBox>(main, "ChkSize")->height() / 2));
  ASSERT_TRUE(Control<QCheckBox>(main, "ChkSize")->isChecked());
  Control<QLineEdit>(main, "EdtWidth")->selectAll();
  QTest::keyClicks(Control<QLineEdit>(main, "EdtWidth"), "320");
  Control<QLineEdit>(main, "EdtHeight")->selectAll();
  QTest::keyClicks(Control<QLineEdit>(main, "EdtHeight"), "200");
  EXPECT_EQ(MakeClip(main, root + "clip.avi"), QSize(320, 200));
  EXPECT_TRUE(Control<QCheckBox>(main, "ChkSize")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(main, "ChkAspectRatio")->isChecked());
  EXPECT_EQ(Control<QLineEdit>(main, "EdtWidth")->text(), "320");
  EXPECT_EQ(Control<QLineEdit>(main, "EdtHeight")->text(), "200");
}

}  // namespace
