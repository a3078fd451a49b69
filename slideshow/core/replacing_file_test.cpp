// Left-over temporaries: the ones no living writer holds go when the next writer of the same
// target opens; a living writer's, and every other name, stay. The mode a committed file gets.
#include "slideshow/core/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/fixture_file.h"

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
  // A new file of one byte: it never replaces one the test has.
  void Touch(const std::string& name) { ASSERT_TRUE(fixture_file::make_new(dir_ / name, "x")) << name; }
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

// A file replacing an existing one keeps that file's mode; a new one gets 0666 less the umask
// (whatever the umask, not a fixed 0644); a mode the caller asks for (an executable's) wins.
TEST_F(ReplacingFileTest, ACommittedFileGetsTheEarlierModeTheUmasksOrTheOneAskedFor) {
  struct Case {
    const char* name;
    mode_t umask;
    int earlier;  // the existing target's mode, -1: no target
    int asked;
    mode_t expected;
  };
  const Case cases[] = {
      {"new under 022", 022, -1, -1, 0644},
      {"new under 002", 002, -1, -1, 0664},
      {"new under 077", 077, -1, -1, 0600},
      {"replacing keeps its mode", 022, 0640, -1, 0640},
      {"replacing keeps a mode wider than the umask's", 077, 0664, -1, 0664},
      {"asked for on a new file", 022, -1, 0755, 0755},
      {"asked for over an existing file", 022, 0644, 0755, 0755},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = (dir_ / "out.bin").string();
    fs::remove(target);
    if (c.earlier >= 0) {
      Touch("out.bin");
      ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.earlier)), 0);
    }
    const mode_t old_mask = ::umask(c.umask);
    EXPECT_EQ(slideshow::NewFileMode(), 0666 & ~c.umask);
    slideshow::ReplacingFile file;
    const bool written = file.open(target) && file.write("new") && file.commit(c.asked);
    ::umask(old_mask);
    ASSERT_TRUE(written);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.expected);
  }
}

}  // namespace
