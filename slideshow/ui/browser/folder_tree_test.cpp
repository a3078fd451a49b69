#include "slideshow/ui/browser/folder_tree.h"
#include "tests/support/ui_test_events.h"
#include "tests/support/fixture_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace {

// A home folder of its own with a desktop folder, so the tree's top node is known.
class FolderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    saved_home_ = qgetenv("HOME");
    saved_config_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toLocal8Bit());
    desktop_ = home_.path() + "/Desktop";
    for (const char* dir : {"/Desktop/b1/inner", "/Desktop/a1/deep", "/Desktop/c1", "/elsewhere/x"})
      ASSERT_TRUE(QDir().mkpath(home_.path() + dir));
    tree_ = std::make_unique<TFolderTree>();
    tree_->FolderOptions.NetworkNeighborhood = true;
    tree_->OnChange = [this] { ++changes_; };
    tree_->ShowDesktop();
  }
  void TearDown() override {
    tree_.reset();
    qputenv("HOME", saved_home_);
    if (saved_config_.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", saved_config_);
  }

  static bool WaitFor(const std::function<bool()>& condition) { return ui_test::WaitUntil(condition); }

  // Makes a folder in another watched folder (b1, read and so watched here) and waits until the
  // tree shows it. The watcher reads the kernel's notices in the order they came and hands its
  // reports to the window in that order: once this one has arrived, whatever an earlier change
  // would have made the tree do has been done.
  void ChangeElsewhereAndWaitForIt(const QString& name) {
    QTreeWidgetItem* b1 = tree_->FindPath(desktop_ + "/b1");
    ASSERT_NE(b1, nullptr);
    ASSERT_TRUE(tree_->WatchedFolders().contains(desktop_ + "/b1"));
    ASSERT_TRUE(QDir().mkdir(desktop_ + "/b1/" + name));
    ASSERT_TRUE(WaitFor([&] { return ChildCaptions(tree_->FindPath(desktop_ + "/b1")).contains(name); }));
  }

  static QStringList ChildCaptions(QTreeWidgetItem* node) {
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i) out << node->child(i)->text(0);
    return out;
  }

  QTemporaryDir home_;
  QByteArray saved_home_, saved_config_;
  QString desktop_;
  std::unique_ptr<TFolderTree> tree_;
  int changes_ = 0;
};

TEST_F(FolderTreeTest, DesktopHoldsTheComputerTheNetworkAndItsFoldersInOrder) {
  ASSERT_NE(tree_->DesktopNode(), nullptr);
  EXPECT_EQ(tree_->topLevelItem(0), tree_->DesktopNode());
  EXPECT_EQ(tree_->DesktopPath(), desktop_);
  EXPECT_EQ(ChildCaptions(tree_->DesktopNode()), (QStringList{"Computer", "Network", "a1", "b1", "c1"}));
  EXPECT_EQ(tree_->NodeType(tree_->ComputerNode()), ftMyComputer);
  EXPECT_EQ(tree_->GetPath(tree_->ComputerNode()), "");
  EXPECT_EQ(tree_->GetPath(tree_->DesktopNode()), desktop_);
  EXPECT_EQ(tree_->NodeType(nullptr), ftNone);
  EXPECT_EQ(changes_, 0);
}

TEST_F(FolderTreeTest, NodesAreReadAfterTheFirstPaintOrWhenAFolderIsAskedForFirst) {
  // Left alone and never drawn, a tree reads nothing, however long the event loop runs.
  TFolderTree hidden;
  ui_test::DeliverPendingEvents();
  EXPECT_EQ(hidden.topLevelItemCount(), 0);
  // A folder asked for reads the nodes on its way.
  ASSERT_NE(hidden.SetDirectory(desktop_ + "/a1"), nullptr);
  EXPECT_EQ(hidden.GetDirectory(), desktop_ + "/a1");

  // Drawn, it is still empty at its first paint and reads its nodes right after.
  TFolderTree shown;
  int nodesAtFirstPaint = -1;
  struct PaintWatch : QObject {
    std::function<void()> onPaint;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint && onPaint) std::exchange(onPaint, nullptr)();
      return false;
    }
  } watch;
  watch.onPaint = [&] { nodesAtFirstPaint = shown.topLevelItemCount(); };
  shown.viewport()->installEventFilter(&watch);
  shown.show();
  ASSERT_TRUE(WaitFor([&] { return shown.DesktopNode() != nullptr; }));
  EXPECT_EQ(nodesAtFirstPaint, 0);
  EXPECT_EQ(ChildCaptions(shown.DesktopNode()), (QStringList{"Computer", "a1", "b1", "c1"}));
  shown.hide();
}

TEST_F(FolderTreeTest, SetDirectorySelectsTheDeepestFolderFound) {
  struct Case {
    QString path;
    QString selected;  // empty: nothing selected
  } cases[] = {
      {desktop_ + "/a1/deep", desktop_ + "/a1/deep"},
      {desktop_ + "/a1/deep/", desktop_ + "/a1/deep"},
      {desktop_ + "/a1/missing/more", desktop_ + "/a1"},
      {desktop_, desktop_},
      {home_.path() + "/elsewhere/x", home_.path() + "/elsewhere/x"},
      {"relative/path", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    QTreeWidgetItem* node = tree_->SetDirectory(c.path);
    EXPECT_EQ(tree_->GetDirectory(), c.selected) << c.path.toStdString();
    EXPECT_EQ(node != nullptr, !c.selected.isEmpty()) << c.path.toStdString();
  }
}

TEST_F(FolderTreeTest, PathsBelowTheDesktopGoThroughTheDesktopNodeOthersThroughAVolume) {
  QTreeWidgetItem* below = tree_->SetDirectory(desktop_ + "/b1/inner");
  ASSERT_NE(below, nullptr);
  QTreeWidgetItem* top = below;
  while (top->parent()) top = top->parent();
  EXPECT_EQ(top, tree_->DesktopNode());
  EXPECT_EQ(below->parent()->parent(), tree_->DesktopNode());

  QTreeWidgetItem* root = tree_->SetDirectory("/");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->parent(), tree_->ComputerNode());
  EXPECT_EQ(tree_->GetDirectory(), "/");

  QTreeWidgetItem* outside = tree_->SetDirectory(home_.path() + "/elsewhere");
  ASSERT_NE(outside, nullptr);
  QTreeWidgetItem* up = outside;
  while (up->parent() && up->parent() != tree_->ComputerNode()) up = up->parent();
  EXPECT_EQ(up->parent(), tree_->ComputerNode());
}

TEST_F(FolderTreeTest, SelectionChangesRaiseTheChangeEvent) {
  tree_->SetDirectory(desktop_ + "/a1");
  EXPECT_EQ(changes_, 1);
  tree_->SetDirectory(desktop_ + "/a1");
  EXPECT_EQ(changes_, 1);  // the same node: no change
  tree_->SetDirectory("nowhere");
  EXPECT_EQ(changes_, 2);
  EXPECT_EQ(tree_->GetDirectory(), "");
}

TEST_F(FolderTreeTest, ANewSubFolderAppearsWithoutRefreshAndTheSelectionStays) {
  QTreeWidgetItem* deep = tree_->SetDirectory(desktop_ + "/a1/deep");
  ASSERT_NE(deep, nullptr);
  QTreeWidgetItem* a1 = deep->parent();
  EXPECT_TRUE(tree_->WatchedFolders().contains(desktop_ + "/a1"));
  changes_ = 0;

  ASSERT_TRUE(QDir().mkdir(desktop_ + "/a1/added"));
  ASSERT_TRUE(WaitFor([&] { return ChildCaptions(a1).contains("added"); }));
  EXPECT_EQ(ChildCaptions(a1), (QStringList{"added", "deep"}));
  EXPECT_EQ(tree_->GetDirectory(), desktop_ + "/a1/deep");
  EXPECT_EQ(changes_, 0);  // the list keeps its folder

  // A file is no folder: nothing is read again.
  ASSERT_NE(tree_->FindPath(desktop_ + "/b1/inner"), nullptr);  // b1 read, and watched
  QTreeWidgetItem* first = a1->child(0);
  const int reads = tree_->ChangeReads();
  QFile file(desktop_ + "/a1/picture.jpg");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  ChangeElsewhereAndWaitForIt("later");
  EXPECT_EQ(a1->child(0), first);
  EXPECT_EQ(tree_->ChangeReads() - reads, 1);  // the later folder's only
}

TEST_F(FolderTreeTest, FilesComingAndGoingReachNothingButAFolderMadeAmongThemDoes) {
  QTreeWidgetItem* deep = tree_->SetDirectory(desktop_ + "/a1/deep");
  ASSERT_NE(deep, nullptr);
  QTreeWidgetItem* a1 = deep->parent();
  ASSERT_TRUE(tree_->WatchedFolders().contains(desktop_ + "/a1"));
  ASSERT_NE(tree_->FindPath(desktop_ + "/b1/inner"), nullptr);  // b1 read, and watched
  const int reads = tree_->ChangeReads();
  const int rereads = tree_->ReReads();

  // Plain files made and removed beside the shown folder by another program for well over a
  // second while the window waits, as in a busy temporary folder (new scratch names: no file of
  // anybody's is replaced), and one folder made halfway.
  std::atomic<bool> over{false};
  std::atomic<int> unmade{0};
  std::thread other([&] {
    const std::string folder = (desktop_ + "/a1/").toStdString();
    for (int i = 0; i < 1000; ++i) {
      const std::string name = folder + "f" + std::to_string(i) + ".tmp";
      if (!fixture_file::make_new(name, "x")) ++unmade;
      std::remove(name.c_str());
      if (i == 500) QDir().mkdir(desktop_ + "/a1/amid");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    over = true;
  });
  WaitFor([&] { return over.load(); });
  other.join();
  ASSERT_EQ(unmade.load(), 0);
  // The folder appears; the files made the tree look at nothing: after a later change
  // elsewhere has shown, the looks and re-reads are the folder's and that change's, one each.
  ASSERT_TRUE(WaitFor([&] { return ChildCaptions(a1) == QStringList{"amid", "deep"}; }));
  ChangeElsewhereAndWaitForIt("later");
  EXPECT_EQ(tree_->ChangeReads() - reads, 2);
  EXPECT_EQ(tree_->ReReads() - rereads, 2);
  EXPECT_EQ(tree_->GetDirectory(), desktop_ + "/a1/deep");
  EXPECT_EQ(changes_, 1);
  ASSERT_TRUE(QDir().rmdir(desktop_ + "/a1/amid"));
  ASSERT_TRUE(WaitFor([&] { return ChildCaptions(a1) == QStringList{"deep"}; }));

  // Folders made, renamed and removed still show.
  struct Step {
    std::function<bool()> act;
    QStringList shown;
  } steps[] = {
      {[&] { return QDir().mkdir(desktop_ + "/a1/made"); }, {"deep", "made"}},
      {[&] { return QDir().rename(desktop_ + "/a1/made", desktop_ + "/a1/named"); }, {"deep", "named"}},
      {[&] { return QDir().rmdir(desktop_ + "/a1/named"); }, {"deep"}},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(step.act());
    EXPECT_TRUE(WaitFor([&] { return ChildCaptions(a1) == step.shown; })) << step.shown.join(",").toStdString();
  }
  EXPECT_EQ(tree_->GetDirectory(), desktop_ + "/a1/deep");
}

TEST_F(FolderTreeTest, AFolderStaysWatchedAfterItsLastSubFolderWent) {
  QTreeWidgetItem* inner = tree_->SetDirectory(desktop_ + "/b1/inner");
  ASSERT_NE(inner, nullptr);
  QTreeWidgetItem* b1 = inner->parent();
  tree_->SetDirectory(desktop_ + "/a1");
  ASSERT_TRUE(QDir().rmdir(desktop_ + "/b1/inner"));
  ASSERT_TRUE(WaitFor([&] { return b1->childCount() == 0; }));
  EXPECT_TRUE(tree_->WatchedFolders().contains(desktop_ + "/b1"));

  ASSERT_TRUE(QDir().mkdir(desktop_ + "/b1/again"));
  EXPECT_TRUE(WaitFor([&] { return ChildCaptions(b1) == QStringList{"again"}; }));
}

TEST_F(FolderTreeTest, ASelectedFolderThatVanishesMovesTheSelectionUp) {
  QTreeWidgetItem* deep = tree_->SetDirectory(desktop_ + "/a1/deep");
  ASSERT_NE(deep, nullptr);
  changes_ = 0;
  ASSERT_TRUE(QDir().rmdir(desktop_ + "/a1/deep"));
  ASSERT_TRUE(WaitFor([&] { return tree_->GetDirectory() == desktop_ + "/a1"; }));
  EXPECT_EQ(changes_, 1);
}

TEST_F(FolderTreeTest, RefreshWithTheDesktopSelectedRebuildsTheTreeOnTheSameFolder) {
  tree_->SetDirectory(desktop_);
  ASSERT_TRUE(QDir().mkdir(desktop_ + "/d1"));
  tree_->UpdateFolder();
  EXPECT_EQ(tree_->GetDirectory(), desktop_);
  EXPECT_TRUE(ChildCaptions(tree_->DesktopNode()).contains("d1"));

  // Another node is read again in place.
  QTreeWidgetItem* b1 = tree_->SetDirectory(desktop_ + "/b1");
  ASSERT_TRUE(QDir().mkdir(desktop_ + "/b1/later"));
  tree_->UpdateFolder();
  EXPECT_EQ(tree_->GetDirectory(), desktop_ + "/b1");
  EXPECT_EQ(ChildCaptions(b1), (QStringList{"inner", "later"}));
}

TEST_F(FolderTreeTest, ANodeWithoutSubFoldersDoesNotStayOpen) {
  QTreeWidgetItem* c1 = tree_->SetDirectory(desktop_ + "/c1");
  ASSERT_NE(c1, nullptr);
  c1->setExpanded(true);
  EXPECT_FALSE(c1->isExpanded());
  EXPECT_EQ(c1->childCount(), 0);
}

TEST_F(FolderTreeTest, ReReadsArrivingDuringASelectionChangeWaitUntilItIsOver) {
  // The change handler's work lets a re-read of the selected folder's parent in, as a folder
  // made meanwhile would; the node SetDirectory answers must outlive it.
  const QString parent = desktop_ + "/a1";
  tree_->SetDirectory(parent);
  int seen = 0;
  tree_->OnChange = [&] {
    ++seen;
    QDir().mkpath(parent + "/made-meanwhile");
    tree_->FolderChanged(parent);
    tree_->UpdateFolder();
  };
  QTreeWidgetItem* node = tree_->SetDirectory(parent + "/deep");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(0), "deep");
  EXPECT_TRUE(node->isSelected());
  EXPECT_EQ(seen, 1);
  tree_->OnChange = [this] { ++changes_; };
  // Afterwards, from the event loop: the new folder shows and the selection stayed.
  ASSERT_TRUE(WaitFor([&] { return ChildCaptions(tree_->FindPath(parent)).contains("made-meanwhile"); }));
  EXPECT_EQ(tree_->GetDirectory(), parent + "/deep");
  EXPECT_EQ(tree_->selectedItems().size(), 1);
}

}  // namespace
