/*
 * Checks that WithTrailingSlash leaves exactly one slash at the end of every name.
 */
#include "slideshow/ui/shared/folder_path.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderPath, OneSlashAtTheEndEvenForAnEmptyName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/ana/pictures", "/home/ana/pictures/"},
      {"/home/ana/pictures/", "/home/ana/pictures/"},
      {"/", "/"},
      {"", "/"},
  };
  // An empty name comes back as "/", so callers keeping empty folders empty test for that first.
  for (const auto& [folder, joined] : cases) EXPECT_EQ(WithTrailingSlash(folder), QString(joined)) << folder;
}

}  // namespace
