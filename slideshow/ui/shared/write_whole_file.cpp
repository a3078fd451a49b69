#include "slideshow/ui/shared/write_whole_file.h"

#include "slideshow/core/native_file_name.h"
#include "slideshow/core/replacing_file.h"

namespace tavrolin {

bool WriteWholeFile(const QString& path, std::string_view bytes) {
  // The name's own bytes: a name from an 8-bit code page keeps them, where Qt's encoding would
  // name another file.
  const QByteArray name = native_file_name::Encode(path);
  slideshow::ReplacingFile file;
  return file.open(std::string(name.constData(), size_t(name.size()))) && file.write(bytes) && file.commit();
}

}  // namespace tavrolin
