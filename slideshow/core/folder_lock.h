// A folder locked (flock on the folder itself) while a writer sweeps the left-overs of killed
// runs from it or makes a new temporary there, so that a sweep never meets a temporary whose own
// lock is not taken yet. Another run holds it only for such a step, so the wait is short; one
// that lasts beyond seconds counts as busy. Where the file system has no locks, no run can sweep
// there.
#pragma once

#include <string>

namespace slideshow {

class FolderLock {
 public:
  enum State { locked, busy, unsupported };

  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = busy;
};

// Whether a temporary that its writer keeps locked (flock) as long as it lives is left over:
// the lock can be taken. A file that cannot be opened or tested counts as held.
bool IsLeftOver(const std::string& path);

}  // namespace slideshow
