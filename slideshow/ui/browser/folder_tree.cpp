#include "slideshow/ui/browser/folder_tree.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

#include "slideshow/core/native_file_name.h"

using folder_tree_paths::Volume;

namespace {

constexpr int kRolePath = Qt::UserRole;
constexpr int kRoleKind = Qt::UserRole + 1;
constexpr int kRoleWatched = Qt::UserRole + 2;
constexpr int kRoleVolume = Qt::UserRole + 3;  // device and label of a volume node

bool HasSubFolders(const QString& path) {
  // Read with the names' own bytes and the types the folder tells, up to the first sub-folder: a
  // folder of thousands of pictures beside the one opened is passed over quickly.
  return !path.isEmpty() && !native_file_name::Entries(path, native_file_name::Kind::folders, 1).isEmpty();
}

QString VolumeIdentity(const Volume& v) { return v.device + u'\n' + v.label; }

bool IsInside(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
  for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

}  // namespace

class TFolderTree::BusyScope {
 public:
  explicit BusyScope(TFolderTree* tree) : tree_(tree) { ++tree_->busy_; }
  ~BusyScope() {
    if (--tree_->busy_ > 0 || tree_->drain_posted_) return;
    if (tree_->pending_changes_.isEmpty() && !tree_->pending_refresh_) return;
    tree_->drain_posted_ = true;
    QTimer::singleShot(0, tree_, [tree = tree_] { tree->Drain(); });
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  TFolderTree* tree_;
};

void TFolderTree::Drain() {
  drain_posted_ = false;
  if (busy_ > 0) return;  // the scope that ends the change posts again
  const QStringList changes = std::exchange(pending_changes_, {});
  const bool refresh = std::exchange(pending_refresh_, false);
  for (const QString& path : changes) FolderChanged(path);
  if (refresh) UpdateFolder();
}

TFolderTree::TFolderTree(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("FldTree"));
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setRootIsDecorated(true);
  connect(this, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { NodeExpanding(item); });
  // The change event follows the selection, not the current item: a mouse press makes the
  // pressed item current before it selects it, so at the current-item change the new folder is
  // not yet the selected one. Keys and SetDirectory select and make current in one step.
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (quiet_ || building_ || !OnChange) return;
    BusyScope busy(this);
    OnChange();
  });
  // Only folders matter, and the watcher hands over only the folders whose sub-folders changed,
  // once per burst: files coming and going in a watched folder leave the window asleep.
  watcher_ = new TFolderWatcher(this);
  watcher_->OnChanged = [this](const QStringList& paths) {
    for (const QString& path : paths) FolderChanged(path);
  };
  volume_timer_ = new QTimer(this);
  volume_timer_->setInterval(2000);
  connect(volume_timer_, &QTimer::timeout, this, [this] { CheckVolumes(); });
}

// The nodes are read once the tree has been drawn for the first time: the owner's options are
// set by then, and reading the desktop's folders and looking up their icons does not hold up the
// window's first picture. Whoever needs a node earlier (SetDirectory) builds the tree itself.
bool TFolderTree::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Paint && !desktop_ && !build_posted_) {
    build_posted_ = true;
    QTimer::singleShot(0, this, [this] {
      if (!desktop_) ShowDesktop();
    });
  }
  return QTreeWidget::viewportEvent(event);
}

void TFolderTree::SelectDesktop() {
  if (!desktop_) ShowDesktop();
  setCurrentItem(desktop_);
}

TFolderTree::~TFolderTree() {
  building_ = true;  // no change events while the nodes go
}

QIcon TFolderTree::Icon(QAbstractFileIconProvider::IconType type) {
  // Looked up in the icon theme once per kind, not for every node: the lookup is slow.
  auto found = icons_.constFind(int(type));
  if (found == icons_.constEnd()) found = icons_.insert(int(type), QFileIconProvider().icon(type));
  return *found;
}

QString TFolderTree::Caption(const QString& name) const {
  switch (DisplayMode) {
    case dmUppercase: return name.toUpper();
    case dmLowercase: return name.toLower();
    default: return name;
  }
}

TFolderType TFolderTree::NodeType(const QTreeWidgetItem* node) const {
  if (!node) return ftNone;
  return static_cast<TFolderType>(node->data(0, kRoleKind).toInt());
}

QString TFolderTree::NodeFolderPath(const QTreeWidgetItem* node) const {
  return node ? node->data(0, kRolePath).toString() : QString();
}

QString TFolderTree::GetPath(const QTreeWidgetItem* node) const {
  if (!node) return QString();
  TFolderType kind = NodeType(node);
  if (kind != ftFolder && kind != ftDesktop && kind != ftNone) return QString();
  return NodeFolderPath(node);
}

QTreeWidgetItem* TFolderTree::SelectedNode() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

QString TFolderTree::GetDirectory() const { return GetPath(SelectedNode()); }

QTreeWidgetItem* TFolderTree::CreateFolderNode(QTreeWidgetItem* parent, const QString& caption,
                                               const QString& folderPath, TFolderType kind,
                                               bool special) {
  auto* node = new QTreeWidgetItem;
  node->setText(0, Caption(native_file_name::Displayed(caption)));
  node->setData(0, kRolePath, folderPath);
  node->setData(0, kRoleKind, int(kind));
  node->setData(0, kRoleWatched, false);
  switch (kind) {
    case ftDesktop: node->setIcon(0, Icon(QAbstractFileIconProvider::Desktop)); break;
    case ftMyComputer: node->setIcon(0, Icon(QAbstractFileIconProvider::Computer)); break;
    case ftNetworkNeighborhood: node->setIcon(0, Icon(QAbstractFileIconProvider::Network)); break;
    case ftRecycleBin: node->setIcon(0, Icon(QAbstractFileIconProvider::Trashcan)); break;
    default: node->setIcon(0, Icon(QAbstractFileIconProvider::Folder)); break;
  }
  // Special items go first among their parent's children (the last made first), folders last.
  if (!parent) {
    insertTopLevelItem(0, node);
  } else if (special) {
    parent->insertChild(0, node);
  } else {
    parent->addChild(node);
  }
  node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  return node;
}

void TFolderTree::ShowDesktop() {
  building_ = true;
  setUpdatesEnabled(false);
  while (topLevelItemCount() > 0) FreeNode(topLevelItem(0));
  desktop_ = computer_ = network_ = recycle_ = nullptr;
  volumes_ = folder_tree_paths::MountedVolumes();

  // The desktop folder; without one (servers, minimal systems) the home folder stands for it.
  desktop_path_ = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (desktop_path_.isEmpty() || !QFileInfo(desktop_path_).isDir())
    desktop_path_ = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
  desktop_path_ = folder_tree_paths::StripFinalSeparator(desktop_path_);
  QString desktopName = QFileInfo(desktop_path_).fileName();
  if (desktopName.isEmpty()) desktopName = desktop_path_;
  desktop_ = CreateFolderNode(nullptr, desktopName, desktop_path_, ftDesktop, true);
  AttachFolders(desktop_);

  if (FolderOptions.RecycleBin) {
    recycle_ = CreateFolderNode(desktop_, QStringLiteral("Trash"), QString(), ftRecycleBin, true);
  }
  if (FolderOptions.NetworkNeighborhood) {
    network_ = CreateFolderNode(desktop_, QStringLiteral("Network"), QStringLiteral("//"),
                                ftNetworkNeighborhood, true);
    bool anyShare = false;
    for (const Volume& v : volumes_) anyShare = anyShare || v.network;
    network_->setChildIndicatorPolicy(anyShare ? QTreeWidgetItem::ShowIndicator
                                               : QTreeWidgetItem::DontShowIndicator);
  }
  computer_ = CreateFolderNode(desktop_, QStringLiteral("Computer"), QString(), ftMyComputer, true);
  computer_->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  // The last special node made stands first: the computer, the network, the trash, then the
  // desktop's folders.
  desktop_->setExpanded(true);
  setUpdatesEnabled(true);
  building_ = false;
  if (!volume_timer_->isActive()) volume_timer_->start();
}

bool TFolderTree::AttachFolders(QTreeWidgetItem* node) {
  if (!node) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setUpdatesEnabled(false);
  int added = 0;
  TFolderType kind = NodeType(node);
  if (kind == ftMyComputer || kind == ftNetworkNeighborhood) {
    // The volumes keep the system's order; their captions are not sorted.
    volumes_ = folder_tree_paths::MountedVolumes();
    for (const Volume& v : volumes_) {
      if (v.network != (kind == ftNetworkNeighborhood)) continue;
      QTreeWidgetItem* child =
          CreateFolderNode(node, folder_tree_paths::VolumeCaption(v), v.root, ftFolder, false);
      child->setData(0, kRoleVolume, VolumeIdentity(v));
      child->setIcon(0, Icon(QAbstractFileIconProvider::Drive));
      child->setChildIndicatorPolicy(HasSubFolders(v.root) ? QTreeWidgetItem::ShowIndicator
                                                           : QTreeWidgetItem::DontShowIndicator);
      ++added;
    }
  } else {
    QString path = GetPath(node);
    if (!path.isEmpty()) {
      QStringList names = folder_tree_paths::SubFolderNames(path);
      folder_tree_paths::SortCaptions(names);
      for (const QString& name : names) {
        QString childPath = folder_tree_paths::StripFinalSeparator(
            path == QStringLiteral("/") ? path + name : path + u'/' + name);
        QTreeWidgetItem* child = CreateFolderNode(node, name, childPath, ftFolder, false);
        child->setChildIndicatorPolicy(HasSubFolders(childPath)
                                           ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicator);
        ++added;
      }
    }
  }
  if (added > 0) {
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    StartWatching(node);
  } else {
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  }
  setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
  return added > 0;
}

void TFolderTree::NodeExpanding(QTreeWidgetItem* node) {
  // Only a node without children reads its sub-folders; it stays open only when some were found.
  if (node->childCount() > 0 || NodeType(node) == ftRecycleBin) return;
  if (!AttachFolders(node)) node->setExpanded(false);
}

void TFolderTree::StartWatching(QTreeWidgetItem* node) {
  if (node->data(0, kRoleWatched).toBool()) return;
  QString path = GetPath(node);
  // Nodes without a folder (the computer, the network) follow the mounted volumes instead.
  if (path.isEmpty()) return;
  node->setData(0, kRoleWatched, true);
  if (!watched_.contains(path)) watcher_->AddPath(path);
  watched_.insert(path, node);
}

void TFolderTree::Unwatch(QTreeWidgetItem* node) {
  if (!node->data(0, kRoleWatched).toBool()) return;
  node->setData(0, kRoleWatched, false);
  QString path = GetPath(node);
  watched_.remove(path, node);
  if (!watched_.contains(path)) watcher_->RemovePath(path);
}

void TFolderTree::FreeNode(QTreeWidgetItem* node) {
  FreeChildren(node);
  Unwatch(node);
  if (node == desktop_) desktop_ = nullptr;
  if (node == computer_) computer_ = nullptr;
  if (node == network_) network_ = nullptr;
  if (node == recycle_) recycle_ = nullptr;
  delete node;
}

void TFolderTree::FreeChildren(QTreeWidgetItem* node) {
  while (node->childCount() > 0) FreeNode(node->child(node->childCount() - 1));
}

void TFolderTree::CollapseAll(QTreeWidgetItem* node) {
  for (int i = 0; i < node->childCount(); ++i) CollapseAll(node->child(i));
  node->setExpanded(false);
}

void TFolderTree::ReReadNode(QTreeWidgetItem* node) {
  ++rereads_;
  BusyScope busy(this);
  QTreeWidgetItem* selected = SelectedNode();
  bool selectionInside = selected && IsInside(selected, node);
  QString selectedPath = GetDirectory();
  bool wasExpanded = node->isExpanded();
  quiet_ = true;
  setUpdatesEnabled(false);
  if (wasExpanded) CollapseAll(node);
  if (node == desktop_) {
    // The desktop's special nodes stay; its folders are read again.
    for (int i = node->childCount() - 1; i >= 0; --i)
      if (NodeType(node->child(i)) == ftFolder) FreeNode(node->child(i));
  } else {
    FreeChildren(node);
  }
  // The node keeps its own watch, also when no sub-folder is left: one made later must appear.
  AttachFolders(node);
  if (node == desktop_ || wasExpanded) node->setExpanded(wasExpanded);
  setUpdatesEnabled(true);
  // Re-reading must not move the selection away from a folder that is still there: the picture
  // list follows the selection and would be rebuilt from another folder.
  bool changed = false;
  if (selectionInside) {
    QTreeWidgetItem* again = selectedPath.isEmpty() ? nullptr : FindPath(selectedPath);
    setCurrentItem(again);
    if (again) scrollToItem(again);
    changed = !again || GetPath(again) != selectedPath;
  }
  quiet_ = false;
  if (changed && OnChange) OnChange();
}

void TFolderTree::FolderChanged(const QString& path) {
  if (busy_ > 0) {
    if (!pending_changes_.contains(path)) pending_changes_ << path;
    return;
  }
  QList<QTreeWidgetItem*> nodes = watched_.values(path);
  if (nodes.isEmpty()) return;
  // Only folders count: a file created or deleted reads nothing again.
  ++change_reads_;
  QSet<QString> now;
  for (const QString& name : folder_tree_paths::SubFolderNames(path)) now.insert(name);
  for (QTreeWidgetItem* node : nodes) {
    // A node freed by an earlier re-read of this loop is no longer watched: skip it unread.
    if (!watched_.contains(path, node)) continue;
    QSet<QString> shown;
    for (int i = 0; i < node->childCount(); ++i) {
      QTreeWidgetItem* child = node->child(i);
      if (NodeType(child) == ftFolder) shown.insert(QFileInfo(NodeFolderPath(child)).fileName());
    }
    if (shown != now) ReReadNode(node);
  }
  // A folder that was removed and made again is watched afresh.
  if (watched_.contains(path) && !watcher_->Directories().contains(path) && native_file_name::Stat(path).isFolder)
    watcher_->AddPath(path);
}

void TFolderTree::DriveChanged(QTreeWidgetItem* drive, const QString& caption) {
  QTreeWidgetItem* selected = SelectedNode();
  bool selectionInside = selected && (selected == drive || IsInside(selected, drive));
  setUpdatesEnabled(false);
  CollapseAll(drive);
  FreeChildren(drive);
  Unwatch(drive);
  drive->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  drive->setText(0, Caption(caption));
  setUpdatesEnabled(true);
  if (selectionInside && selected != drive) setCurrentItem(drive);
}

void TFolderTree::CheckVolumes() {
  // During a selection change the check waits for the next tick: it may free nodes.
  if (!desktop_ || busy_ > 0) return;
  std::vector<Volume> fresh = folder_tree_paths::MountedVolumes();
  auto roots = [](const std::vector<Volume>& list, bool network) {
    QStringList r;
    for (const Volume& v : list)
      if (v.network == network) r << v.root;
    return r;
  };
  bool localChanged = roots(fresh, false) != roots(volumes_, false);
  bool networkChanged = roots(fresh, true) != roots(volumes_, true);
  if (!localChanged && computer_) {
    // Same mount points: a volume whose device or label changed got a new medium.
    for (int i = 0; i < computer_->childCount(); ++i) {
      QTreeWidgetItem* drive = computer_->child(i);
      for (const Volume& v : fresh) {
        if (v.network || v.root != NodeFolderPath(drive)) continue;
        if (drive->data(0, kRoleVolume).toString() != VolumeIdentity(v)) {
          drive->setData(0, kRoleVolume, VolumeIdentity(v));
          DriveChanged(drive, folder_tree_paths::VolumeCaption(v));
        }
      }
    }
  }
  volumes_ = fresh;
  if (localChanged && computer_ && computer_->childCount() > 0) ReReadNode(computer_);
  if (networkChanged && network_) {
    if (network_->childCount() > 0) {
      ReReadNode(network_);
    } else {
      bool anyShare = !roots(fresh, true).isEmpty();
      network_->setChildIndicatorPolicy(anyShare ? QTreeWidgetItem::ShowIndicator
                                                 : QTreeWidgetItem::DontShowIndicator);
    }
  }
}

QTreeWidgetItem* TFolderTree::FindPath(const QString& path) {
  if (!desktop_) ShowDesktop();
  folder_tree_paths::Route route = folder_tree_paths::RoutePath(
      path, desktop_path_, volumes_, FolderOptions.NetworkNeighborhood && network_);
  QTreeWidgetItem* current = nullptr;
  switch (route.start) {
    case folder_tree_paths::Route::None:
      return nullptr;
    case folder_tree_paths::Route::Desktop:
      current = desktop_;
      break;
    case folder_tree_paths::Route::Volume:
    case folder_tree_paths::Route::NetworkVolume: {
      QTreeWidgetItem* holder =
          route.start == folder_tree_paths::Route::Volume ? computer_ : network_;
      if (!holder) return nullptr;
      if (holder->childCount() == 0) AttachFolders(holder);
      for (int i = 0; i < holder->childCount() && !current; ++i)
        if (NodeFolderPath(holder->child(i)) == route.startPath) current = holder->child(i);
      if (!current) return nullptr;
      break;
    }
  }
  QString text = route.startPath;
  for (const QString& component : route.components) {
    if (current->childCount() == 0) AttachFolders(current);
    text = text == QStringLiteral("/") ? text + component : text + u'/' + component;
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < current->childCount() && !next; ++i) {
      QTreeWidgetItem* child = current->child(i);
      if (NodeType(child) == ftFolder && NodeFolderPath(child) == text) next = child;
    }
    if (!next) break;
    current = next;
  }
  return current;
}

QTreeWidgetItem* TFolderTree::SetDirectory(const QString& path) {
  BusyScope busy(this);
  QTreeWidgetItem* node = path.isEmpty() ? nullptr : FindPath(path);
  if (node) {
    setCurrentItem(node);
    node->setSelected(true);
    scrollToItem(node);
  } else {
    setCurrentItem(nullptr);
    clearSelection();
  }
  return node;
}

void TFolderTree::UpdateFolder() {
  if (busy_ > 0) {
    pending_refresh_ = true;
    return;
  }
  BusyScope busy(this);
  QTreeWidgetItem* node = SelectedNode();
  if (!node) return;
  if (node == topLevelItem(0)) {
    QString dir = GetDirectory();
    ShowDesktop();
    SetDirectory(dir);
  } else {
    ReReadNode(node);
  }
}
