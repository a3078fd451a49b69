/*
 * Checks ScaleForDpi on sample sizes, including screens at or below 96 ppi that leave sizes
 * unchanged.
 */
#include "slideshow/ui/shared/screen_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleForDpi, GrowsAbove96PixelsPerInchOnly) {
  struct Case {
    int value;
    double ppi;
    int scaled;
  };
  // Results round down: 19 at 120 ppi is 2280 ÷ 96 = 23.75, giving 23.
  const Case cases[] = {{100, 96, 100}, {100, 72, 100}, {100, 144, 150}, {80, 144, 120},
                        {19, 120, 23},  {220, 192, 440}, {16, 144, 24}};
  for (const Case& c : cases) EXPECT_EQ(ScaleForDpi(c.value, c.ppi), c.scaled) << c.value << " at " << c.ppi;
}

}  // namespace
