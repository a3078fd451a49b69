// TFolderTree: the tree of folders in the main window's browser panel.
//
// The desktop folder is the top node; under it the computer with its volumes, the network
// (mounted network shares, optional), the recycle bin (the user's trash folder, optional) and
// the desktop's own folders. A node's sub-folders are read when it is first opened; every folder
// whose sub-folders were read with a result is watched (folder_watcher.h, on a thread of its
// own), and is read again when one of its sub-folders appears, vanishes or is renamed. Mounting or
// unmounting a volume reads the computer again, and a volume whose medium changed gets its
// children dropped and its caption renewed.
#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QTreeWidget>

#include <functional>
#include <vector>

#include "slideshow/ui/browser/folder_tree_paths.h"
#include "slideshow/ui/browser/folder_watcher.h"

class QTimer;

enum TFolderType : unsigned char {
  ftFolder = 0,
  ftNetworkNeighborhood = 1,
  ftRecycleBin = 2,
  ftMyComputer = 3,
  ftDesktop = 4,
  ftNetNode = 5,
  ftNone = 6,
};

enum TDisplayMode { dmAsis, dmUppercase, dmLowercase };

struct TFolderOptions {
  bool NetworkNeighborhood = false;
  bool RecycleBin = false;
};

class TFolderTree : public QTreeWidget {
 public:
  // The tree is built once it has been drawn for the first time (after the owner has set the
  // options and the window is on the screen), or earlier when a folder is asked for.
  explicit TFolderTree(QWidget* parent = nullptr);
  ~TFolderTree() override;

  TFolderOptions FolderOptions;
  TDisplayMode DisplayMode = dmAsis;
  // The selection changed.
  std::function<void()> OnChange;

  // The selected node's folder; empty when nothing is selected or the node has no folder.
  QString GetDirectory() const;
  // The selected node (the tree selects one at most); none when nothing is selected.
  QTreeWidgetItem* SelectedNode() const;
  // Selects the node of a path (the deepest folder of it that is found; none clears the
  // selection) and answers it.
  QTreeWidgetItem* SetDirectory(const QString& path);
  // Reads the selected node again; with the desktop selected the whole tree is rebuilt and the
  // same folder selected again.
  void UpdateFolder();

  TFolderType NodeType(const QTreeWidgetItem* node) const;
  QString NodeFolderPath(const QTreeWidgetItem* node) const;
  // The path of a node: only folders and the desktop have one.
  QString GetPath(const QTreeWidgetItem* node) const;
  // The node of a path without selecting it (sub-folders on the way are read).
  QTreeWidgetItem* FindPath(const QString& path);

  // Builds the tree now (normally after its first paint); building again rebuilds it.
  void ShowDesktop();
  // Makes the desktop, the top node, the current one; a tree not built yet is built first.
  void SelectDesktop();
  QTreeWidgetItem* DesktopNode() const { return desktop_; }
  QTreeWidgetItem* ComputerNode() const { return computer_; }
  QTreeWidgetItem* NetworkNode() const { return network_; }
  QTreeWidgetItem* RecycleBinNode() const { return recycle_; }
  QString DesktopPath() const { return desktop_path_; }
  // Folders being watched (for the tests).
  QStringList WatchedFolders() const { return watcher_->Directories(); }
  // For the tests and measurements: how often a watched folder's sub-folders were listed after
  // change reports, and how often a node's sub-folders were read again.
  int ChangeReads() const { return change_reads_; }
  int ReReads() const { return rereads_; }
  // How long the change reports of a burst are gathered before their folders are looked at.
  static constexpr int kChangeDelayMs = TFolderWatcher::kBurstMs;

  // Compares the mounted volumes with the ones last seen and reads changed parts again (run by
  // a timer every two seconds).
  void CheckVolumes();
  // A watched folder's sub-folders changed (run once per burst of change reports that concerned
  // folders): the nodes showing it are read again when its sub-folders differ from what they
  // show.
  void FolderChanged(const QString& path);

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  QTreeWidgetItem* CreateFolderNode(QTreeWidgetItem* parent, const QString& caption,
                                    const QString& folderPath, TFolderType kind, bool special);
  bool AttachFolders(QTreeWidgetItem* node);
  void NodeExpanding(QTreeWidgetItem* node);
  void StartWatching(QTreeWidgetItem* node);
  void FreeChildren(QTreeWidgetItem* node);
  void FreeNode(QTreeWidgetItem* node);
  void ReReadNode(QTreeWidgetItem* node);
  void DriveChanged(QTreeWidgetItem* drive, const QString& caption);
  QString Caption(const QString& name) const;
  QIcon Icon(QAbstractFileIconProvider::IconType type);
  void Unwatch(QTreeWidgetItem* node);
  void CollapseAll(QTreeWidgetItem* node);

  QTreeWidgetItem* desktop_ = nullptr;
  QTreeWidgetItem* computer_ = nullptr;
  QTreeWidgetItem* network_ = nullptr;
  QTreeWidgetItem* recycle_ = nullptr;
  QString desktop_path_;
  QHash<int, QIcon> icons_;
  TFolderWatcher* watcher_ = nullptr;
  QMultiHash<QString, QTreeWidgetItem*> watched_;  // folder -> nodes watching it
  std::vector<folder_tree_paths::Volume> volumes_;
  QTimer* volume_timer_ = nullptr;
  int change_reads_ = 0;
  int rereads_ = 0;
  bool building_ = false;
  bool build_posted_ = false;  // the build after the first paint is on its way
  bool quiet_ = false;  // selection changes made here to keep the selected folder raise nothing

  // While a selection change is under way (SetDirectory, a re-read, the change event) its caller
  // may hold a node: re-reads and refreshes that would free nodes wait until it is over and then
  // run from the event loop.
  class BusyScope;
  void Drain();
  int busy_ = 0;
  QStringList pending_changes_;
  bool pending_refresh_ = false;
  bool drain_posted_ = false;
};
