// Left-over temporaries: the ones no living writer holds go when the next writer of the same
// target opens; a living writer's, and every other name, stay.
#include "slideshow/core/replacing_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

class ReplacingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "replacing.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }
  fs::path dir_;
};

TEST_F(ReplacingFileTest, OpeningRemovesOnlyTheTargetsTemporariesThatNoWriterHolds) {
  const std::string target = (dir_ / "show.gif").string();
  slideshow::ReplacingFile living;
  ASSERT_TRUE(living.open(target));
  const std::string held = fs::path(living.temp_path()).filename().string();
  // A killed writer's temporary, and names that only look alike.
  for (const char* name : {"show.gif.~Ab3dE9", "show.gif.backup", "show.gif.~Ab3dE9.swf", "other.gif.~Ab3dE9",
                           "show.gif.~Ab3dE"})
    Touch(name);
  fs::create_directory(dir_ / "show.gif.~Fold3r");

  slideshow::ReplacingFile next;
  ASSERT_TRUE(next.open(target));
  const std::string own = fs::path(next.temp_path()).filename().string();
  std::set<std::string> expected = {held, own, "show.gif.backup",
                                    "show.gif.~Ab3dE9.swf", "other.gif.~Ab3dE9", "show.gif.~Ab3dE", "show.gif.~Fold3r"};
  EXPECT_EQ(Names(), expected);

  ASSERT_TRUE(next.write("new"));
  ASSERT_TRUE(next.commit());
  living.abandon();
  expected.erase(held);
  expected.erase(own);
  expected.insert("show.gif");
  EXPECT_EQ(slideshow::RemoveLeftOverTemporaries(target, ".swf"), 1);  // the one with the suffix
  expected.erase("show.gif.~Ab3dE9.swf");
  EXPECT_EQ(Names(), expected);
}

}  // namespace
