// tulkolog from start to end through the headless backend: the activity log beside the
// executable in the pager, every pager key, the dead keys, Esc and the end prompt.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/headless_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using headless::Result;
using headless::Snapshot;

// Box characters as the trace shows them (UTF-8).
const std::string kTopLeft = "\u250C", kTopRight = "\u2510", kBottomLeft = "\u2514",
                  kBottomRight = "\u2518", kHorizontal = "\u2500", kVertical = "\u2502";
const std::string kHint = "Use ARROWS and JUMP keys to see more text, or ESC to exit";

std::string Repeat(const std::string& piece, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += piece;
  return text;
}

std::string Padded(const std::string& ascii) {
  return ascii + std::string(80 - ascii.size(), ' ');
}

std::string LogLine(int n) {
  return "01-15-2026 10:" + std::to_string(10 + n % 50) + " entry " + std::to_string(n);
}

std::string Log(int lines) {
  std::string text;
  for (int n = 1; n <= lines; ++n) text += LogLine(n) + "\r\n";
  return text;
}

class TulkologTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.copy_program("AUXFILES/tulkolog"); }

  Result Run(const std::vector<std::string>& keys) {
    Result r = folder.run("tulkolog", keys);
    EXPECT_FALSE(r.timed_out);
    return r;
  }

  // The pager's rows 21 to 25 for a page whose last line is `last` of `total`.
  static void ExpectStatusRows(const Snapshot& s, int last, int total, bool end_mark) {
    EXPECT_EQ(s.row(21), end_mark ? Padded(std::string(31, ' ') + " End of file ") : Padded(""));
    EXPECT_EQ(s.row(22), std::string(10, ' ') + kTopLeft + Repeat(kHorizontal, 59) + kTopRight +
                             Padded(" " + std::to_string(last) + " ").substr(0, 9));
    EXPECT_EQ(s.row(23), std::string(10, ' ') + kVertical + " " + kHint + " " + kVertical +
                             " /       ");
    EXPECT_EQ(s.row(24), std::string(10, ' ') + kBottomLeft + Repeat(kHorizontal, 59) +
                             kBottomRight +
                             Padded(" " + std::to_string(total) + " ").substr(0, 9));
    EXPECT_EQ(s.row(25), Padded(std::string(31, ' ') + "ACTIVITY.LOG"));
    // Black on grey everywhere but the end mark, which is grey on black.
    for (int column : {1, 31, 45, 80}) {
      EXPECT_EQ(s.foreground(21, column), 0);
      EXPECT_EQ(s.background(21, column), 7);
    }
    if (end_mark) {
      for (int column = 32; column <= 44; ++column) {
        EXPECT_EQ(s.foreground(21, column), 7);
        EXPECT_EQ(s.background(21, column), 0);
      }
    }
    for (int row : {22, 23, 24, 25}) {
      for (int column : {1, 11, 72, 80}) {
        EXPECT_EQ(s.foreground(row, column), 0) << row << "," << column;
        EXPECT_EQ(s.background(row, column), 7) << row << "," << column;
      }
    }
  }

  // Log lines first..last on rows 1 onward, blank rows after them up to row 20.
  static void ExpectLogPage(const Snapshot& s, int first, int last, int total) {
    int row = 1;
    for (int n = first; n <= last; ++n, ++row) {
      EXPECT_EQ(s.row(row), Padded(LogLine(n))) << "row " << row;
      EXPECT_EQ(s.background(row, 1), 7);
      EXPECT_EQ(s.foreground(row, 1), 0);
    }
    for (; row <= 20; ++row) EXPECT_EQ(s.row(row), Padded("")) << "row " << row;
    ExpectStatusRows(s, last, total, last == total);
  }

  // After Esc: the last page stays, row 25 holds only the end prompt, black on grey.
  static void ExpectEndPrompt(const Snapshot& s) {
    EXPECT_EQ(s.row(25), Padded("Press any key to continue"));
    EXPECT_EQ(s.background(25, 1), 7);
    EXPECT_EQ(s.background(25, 80), 7);
    EXPECT_EQ(s.foreground(25, 1), 0);
  }

  headless::ProgramFolder folder;
};

TEST_F(TulkologTest, MissingLogIsCreatedEmptyAndShownAsAnEmptyPage) {
  Result r = Run({"snap", "Abajo", "snap", "Esc", "snap", "Enter"});
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(r.ended());
  ASSERT_TRUE(folder.exists("ACTIVITY.LOG"));
  EXPECT_EQ(folder.read_file("ACTIVITY.LOG"), "");
  ASSERT_EQ(r.snapshots.size(), 3u);
  ExpectLogPage(r.snapshots[0], 1, 0, 0);
  ExpectLogPage(r.snapshots[1], 1, 0, 0);
  ExpectEndPrompt(r.snapshots[2]);
  EXPECT_EQ(r.snapshots[2].row(21), Padded(std::string(31, ' ') + " End of file "));
  EXPECT_TRUE(r.events_of("error").empty());
}

TEST_F(TulkologTest, EmptyLogIsLeftAsItIs) {
  folder.write_file("ACTIVITY.LOG", "");
  Result r = Run({"snap", "Esc", "Enter"});
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_EQ(r.snapshots.size(), 1u);
  ExpectLogPage(r.snapshots[0], 1, 0, 0);
  EXPECT_EQ(folder.read_file("ACTIVITY.LOG"), "");
}

TEST_F(TulkologTest, EveryPagerKeyOnA50LineLog) {
  const std::string log = Log(50);
  folder.write_file("ACTIVITY.LOG", log);
  struct Step {
    std::string key;
    int first;  // first line shown after the key
  };
  const std::vector<Step> steps = {
      {"Arriba", 1},      // at the first page the moves back stay there
      {"RePag", 1},   {"Izquierda", 1}, {"AvPag", 21},   {"Abajo", 22},  {"Arriba", 21},
      {"Derecha", 31},  // reaches the last line: end mark
      {"Abajo", 31},    // at the last page forward keys only repeat the end mark
      {"AvPag", 31},  {"byte:32", 31},  {"Fin", 31},     {"x", 31},      {"Izquierda", 21},
      {"RePag", 1},   {"Fin", 31},      {"Inicio", 1},   {"byte:32", 21}, {"F1", 31},
  };
  std::vector<std::string> keys = {"snap"};
  for (const Step& step : steps) {
    keys.push_back(step.key);
    keys.push_back("snap");
  }
  keys.push_back("Esc");
  keys.push_back("snap");
  keys.push_back("Enter");
  Result r = Run(keys);
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_EQ(r.snapshots.size(), steps.size() + 2);
  ExpectLogPage(r.snapshots[0], 1, 20, 50);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("after " + steps[i].key + " (step " + std::to_string(i + 1) + ")");
    ExpectLogPage(r.snapshots[i + 1], steps[i].first, steps[i].first + 19, 50);
  }
  const Snapshot& end = r.snapshots.back();
  ExpectEndPrompt(end);
  // The rest of the last page stays on the screen.
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(end.row(row), r.snapshots[steps.size()].row(row)) << "row " << row;
  }
  EXPECT_EQ(folder.read_file("ACTIVITY.LOG"), log);  // never changed
}

TEST_F(TulkologTest, LinesOf80And81Characters) {
  const std::string eighty(80, '8'), eighty_one = std::string(80, '9') + "X";
  folder.write_file("ACTIVITY.LOG", eighty + "\r\n" + eighty_one + "\r\nlast\r\n");
  Result r = Run({"snap", "Esc", "Enter"});
  ASSERT_EQ(r.snapshots.size(), 1u);
  const Snapshot& s = r.snapshots[0];
  EXPECT_EQ(s.row(1), eighty);                 // fills the row, no blank row after it
  EXPECT_EQ(s.row(2), std::string(80, '9'));   // one character too many: wraps
  EXPECT_EQ(s.row(3), Padded("X"));
  EXPECT_EQ(s.row(4), Padded("last"));
  EXPECT_EQ(s.row(5), Padded(""));
  ExpectStatusRows(s, 3, 3, true);
}

TEST_F(TulkologTest, DeadKeysAreEchoedAndJoinedWithTheNextKey) {
  folder.write_file("ACTIVITY.LOG", Log(50));
  Result r = Run({
      "AvPag",                     // lines 21 to 40
      "text:^", "snap",            // the caret is echoed after the file name
      "text:H", "snap",            // caret + H reads as Arriba: lines 20 to 39
      "byte:180", "snap",          // the acute accent echoes as a grave accent
      "text:a", "snap",            // a-acute has no meaning here: the next page
      "text:^", "Esc", "snap",     // caret + Esc has no name: the pager does not end
      "Esc", "snap", "Enter",
  });
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_EQ(r.snapshots.size(), 6u);
  EXPECT_EQ(r.snapshots[0].row(25), Padded(std::string(31, ' ') + "ACTIVITY.LOG^"));
  ExpectLogPage(r.snapshots[1], 20, 39, 50);
  EXPECT_EQ(r.snapshots[2].row(25), Padded(std::string(31, ' ') + "ACTIVITY.LOG`"));
  ExpectLogPage(r.snapshots[3], 31, 50, 50);
  // Still the pager: the end mark was drawn again and the file name is on row 25.
  EXPECT_EQ(r.snapshots[4].row(21).substr(0, 44), std::string(31, ' ') + " End of file ");
  EXPECT_NE(r.snapshots[4].row(25).find("ACTIVITY.LOG"), std::string::npos);
  ExpectEndPrompt(r.snapshots[5]);
}

TEST_F(TulkologTest, KeysTypedBeforeTheEndPromptAreDiscarded) {
  folder.write_file("ACTIVITY.LOG", Log(5));
  // a and Enter arrive with Esc, typed while the pager ends: the end prompt discards them and
  // waits for the key after the snapshot.
  Result r = Run({"Esc", "ahead:a", "ahead:Enter", "snap", "Enter"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(r.ended());
  ASSERT_EQ(r.snapshots.size(), 1u);
  ExpectEndPrompt(r.snapshots[0]);
  EXPECT_EQ(r.snapshots[0].row(5), Padded(LogLine(5)));
}

TEST_F(TulkologTest, ScriptUsedUpInThePagerEndsLikeAClosedWindow) {
  folder.write_file("ACTIVITY.LOG", Log(5));
  Result r = Run({});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_FALSE(r.ended());
  ASSERT_EQ(r.snapshots.size(), 1u);
  ExpectLogPage(r.snapshots[0], 1, 5, 5);
}

// Runs the program with another working folder than its own, which the harness cannot do.
Result RunFrom(const fs::path& program, const fs::path& working_folder,
               const std::string& script) {
  const fs::path keys = working_folder / "keys.txt";
  const fs::path trace = working_folder / "trace.txt";
  std::ofstream(keys) << script;
  std::vector<std::string> env = {"TEXTCON=headless", "TEXTCON_KEYS=" + keys.string(),
                                  "TEXTCON_TRACE=" + trace.string()};
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).substr(0, 7) != "TEXTCON") env.emplace_back(*e);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = program.string();
  char* argv[] = {exe.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
  pid_t pid = -1;
  Result result;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(trace);
  std::stringstream text;
  text << in.rdbuf();
  headless::parse_trace(text.str(), result);
  return result;
}

TEST_F(TulkologTest, ReadsTheLogBesideItsExecutableFromAnyWorkingFolder) {
  folder.write_file("ACTIVITY.LOG", Log(3));
  folder.make_folder("elsewhere");
  folder.write_file("elsewhere/ACTIVITY.LOG", "not this one\r\n");
  Result r = RunFrom(folder.path("tulkolog"), folder.path("elsewhere"), "snap\nEsc\nEnter\n");
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_EQ(r.snapshots.size(), 1u);
  ExpectLogPage(r.snapshots[0], 1, 3, 3);
  EXPECT_EQ(folder.read_file("elsewhere/ACTIVITY.LOG"), "not this one\r\n");
}

}  // namespace
