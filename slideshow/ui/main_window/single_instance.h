// The "/s" switch: one running Tavrolin per user. Every instance holds a shared lock on a file in
// XDG_RUNTIME_DIR (or the temporary folder); a start with "/s" that cannot take the lock
// exclusively knows that another instance runs.
#pragma once

#include <string>
#include <vector>

namespace tavrolin {

// True when any argument, the program's own path included, is "/s" in any case.
bool wants_single_instance(const std::vector<std::string>& arguments);

// The lock file's path for this user.
std::string instance_lock_path();

// Takes this run's shared lock. With single_instance, first tries the lock exclusively and
// answers false (taking nothing) when another instance holds it. The lock is kept until the
// process ends. A lock file that cannot be opened lets the program run.
bool take_instance_lock(bool single_instance, const std::string& path);

}  // namespace tavrolin
