// The picture list of the main window, on the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QUrl>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "slideshow/core/picture_messages.h"
#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/shared/color_panel.h"
#include "slideshow/ui/browser/file_list_box.h"
#include "slideshow/ui/browser/folder_tree.h"
#include "slideshow/ui/window_tests/main_window_test_fixture.h"
#include "slideshow/ui/browser/picture_list_fill.h"
#include "slideshow/ui/browser/picture_list_rules.h"
#include "tests/support/ui_test_events.h"
#include "slideshow/ui/viewing/frm_pic_child.h"

namespace {

class PictureListTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    UseOwnHome();
    QDir().mkpath(dir.path() + "/pics");
    messages_ = picture_messages::set_sink([this](const QString& m) { shown_ << m; });
    list_ = ListControl(Make());
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    picture_messages::set_sink(messages_);
  }

  QString Picture(const QString& name, int width = 4, int height = 3) {
    QString path = dir.path() + "/pics/" + name;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    QString path = dir.path() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QStringList Names() const {
    QStringList out;
    for (int i = 0; i < list_->count(); ++i) out << list_->item(i)->text();
    return out;
  }
  std::vector<int> Selected() const {
    std::vector<int> out;
    for (int i = 0; i < list_->count(); ++i)
      if (list_->item(i)->isSelected()) out.push_back(i);
    return out;
  }
  // Runs the event loop until every thumbnail asked for has been applied.
  void WaitForThumbnails() {
    ui_test::WaitUntil([this] { return window->Browser->ThumbnailsOutstanding() == 0; });
    ASSERT_EQ(window->Browser->ThumbnailsOutstanding(), 0);
  }
  // A photo-like JPEG (noise, so it does not compress to nothing).
  static void Photo(const QString& path, int seed, int width = 640, int height = 480) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        image.setPixel(x, y, qRgb((x + seed * 40) % 256, y % 256, int(random.bounded(256u))));
    ASSERT_TRUE(image.save(path, "JPEG", 85));
  }
  void Select(std::initializer_list<int> rows) {
    list_->clearSelection();
    for (int r : rows) list_->item(r)->setSelected(true);
  }

  picture_messages::sink messages_;
  QStringList shown_;
  QListWidget* list_ = nullptr;
};

TEST_F(PictureListTest, AnAddedPictureCarriesItsColumns) {
  Control<QComboBox>(*window, "CbbTime")->setEditText("3000");
  Control<TColorPanel>(*window, "PnlColor")->SetColorValue(255);
  QString path = Picture("one.png");
  window->Browser->AddFileToList(path, true);
  ASSERT_EQ(list_->count(), 1);
  QListWidgetItem* item = list_->item(0);
  EXPECT_EQ(item->text(), "one.png");
  EXPECT_EQ(ListSubItem(item, colPath), path);
  EXPECT_EQ(ListSubItem(item, colType), ".png");
  EXPECT_EQ(ListSubItem(item, colSizeKB), picture_list_rules::SizeText(QFileInfo(path).size()));
  EXPECT_FALSE(ListSubItem(item, colDate).isEmpty());
  EXPECT_TRUE(ListSubItem(item, colInfoText).startsWith("Name one.png\r\nType .png\r\nSize "));
  EXPECT_EQ(ListSubItem(item, colMeasurements), "");
  EXPECT_EQ(ListSubItem(item, colDisplayTime), "3000");
  EXPECT_EQ(ListSubItem(item, colBackColor), "255");
  EXPECT_TRUE(item->isSelected());
  EXPECT_EQ(window->Browser->LisFilesInfoTip(item), ListSubItem(item, colInfoText) + "\r\n");
  EXPECT_EQ(window->Browser->LisFilesInfoTip(nullptr), "");
}

TEST_F(PictureListTest, AMissingFileChangesNeitherTheSelectionNorTheArrangeMarks) {
  window->Browser->AddFileToList(Picture("a.png"), false);
  window->Browser->AddFileToList(Picture("b.png"), false);
  Select({0});
  window->PopArrangeNameAscClick(Control<QAction>(*window, "PopArrangeNameDesc"));
  ASSERT_TRUE(Control<QAction>(*window, "PopArrangeNameDesc")->isChecked());
  Select({1});
  window->Browser->AddFileToList(dir.path() + "/pics/missing.png", true);
  window->Browser->AddFileToList(dir.path() + "/pics", true);  // a folder is no picture
  EXPECT_EQ(list_->count(), 2);
  EXPECT_EQ(Selected(), std::vector<int>{1});
  EXPECT_TRUE(Control<QAction>(*window, "PopArrangeNameDesc")->isChecked());
  // A picture that is added clears the marks.
  window->Browser->AddFileToList(Picture("c.png"), false);
  EXPECT_FALSE(Control<QAction>(*window, "PopArrangeNameDesc")->isChecked());
}

TEST_F(PictureListTest, AnEmptyListIgnoresTheListCommands) {
  window->FileListName = dir.path() + "/named.lvfl";
  Control<QAction>(*window, "MenSave")->trigger();
  Control<QAction>(*window, "MenSaveAs")->trigger();  // would open a dialog with items
  Control<QAction>(*window, "MenSelectAll")->trigger();
  Control<QAction>(*window, "MenInvert")->trigger();
  Control<QToolButton>(*window, "BtnMoveUp")->click();
  Control<QToolButton>(*window, "BtnMoveDown")->click();
  Control<QAction>(*window, "MenRemove")->trigger();
  EXPECT_EQ(list_->count(), 0);
  EXPECT_FALSE(QFile::exists(window->FileListName));
}

TEST_F(PictureListTest, MovesKeepEachItemWhole) {
  for (const char* n : {"a.png", "b.png", "c.png"}) window->Browser->AddFileToList(Picture(n), false);
  list_->item(0)->setData(int(Qt::UserRole) + colDisplayTime, "111");
  Select({0});
  Control<QToolButton>(*window, "BtnMoveUp")->click();
  EXPECT_EQ(Names(), (QStringList{"a.png", "b.png", "c.png"}));
  EXPECT_EQ(Selected(), std::vector<int>{0});

  Select({0, 1});
  Control<QToolButton>(*window, "BtnMoveUp")->click();
  EXPECT_EQ(Names(), (QStringList{"b.png", "a.png", "c.png"}));
  EXPECT_EQ(Selected(), std::vector<int>{0});
  EXPECT_EQ(ListSubItem(list_->item(1), colDisplayTime), "111");
  EXPECT_EQ(ListSubItem(list_->item(1), colPath), dir.path() + "/pics/a.png");

  Select({0, 1});
  Control<QToolButton>(*window, "BtnMoveDown")->click();
  EXPECT_EQ(Names(), (QStringList{"c.png", "b.png", "a.png"}));
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));

  window->Browser->MoveListItem(0, 2);
  EXPECT_EQ(Names(), (QStringList{"a.png", "b.png", "c.png"}));
  EXPECT_EQ(ListSubItem(list_->item(0), colDisplayTime), "111");
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));  // selection belongs to the positions
}

TEST_F(PictureListTest, RemoveClearSelectAllAndInvert) {
  for (const char* n : {"a.png", "b.png", "c.png", "d.png"}) window->Browser->AddFileToList(Picture(n), false);
  Select({1, 2});
  Control<QAction>(*window, "MenInvert")->trigger();
  EXPECT_EQ(Selected(), (std::vector<int>{0, 3}));
  Control<QAction>(*window, "MenRemove")->trigger();
  EXPECT_EQ(Names(), (QStringList{"b.png", "c.png"}));
  Control<QAction>(*window, "MenSelectAll")->trigger();
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
  Control<QAction>(*window, "MenClear")->trigger();
  EXPECT_EQ(list_->count(), 0);
}

TEST_F(PictureListTest, ThumbnailsGiveMeasurementsHeightFirstAndSortByArea) {
  window->Browser->AddFileToList(Picture("wide.png", 1024, 768), false);
  window->Browser->AddFileToList(Picture("small.png", 800, 600), false);
  window->Browser->AddFileToList(dir.path() + "/pics/wide.png", false);
  ASSERT_EQ(list_->count(), 3);
  Control<QAction>(*window, "MenThumbnails")->trigger();
  WaitForThumbnails();
  ASSERT_TRUE(window->Browser->ThumbnailsOn());
  EXPECT_TRUE(Control<QAction>(*window, "MenThumbnails")->isChecked());
  EXPECT_EQ(list_->viewMode(), QListView::IconMode);
  EXPECT_EQ(ListSubItem(list_->item(0), colMeasurements), "768 * 1024");
  EXPECT_EQ(ListSubItem(list_->item(1), colMeasurements), "600 * 800");
  EXPECT_EQ(window->Browser->ThumbnailCount(), 3);
  EXPECT_EQ(window->Browser->Thumbnail(0).width(), window->Browser->ThumbnailCellSize().width());

  window->PopArrangeNameAscClick(Control<QAction>(*window, "PopArrangeMeasurementsAsc"));
  EXPECT_EQ(Names(), (QStringList{"small.png", "wide.png", "wide.png"}));
  EXPECT_TRUE(Control<QAction>(*window, "PopArrangeMeasurementsAsc")->isChecked());
  window->PopArrangeNameAscClick(Control<QAction>(*window, "PopArrangeNameAsc"));
  EXPECT_FALSE(Control<QAction>(*window, "PopArrangeMeasurementsAsc")->isChecked());

  // A file list opened while thumbnails are shown gets its thumbnails too.
  const QString wide = dir.path() + "/pics/wide.png", small = dir.path() + "/pics/small.png";
  window->Browser->LoadFileList(Write("two.lvfl", (wide + "\r\n" + small + "\r\n").toLocal8Bit()));
  WaitForThumbnails();
  ASSERT_EQ(Names(), (QStringList{"wide.png", "small.png"}));
  EXPECT_EQ(ListSubItem(list_->item(0), colMeasurements), "768 * 1024");
  EXPECT_EQ(ListSubItem(list_->item(1), colMeasurements), "600 * 800");
  EXPECT_EQ(window->Browser->ThumbnailCount(), 2);

  // Off: the report view; the measurements stay.
  Control<QAction>(*window, "MenThumbnails")->trigger();
  EXPECT_EQ(list_->viewMode(), QListView::ListMode);
  EXPECT_EQ(ListSubItem(list_->item(1), colMeasurements), "600 * 800");
}

TEST_F(PictureListTest, DisplayTimesAndColoursReachTheItemsAsTyped) {
  for (const char* n : {"a.png", "b.png"}) window->Browser->AddFileToList(Picture(n), false);
  Control<QComboBox>(*window, "CbbTime")->setEditText("abc");
  window->CbbTimeChange();
  EXPECT_EQ(ListSubItem(list_->item(0), colDisplayTime), "abc");
  EXPECT_EQ(ItemDisplayTime(list_->item(1)), 6000);
  Control<TColorPanel>(*window, "PnlColor")->SetColorValue(0x00FF00);
  window->PnlColorClick(false);
  EXPECT_EQ(ListSubItem(list_->item(1), colBackColor), QString::number(0x00FF00));

  Select({1});
  Control<QComboBox>(*window, "CbbIndTime")->setEditText("1234");  // the box's change handler sets the selected items
  EXPECT_EQ(ListSubItem(list_->item(1), colDisplayTime), "1234");
  EXPECT_EQ(ListSubItem(list_->item(0), colDisplayTime), "abc");

  // Showing an item's values for editing writes nothing back.
  Select({0, 1});
  window->Browser->LisFilesClick();
  EXPECT_EQ(Control<QComboBox>(*window, "CbbIndTime")->currentText(), "abc");
  EXPECT_EQ(ListSubItem(list_->item(1), colDisplayTime), "1234");
  EXPECT_EQ(Control<TColorPanel>(*window, "PnlIndColor")->ColorValue(), 0x00FF00u);
}

TEST_F(PictureListTest, FileListsSaveAndLoadPathsOnly) {
  QString a = Picture("a.png"), b = Picture("b.png");
  window->Browser->AddFileToList(b, false);
  window->Browser->AddFileToList(a, false);
  window->FileListName = dir.path() + "/saved.lvfl";
  Control<QAction>(*window, "MenSave")->trigger();
  QFile saved(window->FileListName);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), (b + "\r\n" + a + "\r\n").toLocal8Bit());

  QString list = Write("mixed.LVFL", (a + "\n\n" + dir.path() + "/pics/gone.png\r" + b).toLocal8Bit());
  window->Browser->LoadFileList(list);
  EXPECT_EQ(Names(), (QStringList{"a.png", "b.png"}));
  EXPECT_EQ(Selected(), std::vector<int>{0});
  EXPECT_EQ(window->FileListName, dir.path() + "/saved.lvfl");  // loading does not rename

  // Only missing files: an empty list.
  window->Browser->LoadFileList(Write("gone.lvfl", (dir.path() + "/pics/gone.png\r\n").toLocal8Bit()));
  EXPECT_EQ(list_->count(), 0);

  // Binary bytes around a real path: only the picture that exists is added.
  QByteArray binary("\x00\xff\xfe\x89PNG\x1a\r\n", 10);
  binary += a.toLocal8Bit() + "\r\n\x80\xC3(\x00/etc\n";
  window->Browser->LoadFileList(Write("binary.lvfl", binary));
  EXPECT_EQ(Names(), QStringList{"a.png"});
  Control<QAction>(*window, "MenClear")->trigger();

  // Not a file list by its name: nothing changes.
  window->Browser->AddFileToList(a, false);
  window->Browser->LoadFileList(Write("list.txt", (b + "\r\n").toLocal8Bit()));
  EXPECT_EQ(Names(), QStringList{"a.png"});
}

TEST_F(PictureListTest, AFileListLineInAnEightBitCodePageNamesItsFileAndIsSavedAsItWas) {
  const QString a = Picture("a.png");
  // A picture whose name holds the Latin-1 byte of "e acute", made with the raw bytes.
  const QByteArray latin = QFile::encodeName(dir.path()) + "/pics/caf\xe9.png";
  {
    QFile source(a);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const int fd = ::open(latin.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    ::close(fd);
  }
  const QByteArray lines = QFile::encodeName(a) + "\r\n" + latin + "\r\n";
  window->Browser->LoadFileList(Write("latin.lvfl", lines));
  ASSERT_EQ(list_->count(), 2);
  QListWidgetItem* item = list_->item(1);
  EXPECT_EQ(item->text(), QString("caf\uFFFD.png"));
  EXPECT_EQ(ListSubItem(item, colSizeKB), ListSubItem(list_->item(0), colSizeKB));
  EXPECT_FALSE(ListSubItem(item, colDate).isEmpty());
  // Saved again, the list holds the same bytes.
  window->FileListName = dir.path() + "/again.lvfl";
  Control<QAction>(*window, "MenSave")->trigger();
  QFile again(window->FileListName);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), lines);
}

TEST_F(PictureListTest, OpeningAFileListNamesItOnlyWhenItWasRead) {
  window->BatchMode = true;  // the read error goes to standard error instead of a message box
  QString a = Picture("a.png"), b = Picture("b.png");
  const QString good = Write("good.lvfl", (a + "\r\n").toLocal8Bit());
  const QString lost = Write("lost.lvfl", (b + "\r\n").toLocal8Bit());
  const QStringList pictureFilters = window->OpdFile->nameFilters();
  // Chooses `path` in the open dialog; with `vanish` the file is gone before it is read.
  auto open = [&](const QString& path, bool vanish) {
    QMetaObject::Connection gone;
    if (vanish)
      gone = QObject::connect(window->OpdFile, &QFileDialog::accepted, [path] { QFile::remove(path); });
    QTimer::singleShot(0, window->OpdFile, [&] {
      if (path.isEmpty()) {
        window->OpdFile->reject();
      } else {
        // Typed into the name box, as a user would, whatever the dialog selected last.
        window->OpdFile->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        static_cast<QDialog*>(window->OpdFile)->accept();  // the file dialog's own accept
      }
    });
    Control<QAction>(*window, "MenOpen")->trigger();
    QObject::disconnect(gone);
    EXPECT_EQ(window->OpdFile->nameFilters(), pictureFilters) << path.toStdString();
  };

  open(good, false);
  EXPECT_EQ(window->FileListName, good);
  EXPECT_EQ(Names(), QStringList{"a.png"});

  open(lost, true);
  EXPECT_EQ(window->FileListName, good);
  EXPECT_EQ(Names(), QStringList{"a.png"});

  open(QString(), false);  // cancelled
  EXPECT_EQ(window->FileListName, good);
  EXPECT_EQ(Names(), QStringList{"a.png"});
}

TEST_F(PictureListTest, DroppedNamesStopAtAFolder) {
  QString a = Picture("a.png"), b = Picture("b.png");
  QDir().mkpath(dir.path() + "/other");
  QImage(2, 2, QImage::Format_RGB32).save(dir.path() + "/other/o.png");
  window->HandleDroppedFiles({a, dir.path() + "/pics/missing.png"});
  EXPECT_EQ(Names(), QStringList{"a.png"});
  // The folder is opened and the list follows it; the names after it are not added.
  window->HandleDroppedFiles({a, dir.path() + "/other", b});
  EXPECT_EQ(window->Browser->FolderTree()->GetDirectory(), dir.path() + "/other");
  EXPECT_EQ(Names(), QStringList{"o.png"});
}

TEST_F(PictureListTest, TheFolderBoxRebuildsTheListWithItsFileSelected) {
  Picture("c.png");
  QString b = Picture("b.png");
  Picture("A.png");
  Write("pics/notes.txt", "x");
  ASSERT_TRUE(window->Browser->PointFileBoxAt(b));
  EXPECT_EQ(Names(), (QStringList{"A.png", "b.png", "c.png"}));
  EXPECT_EQ(Selected(), std::vector<int>{1});
  EXPECT_EQ(window->Browser->CurrentIndex(), 1);
  EXPECT_FALSE(window->Browser->PointFileBoxAt(dir.path() + "/none.png"));

  // A file list given at start keeps the list through the next folder change.
  window->Browser->SetSkipFolderChange(true);
  ASSERT_TRUE(window->Browser->PointFileBoxAt(dir.path() + "/pics"));
  EXPECT_EQ(Selected(), std::vector<int>{1});
  EXPECT_FALSE(window->Browser->SkipFolderChange());

  // The reduced mask lists fewer files and rebuilds.
  Write("pics/z.tga", "x");
  window->Browser->RereadBoxFolder();
  EXPECT_EQ(list_->count(), 4);
  window->Browser->ReducePictureMask();
  EXPECT_EQ(list_->count(), 0);
  window->Browser->RestorePictureMask();
  EXPECT_EQ(list_->count(), 4);
}

TEST_F(PictureListTest, ThumbnailsSurviveFolderChurnAndTwoFolderChanges) {
  // Three folders below the home folder (the tree's top node), so their parent is watched.
  const QString shots = dir.path() + "/home/shots";
  const std::pair<const char*, int> folders[] = {{"one", 24}, {"two", 16}, {"three", 12}};
  for (const auto& [name, count] : folders) {
    QDir().mkpath(shots + "/" + name);
    for (int i = 0; i < count; ++i)
      Photo(QString("%1/%2/p%3.jpg").arg(shots, name).arg(i, 2, 10, QChar('0')), i);
  }
  window->Browser->FolderTree()->ShowDesktop();
  Control<QAction>(*window, "MenThumbnails")->trigger();
  window->Browser->CountThumbnailDecodes(true);

  // While each folder change runs, folders come and go beside the shown one and the tree is
  // told at once, as a busy temporary folder would.
  int churn = 0;
  const auto change = window->Browser->FolderTree()->OnChange;
  window->Browser->FolderTree()->OnChange = [&] {
    change();
    const QString made = shots + QString("/made%1").arg(churn++);
    QDir().mkpath(made);
    window->Browser->FolderTree()->FolderChanged(shots);
    if (churn > 1) QDir(shots + QString("/made%1").arg(churn - 2)).removeRecursively();
    window->Browser->FolderTree()->FolderChanged(shots);
  };
  // The node the tree answers is still alive after the change it made.
  QTreeWidgetItem* node = window->Browser->FolderTree()->SetDirectory(shots + "/one");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(0), "one");
  ASSERT_EQ(list_->count(), 24);
  // A few cells arrive, then the folder changes twice in the middle of the pass.
  ui_test::WaitUntil([this] { return window->Browser->ThumbnailCount() >= 3; }, 10000);
  window->Browser->FolderTree()->SetDirectory(shots + "/two");
  ui_test::DeliverPendingEvents();
  node = window->Browser->FolderTree()->SetDirectory(shots + "/three");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(0), "three");
  WaitForThumbnails();
  // The deferred re-reads of the tree have run as well.
  ui_test::DeliverPendingEvents();

  QStringList expected;
  for (int i = 0; i < 12; ++i) expected << QString("p%1.jpg").arg(i, 2, 10, QChar('0'));
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(Selected(), std::vector<int>{0});
  EXPECT_EQ(window->Browser->FolderTree()->GetDirectory(), shots + "/three");
  EXPECT_EQ(window->Browser->FolderTree()->selectedItems().size(), 1);
  ASSERT_EQ(window->Browser->ThumbnailCount(), 12);
  for (int i = 0; i < list_->count(); ++i) {
    EXPECT_EQ(ListSubItem(list_->item(i), colMeasurements), "480 * 640") << i;
    EXPECT_FALSE(list_->item(i)->icon().isNull()) << i;
  }
  // Each file of the last folder was decoded once; none of the others more than once.
  const QHash<QString, int> decodes = window->Browser->ThumbnailDecodes();
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(decodes.value(ListSubItem(list_->item(i), colPath)), 1) << i;
  for (auto it = decodes.begin(); it != decodes.end(); ++it) EXPECT_LE(it.value(), 1) << it.key().toStdString();
  EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(PictureListTest, ReadingTheSameFolderAgainDecodesOnlyWhatChanged) {
  const QString folder = dir.path() + "/home/again";
  QDir().mkpath(folder);
  auto name = [&](int i) { return QString("%1/p%2.jpg").arg(folder).arg(i, 2, 10, QChar('0')); };
  for (int i = 0; i < 10; ++i) Photo(name(i), i);
  Control<QAction>(*window, "MenThumbnails")->trigger();
  window->Browser->CountThumbnailDecodes(true);
  ASSERT_TRUE(window->Browser->PointFileBoxAt(folder));
  // Read again at once, in the middle of the pass (as at start-up with a folder argument).
  window->Browser->RereadBoxFolder();
  WaitForThumbnails();
  ASSERT_EQ(window->Browser->ThumbnailCount(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(window->Browser->ThumbnailDecodes().value(name(i)), 1) << i;

  // One picture changes, one goes: only the changed one is decoded again.
  Photo(name(3), 3, 320, 240);
  QFile changed(name(3));
  ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
  ASSERT_TRUE(changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  changed.close();
  ASSERT_TRUE(QFile::remove(name(9)));
  window->Browser->RereadBoxFolder();
  WaitForThumbnails();
  ASSERT_EQ(list_->count(), 9);
  ASSERT_EQ(window->Browser->ThumbnailCount(), 9);
  const QHash<QString, int> decodes = window->Browser->ThumbnailDecodes();
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(decodes.value(name(i)), i == 3 ? 2 : 1) << i;
    EXPECT_EQ(ListSubItem(list_->item(i), colMeasurements), i == 3 ? "240 * 320" : "480 * 640") << i;
    EXPECT_FALSE(list_->item(i)->icon().isNull()) << i;
  }
}

TEST_F(PictureListTest, ClosingTheWindowInTheMiddleOfAPassAppliesNothingMore) {
  const QString folder = dir.path() + "/home/many";
  QDir().mkpath(folder);
  for (int i = 0; i < 40; ++i) Photo(QString("%1/m%2.jpg").arg(folder).arg(i, 2, 10, QChar('0')), i);
  window->Browser->CountThumbnailDecodes(true);
  Control<QAction>(*window, "MenThumbnails")->trigger();
  window->Browser->FolderTree()->ShowDesktop();
  window->Browser->FolderTree()->SetDirectory(folder);
  // Closed as soon as the workers have begun: most of the pass is still queued.
  ASSERT_TRUE(ui_test::WaitUntil([this] { return !window->Browser->ThumbnailDecodes().isEmpty(); }));
  window->close();
  EXPECT_EQ(window->Browser->ThumbnailsOutstanding(), 0) << "the close left thumbnails to come";
  const auto applied = window->Browser->ThumbnailCount();
  // The decodes that were running finish; their cells are thrown away.
  EXPECT_FALSE(ui_test::WaitUntil([&] { return window->Browser->ThumbnailCount() != applied; }, 500));
  window.reset();  // waits only for the decodes already running
  ui_test::DeliverPendingEvents();
}

TEST_F(PictureListTest, TheIconViewLaysOutWholeCellsAfterThumbnailsAreSwitchedOn) {
  for (int i = 0; i < 30; ++i)
    window->Browser->AddFileToList(Picture(QString("long picture name number %1.png").arg(i), 40 + i, 30), false);
  window->resize(900, 600);
  window->show();
  ui_test::DeliverPendingEvents();
  Control<QAction>(*window, "MenThumbnails")->trigger();
  WaitForThumbnails();
  auto check = [&](const char* when) {
    ui_test::DeliverPendingEvents();
    list_->doItemsLayout();
    const QSize grid = list_->gridSize();
    EXPECT_GE(grid.width(), window->Browser->ThumbnailCellSize().width()) << when;
    EXPECT_GT(grid.height(), window->Browser->ThumbnailCellSize().height()) << when;
    for (int a = 0; a < list_->count(); ++a) {
      const QRect ra = list_->visualItemRect(list_->item(a));
      EXPECT_GE(ra.width(), window->Browser->ThumbnailCellSize().width()) << when << " item " << a;
      for (int b = a + 1; b < list_->count(); ++b)
        EXPECT_FALSE(ra.intersects(list_->visualItemRect(list_->item(b))))
            << when << " items " << a << " and " << b;
    }
    // Thirty cells do not fit: the list scrolls.
    EXPECT_GT(list_->verticalScrollBar()->maximum(), 0) << when;
  };
  check("after switching on");
  window->resize(1200, 500);
  check("after a resize");
  // Off and on again (F2 twice) lays the cells out again.
  Control<QAction>(*window, "MenThumbnails")->trigger();
  Control<QAction>(*window, "MenThumbnails")->trigger();
  WaitForThumbnails();
  check("after switching off and on");
}

// Long fills: built a step at a time between turns of the event loop, the selection set once at
// the end, the order of the folder or the file list kept.
TEST_F(PictureListTest, TenThousandPicturesFillInStepsAndEndWithOneSelection) {
  const QString folder = dir.path() + "/home/many";
  QDir().mkpath(folder);
  constexpr int kCount = 10000;
  // The same small picture under every name (a file list shows its first picture).
  QFile small(Picture("small.png"));
  ASSERT_TRUE(small.open(QIODevice::ReadOnly));
  const QByteArray bytes = small.readAll();
  QStringList expected;
  for (int i = 0; i < kCount; ++i) {
    const QString name = QString("p%1.jpg").arg(i, 5, 10, QChar('0'));
    QFile f(folder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    expected << name;
  }
  window->resize(800, 600);
  window->show();
  window->Browser->FolderTree()->ShowDesktop();
  // The items go in through the list's model a step's worth at a time, not one by one, and the
  // selection is set once they are all in.
  int inserts = 0, selections = 0;
  const QMetaObject::Connection inserted =
      QObject::connect(list_->model(), &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
  const QMetaObject::Connection selected = QObject::connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, [&] {
    ++selections;
    EXPECT_EQ(list_->count(), kCount) << "a selection while the list fills";
  });
  // A folder opened in the tree: the window answers while the list fills.
  window->Browser->FolderTree()->SetDirectory(folder);
  EXPECT_TRUE(window->Browser->ListFilling());
  EXPECT_LT(list_->count(), kCount);
  int turns = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { turns += window->Browser->ListFilling() ? 1 : 0; });
  tick.start(0);
  ASSERT_TRUE(ui_test::WaitUntil([this] { return !window->Browser->ListFilling(); }));
  EXPECT_GT(turns, 0);
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(Selected(), std::vector<int>{0});
  EXPECT_EQ(ListSubItem(list_->item(kCount - 1), colPath), folder + "/p09999.jpg");
  EXPECT_EQ(ListSubItem(list_->item(kCount - 1), colSizeKB), ListSubItem(list_->item(0), colSizeKB));
  EXPECT_FALSE(ListSubItem(list_->item(kCount - 1), colDate).isEmpty());
  // Every step but the last takes at least its minimum of items.
  EXPECT_GE(inserts, 1);
  EXPECT_LE(inserts, (kCount + TPictureListFill::kMinimumStep - 1) / TPictureListFill::kMinimumStep);
  EXPECT_EQ(selections, 1);
  QObject::disconnect(inserted);
  QObject::disconnect(selected);

  // Another folder chosen in the middle of a fill: only that folder is listed.
  window->Browser->FolderTree()->SetDirectory(dir.path() + "/home");
  window->Browser->FolderTree()->SetDirectory(folder);
  ui_test::DeliverPendingEvents();
  ASSERT_TRUE(window->Browser->ListFilling());
  QFile::remove(small.fileName());
  Picture("one.png");
  window->Browser->FolderTree()->SetDirectory(dir.path() + "/pics");
  ASSERT_TRUE(ui_test::WaitUntil([this] { return !window->Browser->ListFilling(); }));
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(Names(), QStringList{"one.png"});

  // A picture given at start is shown right away: its folder is listed whole at once, with it
  // selected.
  ASSERT_TRUE(window->Browser->PointFileBoxAt(folder + "/p05000.jpg"));
  EXPECT_FALSE(window->Browser->ListFilling());
  EXPECT_EQ(list_->count(), kCount);
  EXPECT_EQ(Selected(), std::vector<int>{5000});
  EXPECT_EQ(window->Browser->CurrentIndex(), 5000);

  // A file list of every picture backwards, every tenth missing: its order, the first selected.
  QByteArray lines;
  QStringList listed;
  for (int i = kCount - 1; i >= 0; --i) {
    const QString name = i % 10 == 0 ? QString("gone%1.jpg").arg(i) : expected[i];
    lines += QFile::encodeName(folder + "/" + name) + "\r\n";
    if (i % 10 != 0) listed << name;
  }
  window->Browser->LoadFileList(Write("many.lvfl", lines));
  ASSERT_TRUE(ui_test::WaitUntil([this] { return !window->Browser->ListFilling(); }));
  EXPECT_EQ(Names(), listed);
  EXPECT_EQ(Selected(), std::vector<int>{0});

  // A picture added while a list fills goes after all of it and is the one selected.
  window->Browser->LoadFileList(dir.path() + "/many.lvfl");
  ASSERT_TRUE(window->Browser->ListFilling());
  window->Browser->AddFileToList(dir.path() + "/pics/one.png", false);
  EXPECT_FALSE(window->Browser->ListFilling());
  EXPECT_EQ(Names(), listed + QStringList{"one.png"});
  EXPECT_EQ(Selected(), std::vector<int>{int(listed.size())});
}

TEST_F(PictureListTest, AFolderGivenAtStartIsListedOnce) {
  // Below the home folder, the tree's top node, so the tree reaches it from there.
  const QString folder = dir.path() + "/home/start";
  QDir().mkpath(folder);
  QStringList expected;
  for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(folder + "/" + name, "PNG"));
    expected << name;
  }
  list_ = ListControl(Make({folder}));
  EXPECT_EQ(Names(), expected);
  // Every clearing or refilling of the list from here on.
  // The counters live in this test's frame: the connections end with `watching`, before the
  // window (and its list, which empties as it goes) is destroyed in the tear-down.
  int cleared = 0, added = 0;
  QObject watching;
  QObject::connect(list_->model(), &QAbstractItemModel::modelReset, &watching, [&] { ++cleared; });
  QObject::connect(list_->model(), &QAbstractItemModel::rowsRemoved, &watching, [&] { ++cleared; });
  QObject::connect(list_->model(), &QAbstractItemModel::rowsInserted, &watching, [&] { ++added; });
  window->resize(800, 600);
  window->ShowAtStart();
  ASSERT_EQ(window->StartFolder, folder);
  // The user picks the third picture before the start moves the tree to the folder.
  const QRect third = list_->visualItemRect(list_->item(2));
  ASSERT_TRUE(list_->viewport()->rect().contains(third.center()));
  QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(Selected(), std::vector<int>{2});
  ASSERT_TRUE(ui_test::WaitUntil([this, folder] {
    return window->StartFolder.isEmpty() && window->Browser->FolderTree()->GetDirectory() == folder &&
           !window->Browser->ListFilling();
  }));
  ui_test::DeliverPendingEvents();
  // The list stayed as it was made: never cleared, nothing listed again, the pick kept.
  EXPECT_EQ(cleared, 0);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(Selected(), std::vector<int>{2});
  // The folder still went to the top of the recent folders.
  EXPECT_EQ(Control<QComboBox>(*window, "CbbFolder")->itemText(0), folder);

  // Another folder and back: that is listed anew.
  window->Browser->FolderTree()->SetDirectory(dir.path() + "/home");
  ASSERT_TRUE(ui_test::WaitUntil([this] { return !window->Browser->ListFilling(); }));
  window->Browser->FolderTree()->SetDirectory(folder);
  ASSERT_TRUE(ui_test::WaitUntil([this] { return !window->Browser->ListFilling(); }));
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(Selected(), std::vector<int>{0});
}

// The user shows the first of sixteen pictures with a double click and goes on with the keys:
// each key of the list's table moves the selection and shows the picture it lands on, as in the
// full-screen player (the list's own moves used to run instead and show nothing).
TEST_F(PictureListTest, TheListsKeysMoveAndShowAsInThePlayer) {
  const QString folder = dir.path() + "/home/keys";
  QDir().mkpath(folder);
  QStringList paths;
  for (int i = 0; i < 16; ++i) {
    QImage image(10 + i, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    paths << folder + QString("/p%1.png").arg(i, 2, 10, QChar('0'));
    ASSERT_TRUE(image.save(paths.back(), "PNG"));
  }
  list_ = ListControl(Make({folder}));
  window->resize(900, 700);
  window->ShowAtStart();
  ASSERT_TRUE(ui_test::WaitUntil([this, folder] {
    return window->StartFolder.isEmpty() && window->Browser->FolderTree()->GetDirectory() == folder &&
           !window->Browser->ListFilling() && list_->count() == 16;
  }));
  window->activateWindow();
  ASSERT_TRUE(ui_test::WaitUntil([this] { return window->isActiveWindow(); }));
  // A double click as the widgets receive it: press, release, the second press as a double
  // click, release.
  const QPoint first = list_->visualItemRect(list_->item(0)).center();
  QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, first);
  QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, first);
  QTest::mouseRelease(list_->viewport(), Qt::LeftButton, {}, first);
  auto shows = [this, &paths](int row, int count) {
    return ui_test::WaitUntil([this, &paths, row, count] {
      return window->ActivePicture && window->ActivePicture->PictureFile == paths[row] &&
             window->ActivePicture->ImgMain->Picture().width() == 10 + row &&
             Control<QLabel>(*window, "LblOf")->text() == QString(" (%1/%2)").arg(row + 1).arg(count);
    });
  };
  ASSERT_TRUE(shows(0, 16));
  // The new picture window took the focus; a click on the list gives it back.
  QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, first);
  ui_test::DeliverPendingEvents();
  // The keys go where the user's keys go: to the list, which keeps the focus.
  ASSERT_EQ(QApplication::focusWidget(), list_);

  struct Step {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int shown;  // the row shown and alone selected afterwards
  };
  const Step steps[] = {
      {"Down", Qt::Key_Down, Qt::NoModifier, 1},
      {"Space", Qt::Key_Space, Qt::NoModifier, 2},
      {"Right", Qt::Key_Right, Qt::NoModifier, 3},
      {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 4},
      {"Up", Qt::Key_Up, Qt::NoModifier, 3},
      {"Left", Qt::Key_Left, Qt::NoModifier, 2},
      {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 1},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 0},
      {"Backspace at the first", Qt::Key_Backspace, Qt::NoModifier, 15},
      {"Space at the last", Qt::Key_Space, Qt::NoModifier, 0},
      {"End", Qt::Key_End, Qt::NoModifier, 15},
      {"Home", Qt::Key_Home, Qt::NoModifier, 0},
      {"keypad 6", Qt::Key_6, Qt::KeypadModifier, 1},
      {"keypad 2", Qt::Key_2, Qt::KeypadModifier, 2},
      {"keypad 6 with Shift", Qt::Key_6, Qt::KeypadModifier | Qt::ShiftModifier, 3},
      {"keypad 8", Qt::Key_8, Qt::KeypadModifier, 2},
      {"keypad 4", Qt::Key_4, Qt::KeypadModifier, 1},
      {"keypad Right (Num Lock off)", Qt::Key_Right, Qt::KeypadModifier, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
    EXPECT_TRUE(shows(step.shown, 16)) << (window->ActivePicture ? window->ActivePicture->PictureFile.toStdString()
                                                                 : "")
                                       << " " << Control<QLabel>(*window, "LblOf")->text().toStdString();
    EXPECT_EQ(Selected(), std::vector<int>{step.shown});
    EXPECT_EQ(QApplication::focusWidget(), list_);
  }

  // Delete takes the selected picture out of the list (the file stays).
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  EXPECT_EQ(list_->count(), 15);
  EXPECT_FALSE(Names().contains("p02.png"));
  EXPECT_TRUE(QFileInfo::exists(paths[2]));
  // Ctrl+A selects every picture.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Selected().size(), 15u);
}

// A file manager offers its files for a copy, a move or a link and proposes the move: the list
// only names the pictures, so the drop is taken as a copy, and the source never deletes them.
TEST_F(PictureListTest, FilesDroppedFromAFileManagerAreTakenAsACopy) {
  const QString picture = Picture("dragged.png");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(picture)});
  window->resize(800, 600);
  window->show();
  QWidget* viewport = list_->viewport();
  const QPoint at = viewport->rect().center();
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  // Shift: the move is proposed.
  QDragEnterEvent enter(at, offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_EQ(enter.proposedAction(), Qt::MoveAction);
  QApplication::sendEvent(viewport, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDragMoveEvent move(at, offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(viewport, &move);
  EXPECT_TRUE(move.isAccepted());
  EXPECT_EQ(move.dropAction(), Qt::CopyAction);
  QDropEvent drop(QPointF(at), offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(viewport, &drop);
  ui_test::DeliverPendingEvents();
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  EXPECT_EQ(Names(), QStringList{"dragged.png"});

  // A source that offers a move alone is refused: nothing is taken.
  QDragEnterEvent moveOnly(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &moveOnly);
  EXPECT_FALSE(moveOnly.isAccepted());
}

TEST_F(PictureListTest, EveryThumbnailLiesWhollyInsideTheViewportWhateverTheListsWidth) {
  for (int i = 0; i < 30; ++i) Picture(QString("p%1.png").arg(i), 40, 30);
  window->resize(900, 600);
  window->show();
  Control<QAction>(*window, "MenThumbnails")->trigger();
  // The list's width as the splitter beside it gives it, across one, two and three columns; the
  // folder is opened at each width, so the scroll bar comes once the list has been laid out.
  QStringList cut;
  for (int width = 150; width <= 420; width += 3) {
    Control<QAction>(*window, "MenClear")->trigger();
    ui_test::DeliverPendingEvents();
    list_->setFixedWidth(width);
    ui_test::DeliverPendingEvents();
    window->Browser->PointFileBoxAt(dir.path() + "/pics");
    WaitForThumbnails();
    ui_test::DeliverPendingEvents();
    ASSERT_TRUE(list_->verticalScrollBar()->isVisible()) << width;
    const QRect inside = list_->viewport()->rect();
    for (int i = 0; i < list_->count(); ++i) {
      const QRect r = list_->visualItemRect(list_->item(i));
      if (r.left() < inside.left() || r.right() > inside.right())
        cut << QString("width %1 item %2: %3..%4 in 0..%5").arg(width).arg(i).arg(r.left()).arg(r.right()).arg(inside.right());
    }
  }
  EXPECT_TRUE(cut.isEmpty()) << cut.mid(0, 5).join("\n").toStdString();
  // Items can still be dragged onto each other in the icon view.
  EXPECT_TRUE(list_->viewport()->acceptDrops());
}

TEST(FileListBox, MaskMatchesAnyCaseAndSortsWithoutCase) {
  QTemporaryDir dir;
  for (const char* n : {"b.JPG", "a.jpg", "C.Png", "d.pict", "e.txt", "x.rgb", ".rgb"}) {
    QFile f(dir.path() + "/" + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // ".RGB" without a star names only a file called ".rgb", which is hidden here.
  EXPECT_EQ(TFileListBox::MatchingFiles(dir.path(), "*.JPG;*.PNG;*.PIC*;.RGB;"),
            (QStringList{"a.jpg", "b.JPG", "C.Png", "d.pict"}));
  EXPECT_TRUE(TFileListBox::MatchingFiles("", "*.JPG").isEmpty());
}

}  // namespace

