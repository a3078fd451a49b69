#include "slideshow/core/picture_devil.h"

#include <dlfcn.h>

#include <QDir>

#include "slideshow/core/code_folder_trust.h"
#include "slideshow/core/native_file_name.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace picture_devil {
namespace {

// Loads `file` from the folder, or else from the system's library path. A library found in the
// folder is the one used, even when it turns out incomplete; one that a slideshow executable
// finds beside itself, or that someone else could have put there, is not looked at.
void* open_module(const QString& folder, const char* file) {
  if (!folder.isEmpty()) {
    const std::string path = native_file_name::Bytes(QDir(folder).filePath(QString::fromLatin1(file)));
    if (slideshow::may_load_own_code(path))
      if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
  }
  return dlopen(file, RTLD_NOW | RTLD_LOCAL);
}

template <class F>
bool resolve(void* module, const char* name, F& target) {
  void* symbol = dlsym(module, name);
  if (symbol == nullptr) return false;
  target = reinterpret_cast<F>(symbol);
  return true;
}

std::unique_ptr<entry_points> bind_uncached(const QString& folder) {
  void* il = open_module(folder, "libIL.so.1");
  if (il == nullptr) return nullptr;
  void* ilu = open_module(folder, "libILU.so.1");
  if (ilu == nullptr) return nullptr;

  auto api = std::make_unique<entry_points>();
  entry_points& e = *api;
  const bool complete =
      resolve(il, "ilInit", e.ilInit) && resolve(il, "ilDeleteImages", e.ilDeleteImages) &&
      resolve(il, "ilLoadImage", e.ilLoadImage) && resolve(il, "ilSaveImage", e.ilSaveImage) &&
      resolve(il, "ilSetInteger", e.ilSetInteger) && resolve(il, "ilBindImage", e.ilBindImage) &&
      resolve(il, "ilGenImages", e.ilGenImages) &&
      resolve(il, "ilConvertImage", e.ilConvertImage) && resolve(il, "ilGetData", e.ilGetData) &&
      resolve(il, "ilTexImage", e.ilTexImage) && resolve(il, "ilGetInteger", e.ilGetInteger) &&
      resolve(il, "ilTypeFromExt", e.ilTypeFromExt) &&
      resolve(il, "ilDetermineSize", e.ilDetermineSize) && resolve(il, "ilSaveL", e.ilSaveL) &&
      resolve(il, "ilEnable", e.ilEnable) && resolve(ilu, "iluInit", e.iluInit) &&
      resolve(ilu, "iluRotate", e.iluRotate) &&
      resolve(ilu, "iluImageParameter", e.iluImageParameter) &&
      resolve(ilu, "iluScale", e.iluScale) && resolve(ilu, "iluAlienify", e.iluAlienify) &&
      resolve(ilu, "iluContrast", e.iluContrast) &&
      resolve(ilu, "iluInvertAlpha", e.iluInvertAlpha) &&
      resolve(ilu, "iluNegative", e.iluNegative) && resolve(ilu, "iluNoisify", e.iluNoisify) &&
      resolve(ilu, "iluPixelize", e.iluPixelize) && resolve(ilu, "iluSharpen", e.iluSharpen);
  if (!complete) return nullptr;

  e.ilInit();
  e.iluInit();
  // Saves go to a fresh temporary file that this program has just created.
  e.ilEnable(IL_FILE_OVERWRITE);
  return api;
}

}  // namespace

std::recursive_mutex& library_turn() {
  static std::recursive_mutex turn;
  return turn;
}

const entry_points* bind(const QString& library_folder) {
  static std::map<QString, std::unique_ptr<entry_points>> bound;
  // Binding initialises the library, which must not happen while another thread is using it.
  std::lock_guard lock(library_turn());
  const QString key = QDir::cleanPath(library_folder);
  auto found = bound.find(key);
  if (found == bound.end()) found = bound.emplace(key, bind_uncached(library_folder)).first;
  return found->second.get();
}

}  // namespace picture_devil
