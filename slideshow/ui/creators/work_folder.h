// A creation's own work folder (frame files, converted copies) inside the settings folder,
// removed with everything in it when the creation ends.
//
// A run that is killed cannot remove its folder, so every folder holds a lock file that its run
// keeps locked (flock) as long as it lives: the lock goes with the process, however it ends.
// Making a new work folder first removes the folders of the same kind that no running process
// holds. Both steps take a lock on the parent folder itself, so a sweep never sees a folder whose
// own lock is not taken yet.
#pragma once

#include <QString>

#include <memory>

namespace work_folder {

class WorkFolder {
 public:
  WorkFolder(QString path, int lock_fd) : path_(std::move(path)), lock_fd_(lock_fd) {}
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  // Removes the folder and all it holds, then lets its lock go.
  ~WorkFolder();

  const QString& path() const { return path_; }
  QString filePath(const QString& name) const { return path_ + "/" + name; }

 private:
  QString path_;
  int lock_fd_;
};

// Makes prefix + six random letters or digits inside parent (made when missing; the system's
// temporary folder when parent is empty or cannot be used), after removing the stale folders of
// that prefix there. nullptr when no folder can be made.
std::unique_ptr<WorkFolder> Make(const QString& parent, const QString& prefix);

// The same in parent only, which must exist: a folder beside a file that is to be renamed out
// of it (the same file system). nullptr when it cannot be made there.
std::unique_ptr<WorkFolder> MakeBeside(const QString& parent, const QString& prefix);

// Removes the folders named prefix + six letters or digits in parent that no running process
// holds: their lock file is free, or missing (a run killed before it made one, or an older
// version). Folders held, files, links and other names stay. The number removed.
int RemoveStale(const QString& parent, const QString& prefix);

}  // namespace work_folder
