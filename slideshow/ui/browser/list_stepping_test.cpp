/*
 * Checks move_index against a table of wraps, from_start jumps, no selection, an empty list and a
 * single item.
 */
#include "slideshow/ui/browser/list_stepping.h"

#include <gtest/gtest.h>

namespace {

using list_stepping::move_index;

TEST(MoveIndex, WrapsAndJumpsToTheEndsWithoutSender) {
  struct Case {
    int lowest, count;
    bool forward, from_start;
    int expected;
  };
  // For example {2, 3, true, false, 0}: stepping forward from the last of three items wraps to 0.
  const Case cases[] = {
      {0, 3, true, false, 1},   {2, 3, true, false, 0},  {1, 3, true, true, 0},
      {0, 3, false, false, 2},  {2, 3, false, false, 1}, {1, 3, false, true, 2},
      {-1, 3, true, false, 0},  {-1, 3, false, true, 0}, {0, 0, true, false, -1},
      {0, 1, true, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(move_index(c.lowest, c.count, c.forward, c.from_start), c.expected)
        << c.lowest << "/" << c.count << " forward " << c.forward << " from start " << c.from_start;
}

}  // namespace
