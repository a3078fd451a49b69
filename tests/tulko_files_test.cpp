// The files tulko replaces or shares, through whole-program runs that meet a full disk (a limit
// on the size of every file the process writes, SIGXFSZ ignored, so writes fail), a kill at a
// chosen write (the same limit with SIGXFSZ left to end the process), a folder in a file's place,
// and a second tulko on the same program folder. Each checks that the earlier file is byte for
// byte as it was.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/headless_run.h"
#include "tests/tulko_folder.h"

namespace {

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

std::string Crlf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// `count` numbered lines.
std::string NumberedLines(const std::string& label, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += label + " " + std::to_string(i) + "\r\n";
  return text;
}

int Occurrences(const std::string& text, const std::string& part) {
  int found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++found;
  return found;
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
  // One report, and the chooser goes on with the entries the index has.
  EXPECT_EQ(r.events_of("error"), Lines{"61 Disk full"});
  EXPECT_EQ(Columns(r.last(), 17, 50, 11), " 5000 files");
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
    EXPECT_FALSE(folder.exists(std::string("AUXFILES/") + kDated));
  }

  // The opening frame takes the log past 1000 lines, so every record asks for the rotation.
  const std::string earlier_log = NumberedLines("Earlier record", 995);
  const std::string dated_log = NumberedLines("Dated record", 1000);
  // The dated log's name for the fixed clock (01-15-2026), in the program folder.
  static constexpr const char* kDated = "01-15-26.LOG";
  // The log and the dated log fit under the limit apart, not together.
  static constexpr uint64_t kLimit = 32000;
};

TEST_F(TulkoLogRotation, FullDiskLeavesBothLogsAndLaterRotationAddsNoLineTwice) {
  const Lines before = folder.list("");
  const auto r = RunTulko(folder, ToChooser({"Enter", "Enter"}),
                          {.limit = Limit::FullDisk, .bytes = kLimit});
  EXPECT_EQ(folder.read_file(kDated), dated_log);
  const std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
  // The records of the run are in the log, after every earlier line.
  ASSERT_EQ(log.substr(0, earlier_log.size()), earlier_log);
  EXPECT_NE(log.find(" Data file:        DATA\\EX01.TUT"), std::string::npos);
  EXPECT_NE(log.find("QUESTION / SCORE / TIME"), std::string::npos);
  EXPECT_FALSE(r.events_of("error").empty());
  for (const std::string& error : r.events_of("error")) EXPECT_EQ(error, "61 Disk full");
  EXPECT_EQ(NewNames("", before), Lines{});

  // With room again, the next record moves the whole log onto the dated log, once.
  RunTulko(folder, ToChooser({"Enter", "Enter"}));
  const std::string dated = folder.read_file(kDated);
  EXPECT_EQ(dated.substr(0, dated_log.size() + log.size()), dated_log + log);
  ExpectEveryEarlierLineOnce();
}

TEST_F(TulkoLogRotation, KillWhileJoiningLeavesBothLogsAndLaterRotationAddsNoLineTwice) {
  const auto killed = RunTulko(folder, ToChooser({"Enter", "Enter"}),
                               {.limit = Limit::KillAtWrite, .bytes = kLimit, .trace = false});
  EXPECT_EQ(killed.exit_code, kKilledAtLimit);
  EXPECT_EQ(folder.read_file(kDated), dated_log);
  // The log was set aside (under the dated name, in AUXFILES) before the join began.
  EXPECT_FALSE(folder.exists("AUXFILES/ACTIVITY.LOG"));
  const std::string log = folder.read_file(std::string("AUXFILES/") + kDated);
  ASSERT_EQ(log.substr(0, earlier_log.size()), earlier_log);

  RunTulko(folder, ToChooser({"Enter", "Enter"}));
  const std::string dated = folder.read_file(kDated);
  EXPECT_EQ(dated.substr(0, dated_log.size() + log.size()), dated_log + log);
  ExpectEveryEarlierLineOnce();
}

TEST_F(TulkoLogRotation, FolderInPlaceOfTheDatedLogKeepsTheLog) {
  folder.remove(kDated);
  folder.make_folder(kDated);
  const auto r = RunTulko(folder, ToChooser({"Enter", "Enter"}));
  EXPECT_TRUE(fs::is_directory(folder.path(kDated)));
  const std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
  EXPECT_EQ(log.substr(0, earlier_log.size()), earlier_log);
  EXPECT_NE(log.find("QUESTION / SCORE / TIME"), std::string::npos);
  EXPECT_FALSE(r.events_of("error").empty());
}

// ---- two students on one program folder ----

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
  const int lock =
      open(folder.path("AUXFILES/TULKO.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(lock, 0);
  struct flock hold {};
  hold.l_type = F_WRLCK;
  hold.l_whence = SEEK_SET;
  hold.l_start = 1;  // the plain set of work files
  hold.l_len = 1;
  ASSERT_EQ(fcntl(lock, F_SETLK, &hold), 0);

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

}  // namespace
