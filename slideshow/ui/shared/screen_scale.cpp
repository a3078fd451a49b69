/*
 * Grows a 96-ppi size for finer screens; fractional ppi is truncated first.
 */
#include "slideshow/ui/shared/screen_scale.h"

#include <cstdint>

int ScaleForDpi(int value, double pixelsPerInch) {
  const int ppi = int(pixelsPerInch);
  if (ppi > 96) return int((int64_t(value) * ppi) / 96);
  return value;
}
