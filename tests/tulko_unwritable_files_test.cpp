// tulko on folders and files it may only read, or that fail: a read-only data or AUXFILES folder
// (a read-only bind mount), a teacher's index that a student may not write (a second Unix user),
// an input/output error at the open of one named file (strace), and a FIFO in a file's place.
// Files that are only read give no error; a file of an exercise run that fails gives one message
// naming it, the chooser comes back and nothing is logged; no open waits on a FIFO.
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/headless_run.h"
#include "tests/tulko_folder.h"

namespace {

namespace fs = std::filesystem;
using tulko_test::Columns;
using tulko_test::Crlf;
using tulko_test::Index;
using tulko_test::Logged;
using tulko_test::Settings;
using tulko_test::ToChooser;
using Lines = std::vector<std::string>;

// A folder made read-only by binding it onto itself (root only); undone when the object goes,
// whatever happened meanwhile.
class ReadOnlyBind {
 public:
  // Empty when the folder is read-only now, else why it could not be made so.
  std::string make(const fs::path& folder) {
    if (::geteuid() != 0) return "a bind mount needs root";
    const std::string path = folder.string();
    if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
      return std::string("bind: ") + std::strerror(errno);
    mounted_ = path;
    if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      return std::string("read-only remount: ") + std::strerror(errno);
    return "";
  }
  ~ReadOnlyBind() {
    if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
  }

 private:
  std::string mounted_;
};

// A text of `count` lines without the CR LF after the last one, as some editors save it.
std::string WithoutFinalLineEnd(const std::string& text) { return text.substr(0, text.size() - 2); }

class UnwritableFiles : public tulko_test::TulkoTest {
 protected:
  void SetUp() override {
    TulkoTest::SetUp();
    UseSettings(Settings("C", "English"));
    UseIndex(Index(1));
    folder.write_file("DATA/EX01.TUT", Crlf({"Line 1", "@Yes.", "@", "#", "#", "Line 2"}));
  }

  headless::Result RunWith(const Lines& keys, const headless::RunOptions& options) {
    headless::RunOptions limited = options;
    // A run that waits on a FIFO never ends: the limit makes it a failure, not a hang.
    limited.time_limit_seconds = 30;
    headless::Result r = folder.run("tulko", keys, limited);
    EXPECT_FALSE(r.timed_out);
    return r;
  }
};

// Choose the exercise, see what comes, a key, the chooser again, then leave the program.
const Lines kChooseThenLeave =
    ToChooser({"Enter", "snap", "Enter", "snap", "Esc", "Y", "Enter", "Enter"});

// What the box of a run that could not start says, and that the chooser came back.
void ExpectNotStartedThenChooser(const headless::Result& r, const std::string& first,
                                 const std::string& name) {
  ASSERT_GE(r.snapshots.size(), 2u);
  const headless::Snapshot& box = r.snapshots[0];
  EXPECT_TRUE(box.contains(first)) << box.text();
  EXPECT_TRUE(box.contains(" " + name + " ")) << box.text();
  EXPECT_TRUE(box.contains("The exercise cannot start.")) << box.text();
  EXPECT_EQ(Columns(r.snapshots[1], 17, 50, 8), " 1 files");
  EXPECT_TRUE(r.ended());
}

// ---- an index that is only read ----

TEST_F(UnwritableFiles, AnIndexInAReadOnlyFolderIsReadWithoutAnErrorAndShownWhole) {
  struct Case {
    const char* what;
    std::string index;
    Lines errors;  // only a repair that had to be stored and could not be says so, once a run
  } cases[] = {
      {"whole", Index(5), {}},
      {"no line end after the last line", WithoutFinalLineEnd(Index(5)), {}},
      {"no final blank line", WithoutFinalLineEnd(Index(4) + Crlf({"EX05", "Last", "", "", "", ""})),
       {"52 Bad file name or number"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseIndex(c.index);
    ReadOnlyBind read_only;
    if (const std::string why = read_only.make(folder.path("DATA")); !why.empty())
      GTEST_SKIP() << "cannot make a read-only folder (" << why << ")";
    const auto r = RunWith(ToChooser({"snap", "Fin", "snap", "Esc", "N", "snap"}), {});
    EXPECT_EQ(r.events_of("error"), c.errors);
    ASSERT_GE(r.snapshots.size(), 3u);
    EXPECT_EQ(Columns(r.snapshots[0], 17, 50, 8), " 5 files");
    EXPECT_TRUE(r.snapshots[1].contains("DATA\\EX05    .TUT"));
    // The chooser of the next pass reads it again, as quietly.
    EXPECT_EQ(Columns(r.snapshots[2], 17, 50, 8), " 5 files");
    EXPECT_TRUE(folder.read_file("DATA/FILESTUT.IND") == c.index);
  }
}

// A classroom folder: the teacher's own index, saved 0644, in the group's folder, and a student
// (another Unix user) starting tulko there.
TEST_F(UnwritableFiles, AStudentStartsWithoutAnErrorOnTheTeachersIndex) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  const passwd* student = ::getpwnam("nobody");
  if (!student) GTEST_SKIP() << "no user 'nobody' to run as";
  if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "setpriv is missing";
  UseIndex(Index(5));
  fs::permissions(folder.path("DATA/FILESTUT.IND"), fs::perms(0644));
  // The folders are the group's to write (here everyone's); the trace beside them too.
  for (const fs::path& shared : {folder.root().parent_path(), folder.root(),
                                 folder.path("AUXFILES"), folder.path("DATA")})
    fs::permissions(shared, fs::perms(0777));
  fs::permissions(folder.path("AUXFILES/TULKO.INI"), fs::perms(0666));
  headless::RunOptions as_student;
  as_student.wrapper = {"setpriv", "--reuid=" + std::to_string(student->pw_uid),
                        "--regid=" + std::to_string(student->pw_gid), "--clear-groups"};
  const auto r = RunWith(ToChooser({"snap", "Esc", "N", "snap"}), as_student);
  EXPECT_EQ(r.events_of("error"), Lines{});
  ASSERT_GE(r.snapshots.size(), 2u);
  for (const auto& s : r.snapshots) EXPECT_EQ(Columns(s, 17, 50, 8), " 5 files");
  EXPECT_TRUE(folder.read_file("DATA/FILESTUT.IND") == Index(5));
}

// ---- files of an exercise run that fail ----

TEST_F(UnwritableFiles, AReadOnlyAuxfilesFolderGivesOneMessageAndTheChooser) {
  ReadOnlyBind read_only;
  if (const std::string why = read_only.make(folder.path("AUXFILES")); !why.empty())
    GTEST_SKIP() << "cannot make a read-only folder (" << why << ")";
  const auto r = RunWith(kChooseThenLeave, {});
  EXPECT_EQ(r.events_of("error"), Lines{});
  ExpectNotStartedThenChooser(r, "This file could not be written:", "AUXFILES\\TEMPINI.TMP");
  EXPECT_EQ(Logged(folder), "");
}

// Whether strace is there and may trace a child here (a container may forbid ptrace).
bool StraceWorks() {
  static const bool works = std::system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0;
  return works;
}

TEST_F(UnwritableFiles, AnErrorAtTheOpenOfOneFileGivesOneMessageAndLogsNothing) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here; the errors are injected with it";
  struct Case {
    const char* file;  // relative to the program folder
    const char* first;
    const char* name;
  } cases[] = {
      {"AUXFILES/COMMENTS.TMP", "This file could not be written:", "AUXFILES\\COMMENTS.TMP"},
      {"DATA/EX01.TUT", "This file could not be read:", "DATA\\EX01.TUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    folder.remove("AUXFILES/ACTIVITY.LOG");
    headless::RunOptions options;
    // Every open of that one file fails with an input/output error. The path is the one tulko
    // opens, relative to the program folder, where the run starts.
    options.wrapper = headless::strace_wrapper({"-f", "-P", c.file, "-e",
                                                "trace=openat", "-e", "inject=openat:error=EIO"});
    const auto r = RunWith(kChooseThenLeave, options);
    EXPECT_EQ(r.events_of("error"), Lines{});
    ExpectNotStartedThenChooser(r, c.first, c.name);
    // An exercise that could not be read or prepared is not logged.
    EXPECT_EQ(Logged(folder).find("Data file"), std::string::npos) << Logged(folder);
  }
}

// ---- a FIFO in a file's place ----

TEST_F(UnwritableFiles, AFifoInAFilesPlaceIsRefusedAndNothingWaitsOnIt) {
  struct Case {
    const char* file;
    bool chooser_shown;  // else the empty chooser goes straight to the exit question
    const char* box;     // a box of the exercise run, or none
  } cases[] = {
      {"AUXFILES/ACTIVITY.LOG", true, nullptr},
      {"AUXFILES/TULKO.INI", false, nullptr},  // the defaults name DATA06, which is not there
      {"DATA/FILESTUT.IND", false, nullptr},
      {"DATA/EX01.TUT", true, "This file could not be read:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (folder.exists(c.file)) folder.remove(c.file);
    ASSERT_EQ(::mkfifo(folder.path(c.file).c_str(), 0666), 0) << std::strerror(errno);
    const auto r = RunWith(ToChooser({"snap", "Enter", "snap", "Enter", "Esc", "Y", "Esc", "Y",
                                      "Enter", "Enter"}),
                           {});
    // Refused with a message, and the FIFO is left as it was.
    EXPECT_FALSE(r.events_of("error").empty() && c.box == nullptr);
    EXPECT_TRUE(fs::is_fifo(folder.path(c.file)));
    ASSERT_GE(r.snapshots.size(), 2u);
    EXPECT_EQ(r.snapshots[0].contains(" 1 files"), c.chooser_shown) << r.snapshots[0].text();
    if (c.box) {
      EXPECT_TRUE(r.snapshots[1].contains(c.box)) << r.snapshots[1].text();
    }
    folder.remove(c.file);
    if (std::string(c.file) == "AUXFILES/TULKO.INI") UseSettings(Settings("C", "English"));
    if (std::string(c.file) == "DATA/FILESTUT.IND") UseIndex(Index(1));
  }
}

// The log viewer on a FIFO in the log's place: one message and an empty page, no wait.
TEST_F(UnwritableFiles, TheLogViewerRefusesAFifoInTheLogsPlace) {
  headless::ProgramFolder viewer;
  viewer.copy_program("AUXFILES/tulkolog");
  ASSERT_EQ(::mkfifo(viewer.path("ACTIVITY.LOG").c_str(), 0666), 0) << std::strerror(errno);
  headless::RunOptions options;
  options.time_limit_seconds = 30;
  const auto r = viewer.run("tulkolog", {"snap", "Esc", "Enter"}, options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.events_of("error"), Lines{"52 Bad file name or number"});
  ASSERT_FALSE(r.snapshots.empty());
  EXPECT_TRUE(r.snapshots[0].contains(" End of file "));
  EXPECT_TRUE(fs::is_fifo(viewer.path("ACTIVITY.LOG")));
}

}  // namespace
