// A program folder that a group may write (a classroom folder shared by students) is shared by
// every run there: a file one student's run creates must stay readable and writable for the
// next student's run, whatever the creating user's umask. Files written in such a folder
// therefore get the folder's group and the group's read and write bits. Elsewhere (a folder
// only its owner may write) nothing changes.
#pragma once

#include <string>

namespace con {

// After opening `path` for writing (created or not) as `fd`: when the folder holding it is
// group-writable and the file belongs to this process's user, the file gets the folder's group
// (when the user may give it; a setgid folder has done so already) and the group's read and
// write bits. A file of another user is left as it is: only its owner may change it.
void share_with_folder_group(int fd, const std::string& path);

}  // namespace con
