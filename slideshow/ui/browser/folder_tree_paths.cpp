/*
 * Translates the system's mounts and absolute paths into the folder tree's terms without any
 * widget. MountedVolumes filters the mount table into drive volumes, with the root first and the
 * rest sorted by mount point. RoutePath picks the desktop, or else the deepest volume holding a
 * path, and splits the remainder into folder names. The other helpers compare paths, strip final
 * separators, build captions, and list and sort sub-folder names.
 */
#include "slideshow/ui/browser/folder_tree_paths.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

#include "slideshow/core/native_file_name.h"

namespace folder_tree_paths {

QString VolumeCaption(const Volume& volume) {
  if (volume.label.isEmpty()) return volume.root;
  return volume.label + QStringLiteral(" (") + volume.root + u')';
}

bool IsNetworkFileSystem(const QString& type) {
  static const QStringList kTypes = {"cifs", "smb3", "smbfs", "nfs", "nfs4", "sshfs",
                                     "fuse.sshfs", "davfs", "fuse.davfs2", "9p", "afs"};
  return kTypes.contains(type);
}

bool IsPseudoFileSystem(const QString& type) {
  static const QStringList kTypes = {
      "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "cgroup", "cgroup2", "securityfs",
      "pstore", "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs", "autofs",
      "binfmt_misc", "bpf", "efivarfs", "ramfs", "rpc_pipefs", "nsfs", "squashfs", "overlay",
      "fuse.gvfsd-fuse", "fuse.portal", "selinuxfs", "tracefs"};
  return kTypes.contains(type);
}

// The root entry gets its device but no label, so its caption is just "/".
std::vector<Volume> MountedVolumes() {
  std::vector<Volume> volumes;
  Volume root;
  root.root = QStringLiteral("/");
  QStorageInfo rootInfo = QStorageInfo::root();
  root.device = QString::fromLocal8Bit(rootInfo.device());
  volumes.push_back(root);
  std::vector<Volume> others;
  for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
    // The root was already pushed ahead of the loop; skipping it here keeps it from showing twice.
    if (!info.isValid() || info.rootPath() == QStringLiteral("/")) continue;
    QString type = QString::fromLatin1(info.fileSystemType());
    Volume v;
    v.root = info.rootPath();
    v.device = QString::fromLocal8Bit(info.device());
    v.label = info.name();
    v.network = IsNetworkFileSystem(type);
    // Disks are block devices; network shares name their server. Everything else (kernel file
    // systems, container layers, bind mounts of single files) is no drive.
    if (IsPseudoFileSystem(type)) continue;
    // A local mount whose source is not under /dev/ is dropped, such as a bind mount of a file.
    if (!v.network && !v.device.startsWith(QStringLiteral("/dev/"))) continue;
    if (!QFileInfo(v.root).isDir()) continue;
    others.push_back(v);
  }
  // Sorting by mount point puts equal roots next to each other, which std::unique needs, since it
  // drops only adjacent duplicates.
  std::sort(others.begin(), others.end(),
            [](const Volume& a, const Volume& b) { return a.root < b.root; });
  // One node per mount point (a point mounted twice shows the last mount).
  others.erase(std::unique(others.begin(), others.end(),
                           [](const Volume& a, const Volume& b) { return a.root == b.root; }),
               others.end());
  volumes.insert(volumes.end(), others.begin(), others.end());
  return volumes;
}

QString StripFinalSeparator(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  return p;
}

// An empty folder holds nothing, so a path never counts as below an empty desktop path.
bool IsAtOrBelow(const QString& child, const QString& folder) {
  if (folder.isEmpty()) return false;
  if (child == folder) return true;
  // The root needs its own test: for child "/home" and folder "/", the general check would look at
  // child[1], 'h', and fail.
  if (folder == QStringLiteral("/")) return child.startsWith(u'/');
  // The separator check stops prefix matches: "/media/usbx" starts with "/media/usb", but its
  // character at index 10 is 'x', so it is not below it.
  return child.startsWith(folder) && child.size() > folder.size() && child[folder.size()] == u'/';
}

namespace {

// For "/media/usb/photos/2016" and start "/media/usb", the rest is "/photos/2016", giving
// {"photos","2016"}. Skipping empty parts drops the leading slash and gives an empty list when the
// path equals the start.
QStringList ComponentsBelow(const QString& path, const QString& start) {
  QString rest = path.mid(start.size());
  return rest.split(u'/', Qt::SkipEmptyParts);
}

}  // namespace

Route RoutePath(const QString& path, const QString& desktopPath,
                const std::vector<Volume>& volumes, bool withNetwork) {
  Route route;
  if (!path.startsWith(u'/')) return route;
  // cleanPath folds doubled and final separators, so "//media//usb/" becomes "/media/usb" before
  // any prefix comparison.
  QString p = QDir::cleanPath(path);
  QString desktop = StripFinalSeparator(desktopPath);
  // The desktop is tried before any volume, so it wins even over a mount point lying deeper inside
  // it.
  if (!desktop.isEmpty() && IsAtOrBelow(p, desktop)) {
    route.start = Route::Desktop;
    route.startPath = desktop;
    route.components = ComponentsBelow(p, desktop);
    return route;
  }
  const Volume* best = nullptr;
  for (const Volume& v : volumes) {
    if (v.network && !withNetwork) continue;
    if (!IsAtOrBelow(p, v.root)) continue;
    // For "/media/usb/photos" with "/" and "/media/usb", the 10-character root beats the
    // 1-character one; equal lengths keep the earlier volume.
    if (!best || v.root.size() > best->root.size()) best = &v;
  }
  if (!best) return route;
  route.start = best->network ? Route::NetworkVolume : Route::Volume;
  route.startPath = best->root;
  route.components = ComponentsBelow(p, best->root);
  return route;
}

QStringList SubFolderNames(const QString& folder) {
  // Read with the names' own bytes: a folder named in an 8-bit code page can be opened too.
  return native_file_name::Entries(folder, native_file_name::Kind::folders);
}

void SortCaptions(QStringList& names) {
  // A stable sort keeps the system's order for names the locale comparison finds equal.
  std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return QString::localeAwareCompare(a, b) < 0;
  });
}

}  // namespace folder_tree_paths
