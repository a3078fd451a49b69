// The folder tree's path rules that need no widgets: which top node a path starts from and the
// folder names below it, the volumes that stand for drives, and the sub-folders of a folder.
//
// The tree mirrors the system's own file browser: the desktop folder at the top, under it the
// computer with its volumes (the root file system and the other mounted disks), the network
// (network file systems that are mounted) and the desktop's own folders. Paths use "/", compare
// exactly (Linux file names are case-sensitive) and carry no final "/" except the root "/".
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace folder_tree_paths {

// A mounted volume shown as a drive under the computer or the network.
struct Volume {
  QString root;    // mount point, e.g. "/" or "/media/usb"
  QString device;  // the device or source it is mounted from
  QString label;   // the volume's name, possibly empty
  bool network = false;
};

// The caption of a volume's node: "label (root)", or the root alone without a label.
QString VolumeCaption(const Volume& volume);

// Network file systems (shown under the network node) and the kinds of file system that are no
// disks at all (never shown).
bool IsNetworkFileSystem(const QString& type);
bool IsPseudoFileSystem(const QString& type);

// The volumes of the system in the order they are shown (the root first, then by mount point).
std::vector<Volume> MountedVolumes();

// The path without a final "/" (the root "/" stays).
QString StripFinalSeparator(const QString& path);

// Where a path is found: the top node it starts from and the folder names below that node.
struct Route {
  enum Start { None, Desktop, Volume, NetworkVolume } start = None;
  QString startPath;     // the desktop folder or the volume's mount point
  QStringList components;  // the folders below startPath, outermost first
};

// A path below (or equal to) the desktop folder starts at the desktop; otherwise at the volume
// with the longest mount point that holds it (network volumes only with `withNetwork`). A path
// that is empty or not absolute gives None.
Route RoutePath(const QString& path, const QString& desktopPath,
                const std::vector<Volume>& volumes, bool withNetwork);

// `child` equal to `folder` or below it.
bool IsAtOrBelow(const QString& child, const QString& folder);

// The names of the sub-folders of a folder, hidden ones included, "." and ".." excluded, in the
// order the system gives them. Links to folders count as folders.
QStringList SubFolderNames(const QString& folder);

// Sorting the captions of sub-folders: locale-aware, case counting.
void SortCaptions(QStringList& names);

}  // namespace folder_tree_paths
