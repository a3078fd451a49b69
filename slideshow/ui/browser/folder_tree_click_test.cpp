// The folder tree driven by the mouse in the started main window: a click on a folder moves the
// path box and the picture list there, also while thumbnails are being made.
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/browser/folder_tree.h"
#include "slideshow/ui/browser/thumbnail_pass.h"
#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/main_window/main_window_test_fixture.h"
#include "slideshow/ui/shared/ui_test_events.h"
#include "slideshow/ui/viewing/frm_pic_child.h"

namespace {

// The main window started on a folder, as `Tavrolin FOLDER`, with a home folder of its own so
// the tree's top node is known: home/shots/{one,two} with pictures, and one in shots itself.
class FolderTreeClickTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    saved_home_ = qgetenv("HOME");
    qputenv("HOME", (root + "home").toLocal8Bit());
    shots = root + "home/shots";
    for (const char* name : {"one/a.png", "one/b.png", "two/c.png", "top.png"}) Picture(shots + "/" + name);
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    qputenv("HOME", saved_home_);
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

  QTreeWidgetItem* Node(const QString& path) { return window->Browser->FldTree->FindPath(path); }

  QStringList Names() const {
    QStringList out;
    for (int i = 0; i < window->LisFiles->count(); ++i) out << window->LisFiles->item(i)->text();
    return out;
  }
  QStringList SelectedNames() const {
    QStringList out;
    for (int i = 0; i < window->LisFiles->count(); ++i)
      if (window->LisFiles->item(i)->isSelected()) out << window->LisFiles->item(i)->text();
    return out;
  }

  // Where the user clicks an item: the middle of its caption's rectangle, on the viewport.
  QPoint Spot(QTreeWidgetItem* node) {
    TFolderTree* tree = window->Browser->FldTree;
    tree->scrollToItem(node);
    ui_test::DeliverPendingEvents();
    const QRect rect = tree->visualItemRect(node);
    EXPECT_TRUE(rect.isValid() && tree->viewport()->rect().contains(rect.center()));
    return rect.center();
  }

  QString shots;

 private:
  QByteArray saved_home_;
};

TEST_F(FolderTreeClickTest, AClickOnAnotherFolderMovesThePathBoxAndTheList) {
  Start(shots + "/one");
  TFolderTree* tree = window->Browser->FldTree;
  ASSERT_EQ(tree->GetDirectory(), shots + "/one");
  ASSERT_EQ(Names(), (QStringList{"a.png", "b.png"}));

  // Its parent: pressed and released as two steps, as a user's click arrives.
  QWidget* viewport = tree->viewport();
  const QPoint parent = Spot(Node(shots));
  QTest::mousePress(viewport, Qt::LeftButton, {}, parent);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, parent);
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(tree->GetDirectory(), shots);
  EXPECT_EQ(window->CbbFolder->currentText(), shots);
  EXPECT_EQ(Names(), QStringList{"top.png"});
  EXPECT_EQ(SelectedNames(), QStringList{"top.png"});

  // A sibling of the first folder, by one click.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, Spot(Node(shots + "/two")));
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(tree->GetDirectory(), shots + "/two");
  EXPECT_EQ(window->CbbFolder->currentText(), shots + "/two");
  EXPECT_EQ(Names(), QStringList{"c.png"});

  // Back by the keyboard (Up goes to the folder above in the tree: "one").
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Up);
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(tree->GetDirectory(), shots + "/one");
  EXPECT_EQ(window->CbbFolder->currentText(), shots + "/one");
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
  window->BtnThumbsClick();
  ASSERT_EQ(window->LisFiles->count(), 30);
  ASSERT_GT(window->Browser->ThumbPass->Outstanding(), 0);

  QTest::mouseClick(window->Browser->FldTree->viewport(), Qt::LeftButton, {}, Spot(Node(shots + "/one")));
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(window->Browser->FldTree->GetDirectory(), shots + "/one");
  EXPECT_EQ(window->CbbFolder->currentText(), shots + "/one");
  ASSERT_TRUE(ui_test::WaitUntil([this] { return window->Browser->ThumbPass->Outstanding() == 0; }));
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(Names(), (QStringList{"a.png", "b.png"}));
  EXPECT_EQ(SelectedNames(), QStringList{"a.png"});
  EXPECT_EQ(window->Browser->ImlThumbs.Images.size(), 2);
  for (int i = 0; i < window->LisFiles->count(); ++i) {
    EXPECT_EQ(ListSubItem(window->LisFiles->item(i), colMeasurements), "6 * 8") << i;
    EXPECT_FALSE(window->LisFiles->item(i)->icon().isNull()) << i;
  }
}

// A folder and pictures named in Latin-1 (an 8-bit code page, as an older system wrote them):
// the tree lists the folder, a click on it lists its pictures with their thumbnails, and a double
// click on one shows it in a picture window.
TEST_F(FolderTreeClickTest, AFolderOfPicturesNamedInLatin1ListsAndShowsThem) {
  const QByteArray folder = QFile::encodeName(shots) + "/d\xe9j\xe0";
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  // The temporary folder's removal cannot encode these names: they go by their bytes.
  struct Removal {
    QByteArray folder;
    ~Removal() {
      for (const char* name : {"/caf\xe9 \xfc.png", "/\xe9t\xe9.jpg"}) ::unlink((folder + name).constData());
      ::rmdir(folder.constData());
    }
  } removal{folder};
  // Each picture is made under a plain name, then its bytes are written under the Latin-1 one.
  const auto place = [&](const QByteArray& name, const QImage& image, const char* format) {
    const QString plain = root + "plain." + format;
    ASSERT_TRUE(image.save(plain, format));
    const QByteArray bytes = Read(plain);
    const int fd = ::open((folder + "/" + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
  };
  QImage flat(8, 6, QImage::Format_RGB32);
  flat.fill(qRgb(200, 40, 90));
  place("caf\xe9 \xfc.png", flat, "png");
  QImage photo(640, 480, QImage::Format_RGB32);
  photo.fill(qRgb(30, 160, 220));
  place("\xe9t\xe9.jpg", photo, "jpg");

  Start(shots + "/one");
  window->BtnThumbsClick();
  ASSERT_TRUE(ui_test::WaitUntil([this] { return window->Browser->ThumbPass->Outstanding() == 0; }));
  const QString latin = native_file_name::Decode(folder);
  QTreeWidgetItem* node = Node(latin);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(0), QString("d\uFFFDj\uFFFD"));
  QTest::mouseClick(window->Browser->FldTree->viewport(), Qt::LeftButton, {}, Spot(node));
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(window->Browser->FldTree->GetDirectory(), latin);
  ASSERT_TRUE(ui_test::WaitUntil([this] { return window->Browser->ThumbPass->Outstanding() == 0; }));
  ui_test::DeliverPendingEvents();
  ASSERT_EQ(Names(), (QStringList{"caf\uFFFD \uFFFD.png", "\uFFFDt\uFFFD.jpg"}));
  EXPECT_EQ(ListSubItem(window->LisFiles->item(0), colMeasurements), "6 * 8");
  EXPECT_EQ(ListSubItem(window->LisFiles->item(1), colMeasurements), "480 * 640");
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(window->LisFiles->item(i)->icon().isNull()) << i;

  // A double click on each item shows its picture.
  const struct {
    QString title;
    QSize size;
    QRgb colour;
  } shown[] = {{"caf\uFFFD \uFFFD.png", {8, 6}, qRgb(200, 40, 90)},
               {"\uFFFDt\uFFFD.jpg", {640, 480}, qRgb(30, 160, 220)}};
  for (int i = 0; i < 2; ++i) {
    QListWidget* list = window->LisFiles;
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

}  // namespace
