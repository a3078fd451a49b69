// Files the runtime writes in a folder its group may write get the group's read and write bits
// whatever the umask (appended, emptied for output, or replaced whole); in a folder only its
// owner may write they keep what the umask gives.
#include "console/group_share.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "console/numbered_files.h"
#include "console/test_support.h"

namespace con {
namespace {

using testing::TempFolder;

mode_t mode_of(const char* path) {
  struct stat st {};
  EXPECT_EQ(::stat(path, &st), 0) << path;
  return st.st_mode & 0777;
}

class GroupShare : public ::testing::Test {
 protected:
  void SetUp() override { old_mask_ = ::umask(022); }
  void TearDown() override { ::umask(old_mask_); }
  mode_t old_mask_ = 0;
};

TEST_F(GroupShare, FilesWrittenInAGroupFolderAreTheGroupsToWrite) {
  TempFolder dir;
  ASSERT_EQ(::mkdir("SHARED", 0775), 0);
  ASSERT_EQ(::chmod("SHARED", 0775), 0);
  ASSERT_EQ(::mkdir("OWN", 0755), 0);
  dir.write("SHARED/OLD.LOG", "an earlier run's\r\n");  // this user's, made under umask 022
  ASSERT_EQ(::chmod("SHARED/OLD.LOG", 0644), 0);
  NumberedFiles files;
  for (const char* folder : {"SHARED", "OWN"}) {
    const std::string f = folder;
    EXPECT_EQ(files.open(f + "\\ACTIVITY.LOG", FileMode::Append, 1), 0);
    EXPECT_EQ(files.open(f + "\\TEXT.TMP", FileMode::Output, 2), 0);
    files.close_all();
    EXPECT_EQ(NumberedFiles::replace_whole(f + "\\TULKO.INI", "C\r\n"), 0);
  }
  EXPECT_EQ(files.open("SHARED\\OLD.LOG", FileMode::Append, 1), 0);
  files.close_all();
  for (const char* name : {"SHARED/ACTIVITY.LOG", "SHARED/TEXT.TMP", "SHARED/TULKO.INI", "SHARED/OLD.LOG"}) {
    EXPECT_EQ(mode_of(name), 0664u) << name;
  }
  for (const char* name : {"OWN/ACTIVITY.LOG", "OWN/TEXT.TMP", "OWN/TULKO.INI"}) {
    EXPECT_EQ(mode_of(name), 0644u) << name;
  }
  // Reading changes nothing.
  ASSERT_EQ(::chmod("SHARED/TEXT.TMP", 0644), 0);
  EXPECT_EQ(files.open("SHARED\\TEXT.TMP", FileMode::Input, 1), 0);
  files.close_all();
  EXPECT_EQ(mode_of("SHARED/TEXT.TMP"), 0644u);
}

}  // namespace
}  // namespace con
