/*
 * Checks ExercisePercentage against exact floor values and MarkupColours against a sample of codes
 * and non-codes.
 */
#include "exercise/runner/page_display.h"

#include <gtest/gtest.h>

namespace {

TEST(ExercisePercentageTest, ExactFloor) {
  // Negative scores round down: -9 of 3 is -900 / 60 = -15 exactly, while -10 of 3 is -16.67, so
  // -17 is expected. A full score of 32767 gives 3276700 / 655340 = 5.
  struct Case {
    long score;
    long questions;
    long percentage;
  } cases[] = {
      {53, 5, 53},   {59, 5, 59},    {100, 5, 100}, {0, 3, 0},     {-9, 3, -15},
      {-10, 3, -17}, {-60, 3, -100}, {1, 1, 5},     {19, 1, 95},   {0, 0, 0},
      // Far beyond 16-bit products: 32,767 questions and a full score.
      {32767, 32767, 5}, {-32768, 1, -163840},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExercisePercentage(c.score, c.questions), c.percentage)
        << c.score << " of " << c.questions << " questions";
  }
}

TEST(MarkupColoursTest, CodesAndNonCodes) {
  struct Case {
    char code;
    bool known;
    int foreground;
    int background;
  } cases[] = {
      {'1', true, 1, 7},   {'2', true, 10, 7}, {'7', true, 7, 0},  {'0', true, 15, 7},
      {'!', true, 10, 6},  {'\\', true, 3, 6}, {'"', true, 2, 6},  {',', true, 9, 0},
      {';', true, 0, 2},   {'_', true, 14, 4}, {':', true, 15, 6}, {'a', false, 0, 0},
      {'<', false, 0, 0},  {' ', false, 0, 0},
  };
  for (const Case& c : cases) {
    // The outputs start at 0 and are compared only for known codes, because a non-code leaves them
    // unchanged.
    int foreground = 0;
    int background = 0;
    EXPECT_EQ(MarkupColours(c.code, foreground, background), c.known) << c.code;
    if (c.known) {
      EXPECT_EQ(foreground, c.foreground) << c.code;
      EXPECT_EQ(background, c.background) << c.code;
    }
  }
}

}  // namespace
