/*
 * Copies the main window's font family, style hint and size onto a companion window's own font.
 */
#include "slideshow/ui/shared/main_font.h"

QFont TakeMainFont(const QFont& own, const QFont& font) {
  if (own.family() == font.family() && own.pointSizeF() == font.pointSizeF() &&
      own.pixelSize() == font.pixelSize() && own.styleHint() == font.styleHint())
    return own;
  QFont taken = own;
  taken.setFamily(font.family());
  taken.setStyleHint(font.styleHint());
  // A pixel size wins over a point size; with neither set, own's size stays.
  if (font.pixelSize() > 0)
    taken.setPixelSize(font.pixelSize());
  else if (font.pointSizeF() > 0)
    taken.setPointSizeF(font.pointSizeF());
  return taken;
}
