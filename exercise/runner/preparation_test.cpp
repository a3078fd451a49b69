/*
 * Checks that ExercisePictureName keeps the part before the first dot, including names with no dot
 * or with nothing before it.
 */
#include "exercise/runner/preparation.h"

#include <gtest/gtest.h>

namespace {

TEST(ExercisePictureNameTest, PartBeforeTheFirstDot) {
  struct Case {
    const char* exercise;
    const char* picture;
  } cases[] = {
      {"PAST01.TUT", "PAST01.PNG"},
      {"A.B.TUT", "A.PNG"},  // two dots: the part before the first
      {"NODOT", "NODOT.PNG"},
      {".TUT", ".PNG"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExercisePictureName(c.exercise), c.picture) << c.exercise;
}

}  // namespace
