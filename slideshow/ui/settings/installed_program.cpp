#include "slideshow/ui/settings/installed_program.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "slideshow/core/elf_image.h"
#include "slideshow/core/executable_layout.h"
#include "slideshow/core/native_file_name.h"

namespace tavrolin {
namespace {

bool RootsAlone(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool RootOnly(const QString& path) {
  const std::string named = native_file_name::Bytes(path);
  char* resolved = ::realpath(named.c_str(), nullptr);
  if (resolved == nullptr) return false;
  const std::string file(resolved);
  std::free(resolved);
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return RootsAlone(file) && RootsAlone(FolderOf(file)) && RootsAlone(FolderOf(named));
}

bool InstalledProgram(const QString& programFile) {
  return slideshow::is_whole_elf_file(native_file_name::Bytes(programFile)) && RootOnly(programFile);
}

QString RunningProgramFile() {
  return native_file_name::Decode(QByteArray::fromStdString(slideshow::running_executable_path()));
}

}  // namespace tavrolin
