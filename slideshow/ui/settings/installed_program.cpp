/*
 * Decides whether a program file counts as an installed Tavrolin. The file must pass the whole-ELF
 * check. Then the resolved file, its folder and its named folder must each be owned by uid 0 and
 * carry no group or other write bit.
 */
#include "slideshow/ui/settings/installed_program.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "slideshow/core/code_folder_trust.h"
#include "slideshow/core/elf_image.h"
#include "slideshow/core/executable_layout.h"
#include "slideshow/core/native_file_name.h"

namespace tavrolin {
namespace {

// A failed stat counts as not root-only, so a path that cannot be read is refused.
bool RootsAlone(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

bool RootOnly(const QString& path) {
  const std::optional<slideshow::ResolvedFile> found = slideshow::resolve_regular_file(native_file_name::Bytes(path));
  return found && RootsAlone(found->file) && RootsAlone(found->folder) && RootsAlone(found->named_folder);
}

bool InstalledProgram(const QString& programFile) {
  return slideshow::is_whole_elf_file(native_file_name::Bytes(programFile)) && RootOnly(programFile);
}

QString RunningProgramFile() {
  return native_file_name::Decode(QByteArray::fromStdString(slideshow::running_executable_path()));
}

}  // namespace tavrolin
