// Where Tavrolin may load code (the image library, the music module) from its own folder. A
// slideshow executable lies wherever its user saved it (a downloads folder, next to files that
// came with it), so a show, damaged or not, never loads code from beside itself. Tavrolin as it
// was built does, but only a file that root or the user running put there and that nobody else
// could have replaced; a classroom install is its group's to write, so that is allowed.
#pragma once

#include <optional>
#include <string>

namespace slideshow {

// A regular file found by a path, links followed: the file, its folder and the folder the path
// names it in (they differ when a link leads elsewhere).
struct ResolvedFile {
  std::string file;
  std::string folder;
  std::string named_folder;
};
// Nothing when the path leads to no regular file.
std::optional<ResolvedFile> resolve_regular_file(const std::string& path);

// Whether the running program is the program as it was linked, with nothing appended.
bool running_program_is_whole();

// Whether the file at path (links followed) is a regular file that it and its folder belong to
// root or the running user, and that neither is writable by all.
bool owned_by_user_or_root(const std::string& path);

// Whether code at path, in the running program's own folder, may be loaded: the running program
// is no slideshow executable and the file is owned as above.
bool may_load_own_code(const std::string& path);

}  // namespace slideshow
