// Creations from the window over a folder of damaged pictures: the picture holder's messages,
// raised on the creation's worker thread, reach the user from the user-interface thread, one box
// at a time. (The window tests end at once when a widget is made on another thread.)
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include "slideshow/ui/browser/folder_tree.h"
#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/creators/creation_runner.h"
#include "slideshow/ui/creators/frm_progress.h"
#include "slideshow/ui/window_tests/main_window_test_fixture.h"
#include "slideshow/ui/shared/message_boxes.h"
#include "tests/support/ui_test_events.h"
#include "tests/support/ui_test_file_limit.h"

namespace {

// The window started on home/shots as `Tavrolin FOLDER` does, with its progress window and the
// holder's messages wired as the program wires them; shots/damaged holds a good JPEG, the first
// 3,000 bytes of a JPEG and 5,000 random bytes named .jpg.
class CreationMessages : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    UseOwnHome();
    damaged = root + "home/shots/damaged/";
    QDir().mkpath(damaged);
    QImage image(320, 240, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, int(random.bounded(256u))));
    ASSERT_TRUE(image.save(damaged + "a_ok.jpg", "JPEG"));
    const QByteArray whole = Read(damaged + "a_ok.jpg");
    ASSERT_GT(whole.size(), 3000);
    Write(damaged + "b_cut.jpg", whole.left(3000));
    QByteArray garbage(5000, '\0');
    for (char& c : garbage) c = char(random.bounded(256u));
    Write(damaged + "c_garbage.jpg", garbage);
    // SWF from the window needs its converter in the program folder.
    ASSERT_TRUE(QFile::copy(QString(SUITE_DIR) + "/jpeg2swf", program + "jpeg2swf"));
    QFile::setPermissions(program + "jpeg2swf", QFile::permissions(QString(SUITE_DIR) + "/jpeg2swf"));
  }
  void TearDown() override {
    answer_.stop();
    MainWindowTest::TearDown();
  }

  void Start() {
    TFrmLumivex& main = Make({root + "home/shots"});
    main.FrmProgress = NewFrmProgress(&main);
    main.TakePictureMessages();
    main.SvdSave->setOption(QFileDialog::DontUseNativeDialog);
    main.resize(900, 700);
    main.ShowAtStart();
    ASSERT_TRUE(ui_test::WaitUntil([this] { return window->StartFolder.isEmpty(); }, 5000));
    ui_test::DeliverPendingEvents();
  }

  // A click on the folder in the tree, as a user's.
  void ClickFolder(const QString& folder) {
    TFolderTree* tree = window->Browser->FolderTree();
    QTreeWidgetItem* node = tree->FindPath(folder);
    ASSERT_NE(node, nullptr);
    tree->scrollToItem(node);
    ui_test::DeliverPendingEvents();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    ui_test::DeliverPendingEvents();
  }

  // Presses Ctrl+key on the window, types output into the save dialog and confirms, answers every
  // message box as the user would, and waits until the creation has ended and every message has
  // been answered. Answers the messages in the order they were shown.
  QStringList Create(Qt::Key key, const QString& output) {
    QStringList shown;
    answer_.setInterval(20);
    answer_.disconnect();
    QObject::connect(&answer_, &QTimer::timeout, [this, output, &shown] {
      if (QApplication::activeModalWidget() == window->SvdSave) {
        auto* name = window->SvdSave->findChild<QLineEdit*>("fileNameEdit");
        if (name == nullptr || name->text() == output) return;
        name->setText(output);
        QTimer::singleShot(0, window->SvdSave, [this] { static_cast<QDialog*>(window->SvdSave)->accept(); });
        return;
      }
      int open = 0;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box == nullptr || !box->isVisible()) continue;
        ++open;
        if (box->property("answered").toBool()) continue;
        box->setProperty("answered", true);
        shown << box->text();
        QTimer::singleShot(0, box, [box] { box->accept(); });
      }
      most_open = std::max(most_open, open);
    });
    answer_.start();
    QApplication::setActiveWindow(window.get());
    ListControl(*window)->setFocus();
    QTest::keyClick(ListControl(*window), key, Qt::ControlModifier);
    EXPECT_TRUE(ui_test::WaitUntil([this] { return !creation::Running() && !window->Messages->Busy(); }));
    answer_.stop();
    return shown;
  }

  QString damaged;
  int most_open = 0;  // the most message boxes open at one time

 private:
  QTimer answer_;
};

TEST_F(CreationMessages, GifAndSwfOverDamagedPicturesTellTheUserOneBoxAtATime) {
  Start();
  ClickFolder(root + "home/shots/damaged");
  ASSERT_EQ(ListControl(*window)->count(), 3);

  // GIF: the good picture makes the animation; what could not be read is told.
  const QStringList gif = Create(Qt::Key_G, root + "out.gif");
  EXPECT_TRUE(QFileInfo(root + "out.gif").size() > 0);
  EXPECT_TRUE(gif.contains("Could not open '" + damaged + "c_garbage.jpg'")) << gif.join("\n").toStdString();
  for (const QString& message : gif) EXPECT_TRUE(message.startsWith("Could not open '" + damaged)) << message.toStdString();

  // SWF whose frame cannot be saved (a file-size limit, as on a full disk): the frame writer's
  // message, then the creation's failure.
  const QStringList swf = [&] {
    const ui_test::FileSizeLimit limit(64);
    return Create(Qt::Key_W, root + "out.swf");
  }();
  ASSERT_EQ(swf.size(), 2) << swf.join("\n").toStdString();
  EXPECT_TRUE(swf[0].startsWith("Could not save '") && swf[0].endsWith("00000001.jpg'")) << swf[0].toStdString();
  EXPECT_EQ(swf[1], "File error with: " + root + "out.swf");
  EXPECT_FALSE(QFileInfo::exists(root + "out.swf"));

  EXPECT_EQ(most_open, 1);
}

}  // namespace
