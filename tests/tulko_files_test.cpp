// The files tulko replaces or shares, through whole-program runs that meet a full disk (a limit
// on the size of every file the process writes, SIGXFSZ ignored, so writes fail; or a small
// tmpfs), a kill at a chosen write (the same limit with SIGXFSZ left to end the process) or at a
// named system call (strace), a folder in a file's place, and a second tulko on the same program
// folder. Each checks that the earlier file is byte for byte as it was, and that every record
// reaches the activity log once and whole.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/headless_run.h"
#include "tests/support/wait_until.h"
#include "tests/tulko_folder.h"

namespace {

using tulko_test::Crlf;
using tulko_test::NumberedLines;
using test_support::WaitUntil;

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using tulko_test::Columns;
using tulko_test::Index;
using tulko_test::Settings;
using tulko_test::ToChooser;

enum class Limit { None, FullDisk, KillAtWrite };

struct RunLimits {
  Limit limit = Limit::None;
  uint64_t bytes = 0;  // the largest file the process may write
  bool trace = true;     // a trace needs room under the limit
  bool end_on_error = false;
};

headless::RunOptions Options(const RunLimits& limits) {
  headless::RunOptions options;
  if (limits.limit != Limit::None) options.file_size_limit = static_cast<long long>(limits.bytes);
  options.kill_at_file_size_limit = limits.limit == Limit::KillAtWrite;
  options.write_trace = limits.trace;
  options.end_on_error = limits.end_on_error;
  return options;
}

headless::Result RunTulko(headless::ProgramFolder& folder, const Lines& keys,
                          const RunLimits& limits = {}) {
  headless::Result result = folder.run("tulko", keys, Options(limits));
  EXPECT_FALSE(result.timed_out);
  return result;
}

constexpr int kKilledAtLimit = 128 + SIGXFSZ;

int Occurrences(const std::string& text, const std::string& part) {
  int found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++found;
  return found;
}

// The records of a log, each from its opening frame to the line of "#" that ends it (a record
// without its end runs to the end of the log).
Lines Records(const std::string& log) {
  Lines records;
  const std::string end = std::string(75, '#') + "\r\n";
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t at = log.find(end, start);
    const std::size_t stop = at == std::string::npos ? log.size() : at + end.size();
    records.push_back(log.substr(start, stop - start));
    start = stop;
  }
  return records;
}

// Every record of the log once: each from its opening frame to its closing frame, with one
// opening frame, one column header and one closing frame.
void ExpectWholeRecords(const std::string& log, std::size_t count) {
  const Lines records = Records(log);
  ASSERT_EQ(records.size(), count) << log;
  for (const std::string& record : records) {
    EXPECT_EQ(record.substr(0, 2), " _") << record;
    EXPECT_EQ(Occurrences(record, " Data file:"), 1) << record;
    EXPECT_EQ(Occurrences(record, "QUESTION / SCORE / TIME"), 1) << record;
    EXPECT_EQ(Occurrences(record, "Finishing time: "), 1) << record;
  }
}

// An exercise whose question stands on the first page, with an anticipated wrong answer.
Lines Exercise(const std::string& name) {
  Lines lines = {"Exercise " + name, "@Right " + name + ".", "*Wrong " + name + ".",
                 "# Comment of " + name + ".", "#", "@", "# General comment of " + name + ".",
                 "#"};
  for (int i = 1; i <= 22; ++i) lines.push_back("Text line " + std::to_string(i));
  return lines;
}

class TulkoFiles : public tulko_test::TulkoTest {
 protected:
  void SetUp() override {
    TulkoTest::SetUp();
    UseSettings(Settings("C", "English"));
  }

  // An index of the named exercises, each with its file.
  void UseExercises(const Lines& names) {
    std::string index;
    for (const std::string& name : names) {
      index += Crlf({name, "About " + name, "", "", "", ""});
      folder.write_file("DATA/" + name + ".TUT", Crlf(Exercise(name)));
    }
    UseIndex(index);
  }

  // Names in a folder that are neither in `before` nor the lock file.
  Lines NewNames(const std::string& relative, const Lines& before) const {
    Lines added;
    for (const std::string& name : folder.list(relative)) {
      if (std::find(before.begin(), before.end(), name) == before.end() && name != "TULKO.LCK")
        added.push_back(name);
    }
    return added;
  }
};

// ---- the index ----

// 30,001 lines: one line more than 5,000 entries, so the repair rewrites the whole index.
std::string LongIndex() { return Index(5000) + "EX\r\n"; }

TEST_F(TulkoFiles, IndexRepairOnAFullDiskLeavesTheIndexAsItWas) {
  const std::string index = LongIndex();
  UseIndex(index);
  const Lines before = folder.list("DATA");
  const auto r = RunTulko(folder, ToChooser({"snap"}),
                          {.limit = Limit::FullDisk, .bytes = 100000});
  EXPECT_TRUE(folder.read_file("DATA/FILESTUT.IND") == index) << "the index was changed";
  EXPECT_EQ(folder.list("DATA"), before);
  // One report, and the chooser shows every entry read: the last one, which the repair could
  // not store, too.
  EXPECT_EQ(r.events_of("error"), Lines{"61 Disk full"});
  EXPECT_EQ(Columns(r.last(), 17, 50, 11), " 5001 files");
}

TEST_F(TulkoFiles, IndexRepairKilledWhileWritingLeavesTheIndexAsItWas) {
  const std::string index = LongIndex();
  UseIndex(index);
  // Room for a few bytes more than the index: a repair that added to the index in place would
  // be cut off inside its padding.
  const auto killed = RunTulko(folder, ToChooser({}),
                               {.limit = Limit::KillAtWrite, .bytes = index.size() + 5, .trace = false});
  EXPECT_EQ(killed.exit_code, kKilledAtLimit);
  EXPECT_TRUE(folder.read_file("DATA/FILESTUT.IND") == index) << "the index was changed";
  // The next start repairs it whole.
  const auto r = RunTulko(folder, ToChooser({"snap"}));
  EXPECT_TRUE(r.events_of("error").empty());
  EXPECT_TRUE(folder.read_file("DATA/FILESTUT.IND") == index + std::string(" \r\n") + " \r\n" +
                                                           " \r\n" + " \r\n" + " \r\n");
  EXPECT_EQ(Columns(r.last(), 17, 50, 11), " 5001 files");
}

TEST_F(TulkoFiles, FolderNamedNadaNeitherReplacesNorStopsTheRepair) {
  // One blank line too many: the repair drops it.
  UseIndex(Index(1) + "   \r\n");
  folder.make_folder("DATA/NADA");
  folder.write_file("DATA/NADA/KEEP.TXT", "kept\r\n");
  const auto r = RunTulko(folder, ToChooser({"snap"}));
  EXPECT_TRUE(r.events_of("error").empty());
  EXPECT_EQ(folder.read_file("DATA/FILESTUT.IND"), Index(1));
  EXPECT_EQ(folder.read_file("DATA/NADA/KEEP.TXT"), "kept\r\n");
  EXPECT_EQ(Columns(r.last(), 17, 50, 8), " 1 files");
}

// ---- the settings file ----

TEST_F(TulkoFiles, DefaultSettingsAreWrittenWholeOrNotAtAll) {
  const std::string defaults = "C\r\nEnglish\r\nDATA06\\\r\nNone\r\nLinux\r\n";
  struct Case {
    const char* name;
    bool earlier_file;  // a file that holds no line (only an end-of-file byte)
    Limit limit;
  } cases[] = {
      {"missing, full disk", false, Limit::FullDisk},
      {"missing, killed", false, Limit::KillAtWrite},
      {"no line, full disk", true, Limit::FullDisk},
      {"no line, killed", true, Limit::KillAtWrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.remove("AUXFILES");
    folder.make_folder("AUXFILES");
    if (c.earlier_file) folder.write_file("AUXFILES/TULKO.INI", "\x1A");
    const Lines before = folder.list("AUXFILES");
    // A limit below the defaults' 30 bytes; the full-disk run ends at its report.
    const auto r = RunTulko(folder, {"Enter", "Enter"},
                            {.limit = c.limit, .bytes = 10, .trace = false, .end_on_error = true});
    EXPECT_EQ(r.exit_code, c.limit == Limit::FullDisk ? 1 : kKilledAtLimit);
    EXPECT_EQ(folder.exists("AUXFILES/TULKO.INI"), c.earlier_file);
    if (c.earlier_file) {
      EXPECT_EQ(folder.read_file("AUXFILES/TULKO.INI"), "\x1A");
    }
    if (c.limit == Limit::FullDisk) {
      EXPECT_EQ(NewNames("AUXFILES", before), Lines{});
    }
    // The next start writes the defaults whole and runs with them.
    RunTulko(folder, {"Enter"});
    EXPECT_EQ(folder.read_file("AUXFILES/TULKO.INI"), defaults);
  }
}

TEST_F(TulkoFiles, FolderInPlaceOfTheSettingsFileStaysAndTheRunUsesTheDefaults) {
  folder.remove("AUXFILES/TULKO.INI");
  folder.make_folder("AUXFILES/TULKO.INI");
  const auto r = RunTulko(folder, {"snap"});
  EXPECT_TRUE(fs::is_directory(folder.path("AUXFILES/TULKO.INI")));
  EXPECT_FALSE(r.events_of("error").empty());
  // The defaults: the green banner of the colour setting "C" and the English notice.
  EXPECT_TRUE(r.last().contains("Press ENTER to continue"));
  EXPECT_EQ(r.last().foreground(2, 8), 2);
}

// ---- the activity log's rotation onto an existing dated log ----

// One exercise run with the anticipated wrong answer, out through the exit question.
const Lines kOneRun = {"Enter", "Enter", "Enter", "text:Wrong EX01.", "Enter", "Esc", "Esc", "Y"};


class TulkoLogRotation : public TulkoFiles {
 protected:
  void SetUp() override {
    TulkoFiles::SetUp();
    UseExercises({"EX01"});
    folder.write_file("AUXFILES/ACTIVITY.LOG", earlier_log);
    folder.write_file(kDated, dated_log);
  }

  // Each earlier line once, in the dated log, and none in the new log.
  void ExpectEveryEarlierLineOnce() {
    const std::string dated = folder.read_file(kDated);
    for (int i : {1, 500, 995}) {
      EXPECT_EQ(Occurrences(dated, "Earlier record " + std::to_string(i) + "\r\n"), 1) << i;
      EXPECT_EQ(Occurrences(dated, "Dated record " + std::to_string(i) + "\r\n"), 1) << i;
    }
    EXPECT_EQ(folder.read_file("AUXFILES/ACTIVITY.LOG").find("Earlier record"), std::string::npos);
    for (const std::string& name : folder.list("AUXFILES"))
      EXPECT_EQ(name.find("01-15-26"), std::string::npos) << name;
  }

  // The opening frame takes the log past 1000 lines, so every record asks for the rotation.
  const std::string earlier_log = NumberedLines("Earlier record", 995);
  const std::string dated_log = NumberedLines("Dated record", 1000);
  // The dated log's name for the fixed clock (01-15-2026), in the program folder.
  static constexpr const char* kDated = "01-15-26.LOG";
  // The log and the dated log fit under the limit apart, not together.
  static constexpr uint64_t kLimit = 32000;
};

// The record of a run would take the log past 1000 lines, so the log is moved onto the dated log
// first; the disk cannot take both.
TEST_F(TulkoLogRotation, FullDiskLeavesBothLogsAndLaterRotationAddsNoLineTwice) {
  const Lines before = folder.list("");
  const auto r = RunTulko(folder, kOneRun, {.limit = Limit::FullDisk, .bytes = kLimit});
  EXPECT_EQ(folder.read_file(kDated), dated_log);
  const std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
  // The record of the run is in the log, whole, after every earlier line.
  ASSERT_EQ(log.substr(0, earlier_log.size()), earlier_log);
  ExpectWholeRecords(log.substr(earlier_log.size()), 1);
  EXPECT_FALSE(r.events_of("error").empty());
  for (const std::string& error : r.events_of("error")) EXPECT_EQ(error, "61 Disk full");
  EXPECT_EQ(NewNames("", before), Lines{});
  for (const std::string& name : folder.list("AUXFILES")) {
    EXPECT_EQ(name.find("01-15-26"), std::string::npos) << name;
    EXPECT_EQ(name.find("RECORD"), std::string::npos) << name;
  }

  // With room again, the next record moves the whole log onto the dated log, once.
  RunTulko(folder, kOneRun);
  EXPECT_TRUE(folder.read_file(kDated) == dated_log + log);
  ExpectWholeRecords(folder.read_file("AUXFILES/ACTIVITY.LOG"), 1);
  ExpectEveryEarlierLineOnce();
}

// Killed in the middle of the append onto the dated log (at its write past a size limit): the
// next start appends the rest of the log, and the record that waited, once.
TEST_F(TulkoLogRotation, KillWhileJoiningLeavesBothLogsAndLaterRotationAddsNoLineTwice) {
  const auto killed = RunTulko(folder, kOneRun,
                               {.limit = Limit::KillAtWrite, .bytes = kLimit, .trace = false});
  EXPECT_EQ(killed.exit_code, kKilledAtLimit);
  const std::string cut = folder.read_file(kDated);
  EXPECT_EQ(cut.size(), kLimit);
  EXPECT_EQ(cut.substr(0, dated_log.size()), dated_log);
  // The log was set aside (under the dated log's length, in AUXFILES) before the append began.
  EXPECT_FALSE(folder.exists("AUXFILES/ACTIVITY.LOG"));
  const std::string aside = "AUXFILES/01-15-26@" + std::to_string(dated_log.size()) + ".LOG";
  ASSERT_TRUE(folder.read_file(aside) == earlier_log);

  RunTulko(folder, kOneRun);
  EXPECT_TRUE(folder.read_file(kDated) == dated_log + earlier_log);
  ExpectWholeRecords(folder.read_file("AUXFILES/ACTIVITY.LOG"), 2);
  ExpectEveryEarlierLineOnce();
}

TEST_F(TulkoLogRotation, FolderInPlaceOfTheDatedLogKeepsTheLog) {
  folder.remove(kDated);
  folder.make_folder(kDated);
  const auto r = RunTulko(folder, kOneRun);
  EXPECT_TRUE(fs::is_directory(folder.path(kDated)));
  const std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
  EXPECT_EQ(log.substr(0, earlier_log.size()), earlier_log);
  ExpectWholeRecords(log.substr(earlier_log.size()), 1);
  EXPECT_FALSE(r.events_of("error").empty());
}

// The log is left exactly as it was between the two steps of the move onto the dated log (the
// log renamed aside; the dated log joined), as a run that ended there leaves it. The next start
// finishes the move, joining nothing twice.
TEST_F(TulkoLogRotation, AMoveThatStoppedBetweenItsStepsIsFinishedOnceAtTheNextStart) {
  struct Case {
    const char* name;
    std::string dated;  // the dated log as the run left it
  } cases[] = {
      {"after the rename", dated_log},
      {"after the join", dated_log + earlier_log},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.remove("AUXFILES/ACTIVITY.LOG");
    folder.write_file(std::string("AUXFILES/") + kDated, earlier_log);
    folder.write_file(kDated, c.dated);
    const auto r = RunTulko(folder, ToChooser({"Enter", "Enter"}));
    EXPECT_TRUE(r.events_of("error").empty());
    EXPECT_TRUE(folder.read_file(kDated) == dated_log + earlier_log);
    ExpectEveryEarlierLineOnce();
  }
}

// ---- a record is whole or absent ----

TEST_F(TulkoFiles, ALogRecordThatCannotBeWrittenLeavesTheLogByteForByte) {
  UseExercises({"EX01"});
  // 3,990 bytes: room for 106 more under the limit, less than a record.
  std::string earlier = NumberedLines("Earlier record", 180);
  earlier += std::string(3990 - earlier.size() - 2, 'x') + "\r\n";
  ASSERT_EQ(earlier.size(), 3990u);
  folder.write_file("AUXFILES/ACTIVITY.LOG", earlier);
  const auto full = RunTulko(folder, kOneRun,
                             {.limit = Limit::FullDisk, .bytes = 4096, .trace = false,
                              .end_on_error = true});
  EXPECT_EQ(full.exit_code, 1) << "no error was reported";
  EXPECT_TRUE(folder.read_file("AUXFILES/ACTIVITY.LOG") == earlier) << "the log was changed";
  // The record is kept whole in the run's work file.
  const std::string record = folder.read_file("AUXFILES/RECORD.TMP");
  EXPECT_EQ(record.substr(0, 2), " _");
  EXPECT_NE(record.find("   *   Wrong EX01.\r\n"), std::string::npos);
  EXPECT_EQ(record.substr(record.size() - 77), std::string(75, '#') + "\r\n");

  // With room again, the next start puts it in the log before its own record.
  const auto next = RunTulko(folder, kOneRun);
  EXPECT_TRUE(next.events_of("error").empty());
  const std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
  ASSERT_TRUE(log.substr(0, earlier.size() + record.size()) == earlier + record);
  EXPECT_EQ(log.substr(earlier.size() + record.size(), 2), " _");
  EXPECT_EQ(Occurrences(log, "   *   Wrong EX01.\r\n"), 2);
  EXPECT_FALSE(folder.exists("AUXFILES/RECORD.TMP"));
}

// ---- two students on one program folder ----

// Holds a byte of the lock file AUXFILES/TULKO.LCK as a running tulko does (0: the log's turn,
// 1 + n: work-file set n) until the returned descriptor is closed; -1 when it cannot.
int HoldLockByte(const headless::ProgramFolder& folder, off_t byte) {
  const int fd =
      open(folder.path("AUXFILES/TULKO.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  struct flock hold {};
  hold.l_type = F_WRLCK;
  hold.l_whence = SEEK_SET;
  hold.l_start = byte;
  hold.l_len = 1;
  if (fd >= 0 && fcntl(fd, F_SETLK, &hold) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Keys for `runs` runs of the index's entry `entry` (from 0): each gives the anticipated wrong
// answer, shows the comment box, and leaves through the exit question.
Lines WrongAnswerRuns(const std::string& name, int entry, int runs) {
  Lines keys = {"Enter"};
  for (int i = 0; i < runs; ++i) {
    keys.insert(keys.end(), entry, "Abajo");
    Lines run = {"Enter", "Enter", "text:Wrong " + name + ".", "Enter", "snap", "Esc", "Esc", "Y"};
    keys.insert(keys.end(), run.begin(), run.end());
  }
  return keys;
}

TEST_F(TulkoFiles, TwoStudentsOnOneFolderEachUseTheirOwnWorkFilesAndTheLogKeepsBoth) {
  UseExercises({"EX01", "EX02"});
  // Close to the rotation, with a dated log of the day already there.
  folder.write_file("AUXFILES/ACTIVITY.LOG", NumberedLines("Earlier record", 960));
  folder.write_file("01-15-26.LOG", NumberedLines("Dated record", 10));
  // Two students at once, each on an exercise of their own, again and again.
  constexpr int kRuns = 12;
  const headless::Running first = folder.start("tulko", WrongAnswerRuns("EX01", 0, kRuns));
  const headless::Running second = folder.start("tulko", WrongAnswerRuns("EX02", 1, kRuns));
  const headless::Result a = folder.finish(first);
  const headless::Result b = folder.finish(second);
  for (const auto& [r, name] : {std::pair{&a, "EX01"}, std::pair{&b, "EX02"}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(r->exit_code, 3);
    EXPECT_TRUE(r->events_of("error").empty());
    // A comment box per run, then the screen as the script ran out.
    ASSERT_EQ(r->snapshots.size(), static_cast<std::size_t>(kRuns) + 1);
    // Every answer is judged against the student's own exercise.
    for (int i = 0; i < kRuns; ++i) {
      EXPECT_TRUE(r->snapshots[i].contains("Comment of " + std::string(name) + "."))
          << r->snapshots[i].text();
    }
  }
  // Every record of both, once: the log and the dated log together.
  const std::string all =
      folder.read_file("01-15-26.LOG") + folder.read_file("AUXFILES/ACTIVITY.LOG");
  for (const char* name : {"EX01", "EX02"}) {
    EXPECT_EQ(Occurrences(all, " Data file:        DATA\\" + std::string(name) + ".TUT\r\n"),
              kRuns);
    EXPECT_EQ(Occurrences(all, "   *   Wrong " + std::string(name) + ".\r\n"), kRuns);
  }
  EXPECT_EQ(Occurrences(all, "Finishing time: "), 2 * kRuns);
  for (int i : {1, 480, 960}) {
    EXPECT_EQ(Occurrences(all, "Earlier record " + std::to_string(i) + "\r\n"), 1) << i;
  }
  EXPECT_EQ(Occurrences(all, "Dated record 10\r\n"), 1);
}

// A run whose trace goes through a pipe of one page that the test reads in small pieces. A
// snapshot is larger than the pipe, so a run cannot get past the second of two snapshots in a
// row before the test reads on: the test holds each run still between its steps and so decides
// the order of two runs' answers.
class PacedRun {
 public:
  PacedRun(headless::ProgramFolder& folder, const std::string& name, const Lines& keys)
      : folder_(folder) {
    const std::string pipe = folder.root().parent_path() / (folder.root().filename().string() + "-" + name + ".fifo");
    fifo_ = pipe;
    EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fd_ = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fd_, 0);
    EXPECT_LE(fcntl(fd_, F_SETPIPE_SZ, 4096), 4096);
    headless::RunOptions options;
    options.write_trace = false;
    options.environment["TEXTCON_TRACE"] = pipe;
    running_ = folder.start("tulko", keys, options);
  }
  ~PacedRun() {
    if (fd_ >= 0) close(fd_);
    unlink(fifo_.c_str());
  }

  // Reads the trace until `count` snapshots in all are complete.
  void ReadSnapshots(int count) {
    ASSERT_TRUE(WaitUntil([&] { return CompleteSnapshots() >= count; }, [this] { ReadSome(); }))
        << "the run did not get there";
  }

  int pid() const { return running_.pid; }

  // Reads the rest of the trace and waits for the run's end.
  headless::Result Finish() {
    WaitUntil([this] { return ended_; }, [this] { ReadSome(); });
    headless::Result result = folder_.finish(running_);
    result.trace = trace_;
    headless::parse_trace(trace_, result);
    return result;
  }

 private:
  int CompleteSnapshots() const {
    int complete = 0;
    for (std::size_t at = trace_.find("\ncursor "); at != std::string::npos;
         at = trace_.find("\ncursor ", at + 1))
      if (trace_.find('\n', at + 1) != std::string::npos) ++complete;
    return complete;
  }

  void ReadSome() {
    pollfd wait{fd_, POLLIN, 0};
    poll(&wait, 1, 50);
    char piece[256];
    const ssize_t n = read(fd_, piece, sizeof piece);
    if (n > 0) {
      trace_.append(piece, static_cast<std::size_t>(n));
      opened_ = true;
    } else if (n == 0 && opened_) {
      ended_ = true;  // the run closed the trace: it has ended
    } else if (n == 0) {
      // No writer yet, or a run that ended before it wrote anything.
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(running_.pid), &info, WEXITED | WNOHANG | WNOWAIT) ==
              0 &&
          info.si_pid == running_.pid)
        ended_ = true;
    }
  }

  headless::ProgramFolder& folder_;
  std::string fifo_;
  int fd_ = -1;
  headless::Running running_;
  std::string trace_;
  bool opened_ = false;
  bool ended_ = false;
};

// Keys for one student: the index's entry `entry` (from 0), the answers `name` 1 and `name` 2
// with the comment box after each, and out through the exit question. Each step ends in two
// snapshots, where the test holds the run.
Lines PacedStudent(int entry, const std::string& name) {
  Lines keys = {"Enter"};
  keys.insert(keys.end(), entry, "Abajo");
  for (const std::string& k : Lines{"Enter", "Enter", "snap", "snap",                // header
                                    "text:" + name + " 1", "Enter", "snap", "snap",  // answer 1
                                    "Esc", "text:" + name + " 2", "Enter", "snap", "snap",
                                    "Esc", "Esc", "Y", "snap", "snap"})  // summary and end
    keys.push_back(k);
  return keys;
}

TEST_F(TulkoFiles, TwoStudentsAnsweringInTurnEachGetTheirRecordInOnePiece) {
  UseExercises({"EX01", "EX02"});
  folder.write_file("AUXFILES/ACTIVITY.LOG", "Earlier record\r\n");
  PacedRun first(folder, "first", PacedStudent(0, "Alpha"));
  PacedRun second(folder, "second", PacedStudent(1, "Beta"));
  // Turn by turn: the opening records, each answer, the summaries.
  for (int step = 1; step <= 4; ++step) {
    first.ReadSnapshots(2 * step - 1);
    second.ReadSnapshots(2 * step - 1);
    if (step == 2) {
      // Both have answered once, each into its own work file (which run took which set depends
      // on which reached the lock first); the log has neither yet.
      const std::string set0 = folder.read_file("AUXFILES/RECORD.TMP");
      const std::string set1 = folder.read_file("AUXFILES/RECORD1.TMP");
      const bool alpha_in_0 = set0.find("   *   Alpha 1\r\n") != std::string::npos;
      const std::string& alpha = alpha_in_0 ? set0 : set1;
      const std::string& beta = alpha_in_0 ? set1 : set0;
      EXPECT_NE(alpha.find("   *   Alpha 1\r\n"), std::string::npos) << set0 << set1;
      EXPECT_EQ(alpha.find("Beta"), std::string::npos) << alpha;
      EXPECT_NE(beta.find("   *   Beta 1\r\n"), std::string::npos) << set0 << set1;
      EXPECT_EQ(beta.find("Alpha"), std::string::npos) << beta;
      EXPECT_EQ(folder.read_file("AUXFILES/ACTIVITY.LOG"), "Earlier record\r\n");
    }
  }
  const headless::Result a = first.Finish();
  const headless::Result b = second.Finish();
  for (const headless::Result* r : {&a, &b}) {
    EXPECT_EQ(r->exit_code, 3);
    EXPECT_TRUE(r->events_of("error").empty());
    ASSERT_EQ(r->snapshots.size(), 9u);
    EXPECT_TRUE(r->snapshots[2].contains("General comment of EX0")) << r->snapshots[2].text();
  }
  const std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
  ASSERT_EQ(log.substr(0, 16), "Earlier record\r\n");
  const Lines records = Records(log.substr(16));
  ASSERT_EQ(records.size(), 2u) << log;
  // The first student closed first: each record whole, with its own answers only.
  for (const auto& [record, name, file] :
       {std::tuple{records[0], "Alpha", "EX01"}, std::tuple{records[1], "Beta", "EX02"}}) {
    SCOPED_TRACE(name);
    const std::string other = std::string(name) == "Alpha" ? "Beta" : "Alpha";
    EXPECT_EQ(record.substr(0, 2), " _");
    EXPECT_EQ(Occurrences(record, " Data file:        DATA\\"), 1);
    EXPECT_NE(record.find(std::string(" Data file:        DATA\\") + file + ".TUT\r\n"),
              std::string::npos);
    EXPECT_EQ(Occurrences(record, "QUESTION / SCORE / TIME"), 1);
    EXPECT_NE(record.find(std::string("   *   ") + name + " 1\r\n  -->  Right " + file +
                          ".\r\n 1)  0 points   "),
              std::string::npos)
        << record;
    EXPECT_NE(record.find(std::string("   *   ") + name + " 2\r\n"), std::string::npos);
    EXPECT_EQ(record.find(other), std::string::npos) << record;
    EXPECT_EQ(Occurrences(record, "Finishing time: "), 1);
  }
  EXPECT_FALSE(folder.exists("AUXFILES/RECORD.TMP"));
  EXPECT_FALSE(folder.exists("AUXFILES/RECORD1.TMP"));
}

TEST_F(TulkoFiles, ARecordLeftByARunThatEndedIsPutInTheLogByTheNextStart) {
  UseExercises({"EX01"});
  // The window closed in the middle of an exercise (the script runs out).
  const auto ended = RunTulko(folder, {"Enter", "Enter", "Enter", "text:Alpha 1", "Enter", "Esc"});
  EXPECT_EQ(ended.exit_code, 3);
  EXPECT_FALSE(folder.exists("AUXFILES/ACTIVITY.LOG"));
  const std::string left = folder.read_file("AUXFILES/RECORD.TMP");
  EXPECT_NE(left.find("   *   Alpha 1\r\n"), std::string::npos);

  const auto next = RunTulko(folder, kOneRun);
  EXPECT_TRUE(next.events_of("error").empty());
  const std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
  // The left record first, whole, then this run's own.
  ASSERT_TRUE(log.substr(0, left.size()) == left) << log;
  const Lines records = Records(log.substr(left.size()));
  ASSERT_EQ(records.size(), 1u) << log;
  EXPECT_EQ(records[0].substr(0, 2), " _");
  EXPECT_NE(records[0].find("   *   Wrong EX01.\r\n"), std::string::npos);
  EXPECT_FALSE(folder.exists("AUXFILES/RECORD.TMP"));

  // The log viewer shows the result from its first line.
  headless::ProgramFolder viewer;
  viewer.copy_program("AUXFILES/tulkolog");
  viewer.write_file("ACTIVITY.LOG", log);
  const auto shown = viewer.run("tulkolog", {"snap", "Fin", "snap", "Esc", "x"});
  ASSERT_GE(shown.snapshots.size(), 2u);
  EXPECT_EQ(shown.snapshots[0].row(1).substr(0, 2), " _");
  EXPECT_TRUE(shown.snapshots[0].contains(" Data file:        DATA\\EX01.TUT"));
  EXPECT_TRUE(shown.snapshots[1].contains(std::string(75, '#')));
}

// ---- every record once and whole after a kill, an error or a full disk ----

// Whether strace is there and may trace a child here (a container may forbid ptrace).
bool StraceWorks() {
  static const bool works = std::system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0;
  return works;
}

// Options for a run under strace that injects `fault` at a system call, for instance
// "unlink:signal=SIGKILL:when=1" (a kill at the first removal of a file).
headless::RunOptions Injected(const std::string& fault) {
  headless::RunOptions options;
  const std::string call = fault.substr(0, fault.find(':'));
  options.wrapper = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call,
                     "-e", "inject=" + fault};
  return options;
}

constexpr int kKilled = 128 + SIGKILL;

// The process a run under strace traces (the wrapper's child), or -1.
int TracedChild(int strace_pid) {
  std::ifstream children("/proc/" + std::to_string(strace_pid) + "/task/" +
                         std::to_string(strace_pid) + "/children");
  int child = -1;
  return children >> child ? child : -1;
}

// The names in a folder that a replacement of `target` writes first ("TARGET.XXXXXX").
Lines NewFilesOf(const headless::ProgramFolder& folder, const std::string& relative,
                 const std::string& target) {
  Lines found;
  for (const std::string& name : folder.list(relative))
    if (name.size() == target.size() + 7 && name.compare(0, target.size() + 1, target + ".") == 0)
      found.push_back(name);
  return found;
}

// Keys that run EX01 once more from the chooser, with a wrong answer.
const Lines kAnotherRun = {"Enter", "Enter", "text:Wrong EX01.", "Enter", "Esc", "Esc", "Y"};

// The removal of the record work file after its record went into the log meets a kill (the
// next start finds the file) or an error (the run goes on with it): the record is logged once.
TEST_F(TulkoFiles, AKillOrAnErrorAtTheRemovalAfterTheAppendLeavesEveryRecordOnce) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here; the kills are injected with it";
  UseExercises({"EX01"});
  Lines twice = kOneRun;
  twice.insert(twice.end(), kAnotherRun.begin(), kAnotherRun.end());
  struct Case {
    const char* fault;
    Lines keys;
    int exit_code;
    Lines errors;
    std::size_t records;  // in the log after the run and the next start's own
  } cases[] = {
      {"unlink:signal=SIGKILL:when=1", kOneRun, kKilled, {}, 2},
      {"unlink:error=EIO:when=1", twice, 3, {"53 File not found"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    folder.remove("AUXFILES/ACTIVITY.LOG");
    const headless::Result faulted = folder.run("tulko", c.keys, Injected(c.fault));
    EXPECT_EQ(faulted.exit_code, c.exit_code);
    EXPECT_EQ(faulted.events_of("error"), c.errors);
    const auto next = RunTulko(folder, kOneRun);
    EXPECT_TRUE(next.events_of("error").empty());
    ExpectWholeRecords(folder.read_file("AUXFILES/ACTIVITY.LOG"), c.records);
    EXPECT_EQ(Occurrences(folder.read_file("AUXFILES/ACTIVITY.LOG"), "   *   Wrong EX01.\r\n"),
              static_cast<int>(c.records));
    // Nothing waits to be logged.
    for (const std::string& name : folder.list("AUXFILES"))
      EXPECT_EQ(name.find("RECORD"), std::string::npos) << name;
  }
}

// A tmpfs of `size` mounted on a folder for the life of the object (root only).
class SmallDisk {
 public:
  SmallDisk(const fs::path& at, const std::string& size) : at_(at) {
    mounted_ = mount("tulko-test", at.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  // Free 4,096-byte pages.
  long FreePages() const {
    struct statvfs info {};
    if (statvfs(at_.c_str(), &info) != 0) return -1;
    return static_cast<long>(info.f_bavail * info.f_frsize / 4096);
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// EX01 answered wrongly `answers` times (each wrong answer is typed again at the retry prompt),
// left through the exercise's exit question and then through the program's.
Lines WrongAnswers(int answers) {
  Lines keys = {"Enter", "Enter", "Enter", "text:Wrong EX01.", "Enter"};
  for (int i = 1; i < answers; ++i) keys.insert(keys.end(), {"Enter", "Enter"});
  keys.insert(keys.end(), {"Esc", "Esc", "Y", "Esc", "Y", "x"});
  return keys;
}

// AUXFILES on a 2 MiB disk with a 4,096-byte log and a few pages free, which the exercise's work
// files take: an exercise answered wrongly many times makes a record that its work file cannot
// take. The record reaches the log whole (when the exercise ends, or when the program ends and
// the exercise's work files are gone) or not at all; a log that cannot take it is reported once.
TEST_F(TulkoFiles, OnANearlyFullDiskARecordReachesTheLogWholeOrNotAtAll) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  UseExercises({"EX01"});
  const std::string earlier = NumberedLines("Earlier record", 220).substr(0, 4094) + "\r\n";
  ASSERT_EQ(earlier.size(), 4096u);
  struct Case {
    const char* name;
    long free_pages;  // after the settings file and the log
    int answers;
    Lines errors;
    bool logged;
  } cases[] = {
      {"room when the exercise ends", 6, 50, {}, true},
      {"room when the program ends", 4, 50, {"61 Disk full"}, true},
      {"never room", 4, 200, {"61 Disk full"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.remove("AUXFILES");
    folder.make_folder("AUXFILES");
    const SmallDisk disk(folder.path("AUXFILES"), "2M");
    if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    UseSettings(Settings("C", "English"));
    folder.write_file("AUXFILES/ACTIVITY.LOG", earlier);
    const long filler_pages = disk.FreePages() - c.free_pages;
    ASSERT_GT(filler_pages, 0);
    folder.write_file("AUXFILES/FILLER", std::string(filler_pages * 4096, 'f'));
    ASSERT_EQ(disk.FreePages(), c.free_pages);

    const auto r = RunTulko(folder, WrongAnswers(c.answers));
    EXPECT_EQ(r.events_of("error"), c.errors);
    const std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
    ASSERT_EQ(log.substr(0, earlier.size()), earlier);
    if (c.logged) {
      ExpectWholeRecords(log.substr(earlier.size()), 1);
      EXPECT_EQ(Occurrences(log, "   *   Wrong EX01.\r\n"), c.answers);
      EXPECT_NE(log.find("Score = 0     Max score = 20 x  1 questions =  20\r\n"),
                std::string::npos);
    } else {
      EXPECT_TRUE(log == earlier) << "the log was changed";
    }
    // A record left for a later start is whole; none is cut short.
    for (const std::string& name : folder.list("AUXFILES")) {
      if (name.find("RECORD") == std::string::npos) continue;
      EXPECT_EQ(name, "RECORD.TMP");
      ExpectWholeRecords(folder.read_file("AUXFILES/" + name), 1);
    }
  }
}

// The state letter of /proc/PID/stat ('T' when stopped).
char ProcessState(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

// Keys for a student who answers EX01 with NAME and leaves the exercise.
Lines Answering(const std::string& name) {
  return {"Enter", "Enter", "Enter", "text:" + name, "Enter", "Esc", "Esc", "Y"};
}

// A run is in its exercise, its opening lines written, when another student's run moves the log
// aside and a third one logs a whole record. Every record stays whole, in one file: the one that
// would take the log past 1000 lines starts the new log, and the first run's record follows.
TEST_F(TulkoFiles, ARecordStaysInOnePieceWhenAnotherRunMovesTheLogAside) {
  UseExercises({"EX01"});
  // The record of any run takes this log past 1000 lines.
  const std::string earlier = NumberedLines("Earlier record", 990);
  folder.write_file("AUXFILES/ACTIVITY.LOG", earlier);

  // Alpha opens the exercise and stands still (a full trace pipe) after its column header.
  Lines alpha = {"Enter", "Enter", "Enter", "snap", "snap", "text:Alpha", "Enter",
                 "Esc",   "Esc",   "Y",     "snap", "snap"};
  PacedRun first(folder, "alpha", alpha);
  first.ReadSnapshots(1);

  // Xray's record would take the log past 1000 lines: the log goes first.
  const auto x = RunTulko(folder, Answering("Xray"));
  EXPECT_TRUE(x.events_of("error").empty());
  ASSERT_TRUE(folder.exists("01-15-26.LOG"));
  // Beta's whole record while Alpha is in its exercise.
  const auto b = RunTulko(folder, Answering("Beta"));
  EXPECT_TRUE(b.events_of("error").empty());
  const headless::Result a = first.Finish();
  EXPECT_TRUE(a.events_of("error").empty());

  EXPECT_TRUE(folder.read_file("01-15-26.LOG") == earlier);
  const std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
  ExpectWholeRecords(log, 3);
  for (const std::string& record : Records(log)) {
    const int students = (record.find("Alpha") != std::string::npos) +
                         (record.find("Beta") != std::string::npos) +
                         (record.find("Xray") != std::string::npos);
    EXPECT_EQ(students, 1) << record;
  }
}

// A run killed in the middle of replacing the settings file or the index leaves
// the new file beside it; the next start removes it, but not one that a running replacement is
// still writing.
TEST_F(TulkoFiles, TheNextStartRemovesTheTemporariesThatAKilledRunLeft) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here; the kills are injected with it";
  UseExercises({"EX01"});
  const std::string index = folder.read_file("DATA/FILESTUT.IND");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string folder, target;
  } cases[] = {
      {"settings", [&] { folder.remove("AUXFILES/TULKO.INI"); }, "AUXFILES", "TULKO.INI"},
      {"index",
       [&] { folder.write_file("DATA/FILESTUT.IND", index + "   \r\n"); },  // a blank line too many
       "DATA", "FILESTUT.IND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseSettings(Settings("C", "English"));
    c.arrange();
    // Killed where the new file is complete and about to be flushed to the disk.
    const auto killed = folder.run("tulko", ToChooser({"Enter", "Enter"}),
                                   Injected("fsync:signal=SIGKILL:when=1"));
    EXPECT_EQ(killed.exit_code, kKilled);
    ASSERT_EQ(NewFilesOf(folder, c.folder, c.target).size(), 1u);
    RunTulko(folder, ToChooser({"snap"}));
    EXPECT_EQ(NewFilesOf(folder, c.folder, c.target), Lines{});
  }

  // A run that stands still in the middle of writing the settings file keeps its new file
  // through another start; once it has been killed, the next start removes it.
  folder.remove("AUXFILES/TULKO.INI");
  const headless::Running slow = folder.start("tulko", ToChooser({"snap"}),
                                              Injected("fsync:delay_enter=600s:when=1"));
  // A killed run whose call strace delays ends only with strace; dead, it holds no lock. It
  // ends so whatever the checks find.
  int child = -1;
  bool ended = false;
  const auto end = [&] {
    if (ended) return;
    ended = true;
    if (child < 0) child = TracedChild(slow.pid);
    if (child > 0) kill(child, SIGKILL);
    kill(slow.pid, SIGKILL);
    folder.finish(slow);
  };
  const std::unique_ptr<void, std::function<void(void*)>> ends(&ended, [&](void*) { end(); });
  ASSERT_TRUE(WaitUntil([&] { return NewFilesOf(folder, "AUXFILES", "TULKO.INI").size() == 1; }));
  child = TracedChild(slow.pid);
  ASSERT_GT(child, 0);
  const Lines written = NewFilesOf(folder, "AUXFILES", "TULKO.INI");
  RunTulko(folder, ToChooser({"snap"}));
  EXPECT_EQ(NewFilesOf(folder, "AUXFILES", "TULKO.INI"), written);
  end();
  ASSERT_TRUE(WaitUntil([&] { return ProcessState(child) == 'Z' || ProcessState(child) == '?'; }));
  RunTulko(folder, ToChooser({"snap"}));
  EXPECT_EQ(NewFilesOf(folder, "AUXFILES", "TULKO.INI"), Lines{});
}

TEST_F(TulkoFiles, WhileAnotherRunHoldsThePlainWorkFilesTheyStayAsTheyWere) {
  UseExercises({"EX01"});
  // Another student's run in the middle of an exercise: its work files and its lock.
  const std::map<std::string, std::string> others = {
      {"AUXFILES/TEXT.TMP", "Other text\r\n@ 1 \r\n"},
      {"AUXFILES/ANSWERS.TMP", "Other answer.\r\n"},
      {"AUXFILES/COMMENTS.TMP", " 1 \r\n*Wrong EX01.\r\n# Another exercise's comment.\r\n#\r\n@\r\n#\r\n"},
      {"AUXFILES/TEMPINI.TMP", "Trampas = On\r\n"},
  };
  for (const auto& [name, bytes] : others) folder.write_file(name, bytes);
  const int lock = HoldLockByte(folder, 1);  // the plain set of work files
  ASSERT_GE(lock, 0);

  // One exercise run with a wrong answer, then the program's own exit.
  const auto r = RunTulko(folder, {"Enter", "Enter", "Enter", "text:Wrong EX01.", "Enter", "snap",
                                   "Esc", "Esc", "Y", "Esc", "Y", "x"});
  close(lock);
  ASSERT_FALSE(r.snapshots.empty());
  EXPECT_TRUE(r.snapshots[0].contains("Comment of EX01.")) << r.snapshots[0].text();
  EXPECT_TRUE(r.events_of("error").empty());
  for (const auto& [name, bytes] : others) EXPECT_EQ(folder.read_file(name), bytes) << name;
  // This run's own work files are gone with it.
  for (const char* own : {"TEXT1.TMP", "ANSWERS1.TMP", "COMMENTS1.TMP", "TEMPINI1.TMP"}) {
    EXPECT_FALSE(folder.exists(std::string("AUXFILES/") + own)) << own;
  }
}

TEST_F(TulkoFiles, AStudentAloneUsesThePlainWorkFileNames) {
  UseExercises({"EX01"});
  RunTulko(folder, {"Enter", "Enter", "Enter", "snap"});
  EXPECT_EQ(folder.read_file("AUXFILES/ANSWERS.TMP"), "Right EX01.\r\n");
  EXPECT_TRUE(folder.exists("AUXFILES/TEXT.TMP"));
  EXPECT_TRUE(folder.exists("AUXFILES/COMMENTS.TMP"));
  EXPECT_EQ(folder.read_file("AUXFILES/TEMPINI.TMP"), "Trampas = On\r\n");
}

// ---- a slow or stalled hand-over of another run ----

// Removes the log, the work files and whatever runs left in AUXFILES, keeping the settings.
void ClearRunFiles(headless::ProgramFolder& folder) {
  for (const std::string& name : folder.list("AUXFILES"))
    if (name != "TULKO.INI") folder.remove("AUXFILES/" + name);
}

bool AnyNameHolds(const headless::ProgramFolder& folder, const std::string& part) {
  for (const std::string& name : folder.list("AUXFILES"))
    if (name.find(part) != std::string::npos) return true;
  return false;
}

// Ends a run under strace (the traced program first, which strace may hold in a delayed call)
// and waits for it, whatever the checks find.
class TracedRunEnd {
 public:
  TracedRunEnd(headless::ProgramFolder& folder, const headless::Running& run)
      : folder_(folder), run_(run) {}
  ~TracedRunEnd() { End(); }
  void End() {
    if (ended_) return;
    const int child = TracedChild(run_.pid);
    if (child > 0) kill(child, SIGKILL);
    kill(run_.pid, SIGKILL);
    Finish();
  }
  // Waits for the run's own end.
  headless::Result Finish() {
    ended_ = true;
    return folder_.finish(run_);
  }

 private:
  headless::ProgramFolder& folder_;
  headless::Running run_;
  bool ended_ = false;
};

// A run's hand-over is slow (a rename that takes 2 s, as on a network disk) while its record
// takes the log past 1000 lines, and another student starts and does a whole exercise meanwhile.
// The log is moved aside before the slow record, and each record is whole in the new log.
TEST_F(TulkoFiles, ARecordStaysInOnePieceWhenItsHandOverIsSlow) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here; the delay is injected with it";
  UseExercises({"EX01"});
  const std::string earlier = NumberedLines("Earlier record", 990);
  folder.write_file("AUXFILES/ACTIVITY.LOG", earlier);
  const headless::Running charlie =
      folder.start("tulko", Answering("Charlie"), Injected("renameat2:delay_exit=2s:when=2"));
  TracedRunEnd charlie_end(folder, charlie);
  // Alpha starts while Charlie's record is on its way to the log.
  ASSERT_TRUE(WaitUntil([&] { return folder.exists("01-15-26.LOG") || AnyNameHolds(folder, "RECORD@"); }));
  const auto a = RunTulko(folder, Answering("Alpha"));
  EXPECT_TRUE(a.events_of("error").empty());
  const headless::Result c = charlie_end.Finish();
  EXPECT_EQ(c.exit_code, 3);
  EXPECT_TRUE(c.events_of("error").empty());

  EXPECT_TRUE(folder.read_file("01-15-26.LOG") == earlier);
  const std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
  ExpectWholeRecords(log, 2);
  const Lines records = Records(log);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_NE(records[0].find("   *   Charlie\r\n"), std::string::npos) << records[0];
  EXPECT_NE(records[1].find("   *   Alpha\r\n"), std::string::npos) << records[1];
}

// A run stalls in the middle of its hand-over (a rename that does not return) and keeps the log's
// turn. Another student's run waits a few seconds at each of its hand-overs (at the start, at the
// end of the exercise, at the end of the program), says that the log is busy and goes on; its
// record waits whole in its work file. Once the stalled run is gone, the next start logs both
// records, each once and whole.
TEST_F(TulkoFiles, ALogHeldByAStalledRunIsReportedAndTheRecordsWaitWhole) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here; the stall is injected with it";
  UseExercises({"EX01"});
  const headless::Running stalled =
      folder.start("tulko", Answering("Stalled"), Injected("renameat2:delay_exit=600s:when=1"));
  TracedRunEnd stalled_end(folder, stalled);
  ASSERT_TRUE(WaitUntil([&] { return folder.exists("AUXFILES/RECORD@0.TMP"); }));

  const Lines keys = {"snap", "Enter",  // the notice at the start
                      "Enter", "Enter", "Enter", "text:Beta", "Enter", "Esc", "Esc", "Y",
                      "snap", "Enter",  // the notice at the end of the exercise
                      "Esc", "Y",
                      "snap", "Enter",  // the notice at the end of the program
                      "x", "x"};
  headless::RunOptions options;
  options.time_limit_seconds = 40;
  const auto b = folder.run("tulko", keys, options);
  ASSERT_FALSE(b.timed_out) << "a start waited for the log without a bound";
  EXPECT_EQ(b.exit_code, 0);
  EXPECT_TRUE(b.events_of("error").empty());
  ASSERT_GE(b.snapshots.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(b.snapshots[i].contains("The activity log is busy with another TULKO."))
        << b.snapshots[i].text();
    EXPECT_TRUE(b.snapshots[i].contains("Your work is kept and will be logged later."));
    EXPECT_TRUE(b.snapshots[i].contains("Press any key to continue"));
  }
  EXPECT_FALSE(folder.exists("AUXFILES/ACTIVITY.LOG"));
  ExpectWholeRecords(folder.read_file("AUXFILES/RECORD1.TMP"), 1);

  stalled_end.End();
  const auto next = RunTulko(folder, ToChooser({"snap"}));
  EXPECT_TRUE(next.events_of("error").empty());
  const std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
  ExpectWholeRecords(log, 2);
  EXPECT_EQ(Occurrences(log, "   *   Stalled\r\n"), 1);
  EXPECT_EQ(Occurrences(log, "   *   Beta\r\n"), 1);
  EXPECT_FALSE(AnyNameHolds(folder, "RECORD"));
}

// ---- a record left by a killed run ----

// The write system calls of a run in order, as strace shows them with their files (-y): the
// number (from 1, counted in the thread that makes it) of the first one to `file` whose bytes
// hold `text`; 0 when none does.
int WriteNumber(const std::string& strace_output, const std::string& file, const std::string& text) {
  std::istringstream lines(strace_output);
  std::string line;
  std::map<std::string, int> writes;  // per thread
  while (std::getline(lines, line)) {
    const std::size_t call = line.find(" write(");
    if (call == std::string::npos) continue;
    const int number = ++writes[line.substr(0, call)];
    if (line.find(file + ">") != std::string::npos && line.find(text) != std::string::npos)
      return number;
  }
  return 0;
}

// Killed at the write that ends the run summary's first line (its score, then the maximum): the
// record left in the work file, and adopted by the next start, ends at a line end.
TEST_F(TulkoFiles, ARecordLeftByAKilledRunEndsAtALineEnd) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here; the kill is injected with it";
  UseExercises({"EX01"});
  const std::string calls = folder.root().string() + "-writes.txt";
  headless::RunOptions counted;
  counted.write_trace = false;
  counted.wrapper = {"strace", "-f", "-qq", "-y", "-s", "300", "-o", calls, "-e", "trace=write"};
  folder.run("tulko", kOneRun, counted);
  std::ifstream in(calls);
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(calls.c_str());
  const int at = WriteNumber(output, "RECORD.TMP", "Max score");
  ASSERT_GT(at, 0) << output;

  ClearRunFiles(folder);
  headless::RunOptions options = Injected("write:signal=SIGKILL:when=" + std::to_string(at));
  options.write_trace = false;
  const headless::Result killed = folder.run("tulko", kOneRun, options);
  EXPECT_EQ(killed.exit_code, kKilled);
  const std::string left = folder.read_file("AUXFILES/RECORD.TMP");
  ASSERT_GE(left.size(), 2u);
  EXPECT_EQ(left.substr(left.size() - 2), "\r\n") << left;
  EXPECT_EQ(left.find("Score ="), std::string::npos) << left;

  RunTulko(folder, ToChooser({"snap"}));
  EXPECT_TRUE(folder.read_file("AUXFILES/ACTIVITY.LOG") == left);
}

// ---- the move onto the dated log: kills at each step, and its memory ----

// Killed at each system call of the move of the long log onto the dated log of the day (the log
// set aside, the append flushed, the aside removed) and of the hand-over after it: the next start
// finishes the move and logs the record that waited, every line once.
TEST_F(TulkoLogRotation, AKillAtAnyStepOfTheMoveLosesNoLineAndRepeatsNone) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here; the kills are injected with it";
  const char* faults[] = {
      "renameat2:signal=SIGKILL:when=1",  // the log about to be set aside
      "fsync:signal=SIGKILL:when=1",      // appended, not yet flushed
      "unlink:signal=SIGKILL:when=1",     // appended, the aside about to go
      "renameat2:signal=SIGKILL:when=2",  // the record about to go to the new log
      "unlink:signal=SIGKILL:when=2",     // the record in the new log, its work file not gone
  };
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    ClearRunFiles(folder);
    folder.write_file("AUXFILES/ACTIVITY.LOG", earlier_log);
    folder.write_file(kDated, dated_log);
    const headless::Result killed = folder.run("tulko", kOneRun, Injected(fault));
    EXPECT_EQ(killed.exit_code, kKilled);
    const auto next = RunTulko(folder, kOneRun);
    EXPECT_TRUE(next.events_of("error").empty());
    EXPECT_TRUE(folder.read_file(kDated) == dated_log + earlier_log);
    const std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
    ExpectWholeRecords(log, 2);
    EXPECT_EQ(Occurrences(log, "   *   Wrong EX01.\r\n"), 2);
    ExpectEveryEarlierLineOnce();
    EXPECT_FALSE(AnyNameHolds(folder, "RECORD"));
  }
}

// The move appends to the dated log piece by piece: beside a dated log of 50 MiB a run takes
// hardly more memory than beside a small one.
TEST_F(TulkoLogRotation, TheMoveOntoALargeDatedLogTakesLittleMoreMemory) {
  const auto small = RunTulko(folder, kOneRun);
  EXPECT_TRUE(folder.read_file(kDated) == dated_log + earlier_log);

  ClearRunFiles(folder);
  folder.write_file("AUXFILES/ACTIVITY.LOG", earlier_log);
  // Written through one small buffer, without a block per line: the test's own memory would
  // count in the run's (a forked child starts with its parent's pages, and a sanitizer keeps
  // freed blocks for a while).
  // It is made beside the dated log and renamed over it once whole.
  std::uintmax_t large = 0;
  const fs::path making = folder.path(std::string(kDated) + ".making");
  {
    std::ofstream out(making, std::ios::binary | std::ios::trunc);
    char line[64];
    for (int i = 1; large < (50u << 20); ++i) {
      const int length = std::snprintf(line, sizeof line, "Dated record %d\r\n", i);
      out.write(line, length);
      large += static_cast<std::uintmax_t>(length);
    }
    out.close();
    ASSERT_TRUE(out) << "the dated log could not be written whole";
  }
  fs::rename(making, folder.path(kDated));
  const auto big = RunTulko(folder, kOneRun);
  EXPECT_TRUE(big.events_of("error").empty());
  EXPECT_EQ(fs::file_size(folder.path(kDated)), large + earlier_log.size());
  std::ifstream dated(folder.path(kDated), std::ios::binary);
  std::string tail(earlier_log.size(), '\0');
  dated.seekg(static_cast<std::streamoff>(large));
  dated.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  EXPECT_TRUE(tail == earlier_log);
  ExpectWholeRecords(folder.read_file("AUXFILES/ACTIVITY.LOG"), 1);
  EXPECT_LT(big.peak_kilobytes - small.peak_kilobytes, 8 * 1024)
      << small.peak_kilobytes << " KiB beside a small dated log, " << big.peak_kilobytes
      << " KiB beside 50 MiB";
}

}  // namespace
