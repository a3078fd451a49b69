/*
 * Writes bytes through a ReplacingFile; true only when open, write and commit all succeed in turn.
 */
#include "slideshow/ui/shared/whole_file.h"

#include <QFile>

#include "slideshow/core/replacing_file.h"

namespace tavrolin {

bool WriteWholeFile(const QString& path, std::string_view bytes) {
  slideshow::ReplacingFile file;
  return file.open(QFile::encodeName(path).toStdString()) && file.write(bytes) && file.commit();
}

}  // namespace tavrolin
