/*
 * Takes everything from the last dot unless a slash follows it; LowerOf lower-cases that same
 * result.
 */
#include "slideshow/core/file_extension.h"

namespace file_extension {

QString Of(const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  return dot < 0 || path.indexOf(u'/', dot) >= 0 ? QString() : path.mid(dot);
}

QString LowerOf(const QString& path) { return Of(path).toLower(); }

}  // namespace file_extension
