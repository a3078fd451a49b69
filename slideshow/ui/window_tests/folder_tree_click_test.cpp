// The folder tree driven by the mouse in the started main window: a click on a folder moves the
// path box and the picture list there, also while thumbnails are being made.
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTimer>
#include <QFileDialog>
#include <QDragEnterEvent>
#include <QApplication>
#include <QRandomGenerator>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/browser/folder_tree.h"
#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/window_tests/main_window_test_fixture.h"
#include "tests/support/ui_test_events.h"
#include "slideshow/ui/viewing/frm_pic_child.h"

namespace {

// The main window started on a folder, as `Tavrolin FOLDER`, with a home folder of its own so
// the tree's top node is known: home/shots/{one,two} with pictures, and one in shots itself.
class FolderTreeClickTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    UseOwnHome();
    shots = root + "home/shots";
    for (const char* name : {"one/a.png", "one/b.png", "two/c.png", "top.png"}) Picture(shots + "/" + name);
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    for (const QByteArray& file : byte_files_) ::unlink(file.constData());
    for (auto f = byte_folders_.rbegin(); f != byte_folders_.rend(); ++f) ::rmdir(f->constData());
  }

  void Picture(const QString& path, int width = 8, int height = 6, int seed = 0) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, int(random.bounded(256u))));
    ASSERT_TRUE(image.save(path, path.endsWith(".jpg") ? "JPEG" : "PNG"));
  }

  // Starts the window on a folder and lets the start timer pass.
  void Start(const QString& folder) {
    Make({folder});
    window->resize(900, 700);
    window->ShowAtStart();
    ASSERT_TRUE(ui_test::WaitUntil([this] { return window->StartFolder.isEmpty(); }, 5000));
    ui_test::DeliverPendingEvents();
  }

  QTreeWidgetItem* Node(const QString& path) { return window->Browser->FolderTree()->FindPath(path); }

  // A folder named by its bytes (in an 8-bit code page); it goes, with what Place put into it,
  // when the test ends (the temporary folder's removal cannot encode such names).
  void MakeFolder(const QByteArray& folder) {
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    byte_folders_.push_back(folder);
  }
  // shots/caf\xe9 holding the 64 x 48 picture "\xe9t\xe9 rouge.jpg" (Latin-1 names); answers
  // the folder's bytes.
  QByteArray CafeFolder() {
    const QByteArray folder = QFile::encodeName(shots) + "/caf\xe9";
    MakeFolder(folder);
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(qRgb(180, 20, 30));
    Place(folder + "/\xe9t\xe9 rouge.jpg", photo, "jpg");
    return folder;
  }
  // A picture written under a name given by its bytes: made under a plain name, then its bytes
  // are written under that name.
  void Place(const QByteArray& path, const QImage& image, const char* format) {
    const QString plain = root + "plain." + format;
    ASSERT_TRUE(image.save(plain, format));
    PlaceFile(path, Read(plain));
  }
  // A file of these bytes under a name given by its bytes.
  void PlaceFile(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
    byte_files_.push_back(path);
  }

  QStringList Names() const {
    QStringList out;
    for (int i = 0; i < ListControl(*window)->count(); ++i) out << ListControl(*window)->item(i)->text();
    return out;
  }
  QStringList SelectedNames() const {
    QStringList out;
    for (int i = 0; i < ListControl(*window)->count(); ++i)
      if (ListControl(*window)->item(i)->isSelected()) out << ListControl(*window)->item(i)->text();
    return out;
  }

  // What the window system delivers while the user drags a file from a file manager onto the
  // list's second item and lets go; answers the file's address.
  QUrl DropFile(const QByteArray& path) {
    QMimeData mime;
    const QUrl url = QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
    mime.setUrls({url});
    QWidget* viewport = ListControl(*window)->viewport();
    const QPointF at = ListControl(*window)->visualItemRect(ListControl(*window)->item(1)).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    ui_test::DeliverPendingEvents();
    return url;
  }

  // Where the user clicks an item: the middle of its caption's rectangle, on the viewport.
  QPoint Spot(QTreeWidgetItem* node) {
    TFolderTree* tree = window->Browser->FolderTree();
    tree->scrollToItem(node);
    ui_test::DeliverPendingEvents();
    const QRect rect = tree->visualItemRect(node);
    EXPECT_TRUE(rect.isValid() && tree->viewport()->rect().contains(rect.center()));
    return rect.center();
  }

  QString shots;

 private:
  std::vector<QByteArray> byte_folders_;
  std::vector<QByteArray> byte_files_;
};

TEST_F(FolderTreeClickTest, AClickOnAnotherFolderMovesThePathBoxAndTheList) {
  Start(shots + "/one");
  TFolderTree* tree = window->Browser->FolderTree();
  ASSERT_EQ(tree->GetDirectory(), shots + "/one");
  ASSERT_EQ(Names(), (QStringList{"a.png", "b.png"}));

  // Its parent: pressed and released as two steps, as a user's click arrives.
  QWidget* viewport = tree->viewport();
  const QPoint parent = Spot(Node(shots));
  QTest::mousePress(viewport, Qt::LeftButton, {}, parent);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, parent);
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(tree->GetDirectory(), shots);
  EXPECT_EQ(Control<QComboBox>(*window, "CbbFolder")->currentText(), shots);
  EXPECT_EQ(Names(), QStringList{"top.png"});
  EXPECT_EQ(SelectedNames(), QStringList{"top.png"});

  // A sibling of the first folder, by one click.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, Spot(Node(shots + "/two")));
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(tree->GetDirectory(), shots + "/two");
  EXPECT_EQ(Control<QComboBox>(*window, "CbbFolder")->currentText(), shots + "/two");
  EXPECT_EQ(Names(), QStringList{"c.png"});

  // Back by the keyboard (Up goes to the folder above in the tree: "one").
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Up);
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(tree->GetDirectory(), shots + "/one");
  EXPECT_EQ(Control<QComboBox>(*window, "CbbFolder")->currentText(), shots + "/one");
  EXPECT_EQ(Names(), (QStringList{"a.png", "b.png"}));

  // A click on the folder already shown changes nothing.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, Spot(Node(shots + "/one")));
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(Names(), (QStringList{"a.png", "b.png"}));
  EXPECT_EQ(tree->selectedItems().size(), 1);
}

TEST_F(FolderTreeClickTest, AClickDuringAThumbnailPassShowsTheClickedFolderWithItsThumbnails) {
  const QString many = shots + "/many";
  for (int i = 0; i < 30; ++i) Picture(QString("%1/m%2.jpg").arg(many).arg(i, 2, 10, QChar('0')), 640, 480, i);
  Start(many);
  Control<QAction>(*window, "MenThumbnails")->trigger();
  ASSERT_EQ(ListControl(*window)->count(), 30);
  ASSERT_GT(window->Browser->ThumbnailsOutstanding(), 0);

  QTest::mouseClick(window->Browser->FolderTree()->viewport(), Qt::LeftButton, {}, Spot(Node(shots + "/one")));
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(window->Browser->FolderTree()->GetDirectory(), shots + "/one");
  EXPECT_EQ(Control<QComboBox>(*window, "CbbFolder")->currentText(), shots + "/one");
  ASSERT_TRUE(ui_test::WaitUntil([this] { return window->Browser->ThumbnailsOutstanding() == 0; }));
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(Names(), (QStringList{"a.png", "b.png"}));
  EXPECT_EQ(SelectedNames(), QStringList{"a.png"});
  EXPECT_EQ(window->Browser->ThumbnailCount(), 2);
  for (int i = 0; i < ListControl(*window)->count(); ++i) {
    EXPECT_EQ(ListSubItem(ListControl(*window)->item(i), colMeasurements), "6 * 8") << i;
    EXPECT_FALSE(ListControl(*window)->item(i)->icon().isNull()) << i;
  }
}

// A folder and pictures named in Latin-1 (an 8-bit code page, as an older system wrote them):
// the tree lists the folder, a click on it lists its pictures with their thumbnails, and a double
// click on one shows it in a picture window.
TEST_F(FolderTreeClickTest, AFolderOfPicturesNamedInLatin1ListsAndShowsThem) {
  const QByteArray folder = QFile::encodeName(shots) + "/d\xe9j\xe0";
  MakeFolder(folder);
  QImage flat(8, 6, QImage::Format_RGB32);
  flat.fill(qRgb(200, 40, 90));
  Place(folder + "/caf\xe9 \xfc.png", flat, "png");
  QImage photo(640, 480, QImage::Format_RGB32);
  photo.fill(qRgb(30, 160, 220));
  Place(folder + "/\xe9t\xe9.jpg", photo, "jpg");

  Start(shots + "/one");
  Control<QAction>(*window, "MenThumbnails")->trigger();
  ASSERT_TRUE(ui_test::WaitUntil([this] { return window->Browser->ThumbnailsOutstanding() == 0; }));
  const QString latin = native_file_name::Decode(folder);
  QTreeWidgetItem* node = Node(latin);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(0), QString("d\uFFFDj\uFFFD"));
  QTest::mouseClick(window->Browser->FolderTree()->viewport(), Qt::LeftButton, {}, Spot(node));
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(window->Browser->FolderTree()->GetDirectory(), latin);
  EXPECT_EQ(Control<QComboBox>(*window, "CbbFolder")->currentText(), latin);  // the path box follows
  ASSERT_TRUE(ui_test::WaitUntil([this] { return window->Browser->ThumbnailsOutstanding() == 0; }));
  ui_test::DeliverPendingEvents();
  ASSERT_EQ(Names(), (QStringList{"caf\uFFFD \uFFFD.png", "\uFFFDt\uFFFD.jpg"}));
  EXPECT_EQ(ListSubItem(ListControl(*window)->item(0), colMeasurements), "6 * 8");
  EXPECT_EQ(ListSubItem(ListControl(*window)->item(1), colMeasurements), "480 * 640");
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(ListControl(*window)->item(i)->icon().isNull()) << i;

  // A double click on each item shows its picture.
  const struct {
    QString title;
    QSize size;
    QRgb colour;
  } shown[] = {{"caf\uFFFD \uFFFD.png", {8, 6}, qRgb(200, 40, 90)},
               {"\uFFFDt\uFFFD.jpg", {640, 480}, qRgb(30, 160, 220)}};
  for (int i = 0; i < 2; ++i) {
    QListWidget* list = ListControl(*window);
    list->scrollToItem(list->item(i));
    ui_test::DeliverPendingEvents();
    // A double click as the widgets receive it: press, release, the second press as a double
    // click, release.
    const QPoint at = list->visualItemRect(list->item(i)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(ui_test::WaitUntil([&] {
      return window->ActivePicture && window->ActivePicture->windowTitle() == shown[i].title &&
             window->ActivePicture->ImgMain->Picture().size() == shown[i].size;
    })) << i;
    const QImage picture = window->ActivePicture->ImgMain->Picture();
    const QRgb centre = picture.pixel(picture.width() / 2, picture.height() / 2);
    EXPECT_NEAR(qRed(centre), qRed(shown[i].colour), 4) << i;
    EXPECT_NEAR(qGreen(centre), qGreen(shown[i].colour), 4) << i;
    EXPECT_NEAR(qBlue(centre), qBlue(shown[i].colour), 4) << i;
  }
}

// The path box keeps a folder named in Latin-1 like any other: it shows it when the tree moves
// there, choosing its entry again goes back there, and the next start still offers it.
TEST_F(FolderTreeClickTest, AFolderNamedInLatin1IsKeptInThePathBoxAndChosenAgainFromIt) {
  const QByteArray folder = CafeFolder();
  const QString latin = native_file_name::Decode(folder);
  Start(shots + "/one");
  TFolderTree* tree = window->Browser->FolderTree();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Spot(Node(latin)));
  ui_test::DeliverPendingEvents();
  ASSERT_EQ(tree->GetDirectory(), latin);
  EXPECT_EQ(Control<QComboBox>(*window, "CbbFolder")->currentText(), latin);
  ASSERT_TRUE(ui_test::WaitUntil([this] { return Names() == QStringList{"\uFFFDt\uFFFD rouge.jpg"}; }));

  // Another folder, then the Latin-1 one again from the box, by the keyboard.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Spot(Node(shots + "/two")));
  ui_test::DeliverPendingEvents();
  ASSERT_EQ(Control<QComboBox>(*window, "CbbFolder")->currentText(), shots + "/two");
  ASSERT_EQ(Control<QComboBox>(*window, "CbbFolder")->itemText(1), latin);
  Control<QComboBox>(*window, "CbbFolder")->setFocus();
  QTest::keyClick(Control<QComboBox>(*window, "CbbFolder"), Qt::Key_Down);
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(tree->GetDirectory(), latin);
  EXPECT_TRUE(ui_test::WaitUntil([this] { return Names() == QStringList{"\uFFFDt\uFFFD rouge.jpg"}; }));

  // The settings keep it by its bytes.
  window->close();
  Start(shots + "/one");
  EXPECT_GE(Control<QComboBox>(*window, "CbbFolder")->findText(latin), 0);
}

// A picture named in Latin-1 dropped from a file manager onto the list (its address carries the
// name's bytes percent-encoded) joins the list and is shown.
TEST_F(FolderTreeClickTest, APictureNamedInLatin1DroppedOnTheListJoinsItAndIsShown) {
  const QByteArray folder = CafeFolder();
  Start(shots + "/one");
  ASSERT_EQ(Names(), (QStringList{"a.png", "b.png"}));

  const QUrl url = DropFile(folder + "/\xe9t\xe9 rouge.jpg");
  ASSERT_TRUE(url.toString(QUrl::FullyEncoded).endsWith("/caf%E9/%E9t%E9%20rouge.jpg")) << url.toString().toStdString();

  EXPECT_EQ(Names(), (QStringList{"a.png", "b.png", "\uFFFDt\uFFFD rouge.jpg"}));
  EXPECT_EQ(SelectedNames(), QStringList{"\uFFFDt\uFFFD rouge.jpg"});
  EXPECT_TRUE(ui_test::WaitUntil([this] {
    return window->ActivePicture && window->ActivePicture->windowTitle() == "\uFFFDt\uFFFD rouge.jpg" &&
           window->ActivePicture->ImgMain->Picture().size() == QSize(64, 48);
  }));
}

// A file list kept in a folder named in Latin-1, dropped onto the list, is read: the list then
// holds its pictures.
TEST_F(FolderTreeClickTest, AFileListInALatin1FolderDroppedOnTheListIsRead) {
  const QByteArray folder = CafeFolder();
  Start(shots + "/one");
  ASSERT_EQ(Names(), (QStringList{"a.png", "b.png"}));
  const QByteArray list = folder + "/show.lvfl";
  PlaceFile(list, folder + "/\xe9t\xe9 rouge.jpg\r\n" + QFile::encodeName(shots) + "/one/b.png\r\n");
  window->BatchMode = true;  // a read error goes to standard error instead of a message box

  DropFile(list);
  EXPECT_TRUE(ui_test::WaitUntil([this] { return Names() == QStringList{"\uFFFDt\uFFFD rouge.jpg", "b.png"}; }))
      << Names().join(" | ").toStdString();
}

// After File > Open of a file list, the folder still selected in the tree shows again with one
// click (the selection does not change, so no change of folder tells the list).
TEST_F(FolderTreeClickTest, AfterOpeningAFileListAClickOnTheSelectedFolderShowsItAgain) {
  const QString list = root + "list.lvfl";
  Write(list, (shots + "/two/c.png\r\n" + shots + "/top.png\r\n").toLocal8Bit());
  Start(shots + "/one");
  TFolderTree* tree = window->Browser->FolderTree();
  ASSERT_EQ(tree->GetDirectory(), shots + "/one");
  ASSERT_EQ(Names(), (QStringList{"a.png", "b.png"}));

  // Ctrl+O; once the dialog shows, the file list's name is put into its name box and Enter
  // pressed (a dialog still open after a while is cancelled, so a failing test ends).
  QApplication::setActiveWindow(window.get());
  ListControl(*window)->setFocus();
  QFileDialog* dialog = window->OpdFile;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!dialog->isVisible() || !name) return;
    answer.stop();
    name->setText(list);
    QTest::keyClick(name, Qt::Key_Return);
  });
  answer.start(20);
  QTimer::singleShot(20000, dialog, [dialog] { dialog->reject(); });
  QTest::keyClick(ListControl(*window), Qt::Key_O, Qt::ControlModifier);
  answer.stop();
  ASSERT_TRUE(ui_test::WaitUntil([this] { return Names() == QStringList{"c.png", "top.png"}; }));
  ASSERT_EQ(tree->GetDirectory(), shots + "/one");

  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Spot(Node(shots + "/one")));
  EXPECT_TRUE(ui_test::WaitUntil([this] { return Names() == QStringList{"a.png", "b.png"}; }))
      << Names().join(", ").toStdString();
  EXPECT_EQ(SelectedNames(), QStringList{"a.png"});
}

}  // namespace
