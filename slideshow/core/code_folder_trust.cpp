/*
 * Decides whether a file may be loaded as code. The path is resolved to a regular file with links
 * followed, and both that file and its resolved folder must belong to root or the running user and
 * not be writable by others. may_load_own_code also requires the running executable's ELF image to
 * end exactly where its file ends, which is checked once per process.
 */
#include "slideshow/core/code_folder_trust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "slideshow/core/elf_image.h"
#include "slideshow/core/executable_layout.h"

namespace slideshow {
namespace {

// Gives "." for a bare name and "/" for a file at the root; for example, "/tavrolin" gives "/".
std::string folder_of(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool owned_and_closed(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return (info.st_uid == 0 || info.st_uid == ::geteuid()) && (info.st_mode & S_IWOTH) == 0;
}

}  // namespace

bool running_program_is_whole() {
  // The running file does not change under a running program that could tell.
  static const bool whole = is_whole_elf_file(running_executable_path());
  return whole;
}

std::optional<ResolvedFile> resolve_regular_file(const std::string& path) {
  // With a null buffer, realpath allocates the result; it is copied into found.file and then
  // freed.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  ResolvedFile found;
  found.file = resolved;
  std::free(resolved);
  struct stat info {};
  if (::stat(found.file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  found.folder = folder_of(found.file);
  found.named_folder = folder_of(path);
  return found;
}

bool owned_by_user_or_root(const std::string& path) {
  const std::optional<ResolvedFile> found = resolve_regular_file(path);
  return found && owned_and_closed(found->file) && owned_and_closed(found->folder);
}

bool may_load_own_code(const std::string& path) {
  return running_program_is_whole() && owned_by_user_or_root(path);
}

}  // namespace slideshow
