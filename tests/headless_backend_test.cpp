// The headless backend seen from outside: a small program that echoes its keys, run through
// the harness as every whole-program test runs the real programs.
#include <gtest/gtest.h>

#include "tests/support/headless_run.h"

namespace {

// Builds the path to the echo_keys test program from the parent of the suite directory. The
// program is copied from there, so it has to be built at console/testprog/echo_keys beside the
// suite.
std::string echo_keys_path() {
  return (headless::suite_dir().parent_path() / "console/testprog/echo_keys").string();
}

class HeadlessBackendTest : public ::testing::Test {
 protected:
  // Google Test makes a new fixture for each test. SetUp then copies the program into that
  // fixture's own folder before any run.
  void SetUp() override { folder.copy_program(echo_keys_path()); }
  // Tests use the default options unless they pass their own, as the error and clock tests do.
  headless::Result run(const std::vector<std::string>& keys, headless::RunOptions options = {}) {
    return folder.run("echo_keys", keys, options);
  }
  headless::ProgramFolder folder;
};

TEST_F(HeadlessBackendTest, FlushDiscardsKeysTypedAheadButKeepsScriptedKeys) {
  // Every item marked ahead: is dropped, so only a, F1, the text item and Esc reach KEYS.TXT. F1
  // is written as two numbers. The final Enter is not echoed: it answers the key wait at the
  // program's end.
  auto r = run({"ahead:x", "a", "ahead:b", "ahead:Esc", "F1", "text:Á", "Esc", "Enter"});
  // On failure, stderr shows why the harness refused or stopped the run.
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  // x opened the script and b, Esc followed a: all typed ahead, all flushed.
  EXPECT_EQ(folder.read_lines("KEYS.TXT"),
            (std::vector<std::string>{" 97", " 0 59", " 181", " 27"}));
  // Exactly one end event shows that the program finished after that final Enter.
  EXPECT_EQ(r.events_of("end").size(), 1u);
}

TEST_F(HeadlessBackendTest, UsedUpScriptEndsWithFinalSnapshotAndExitCode3) {
  // The script runs out while the program waits at its end prompt. Exit code 3 marks this, and one
  // last snapshot records the screen.
  auto r = run({"a", "Esc"});
  EXPECT_EQ(r.exit_code, 3);
  ASSERT_EQ(r.snapshots.size(), 1u);
  // program_end's prompt is on row 25, the key waits there; no "end" (like a closed window).
  EXPECT_EQ(r.last().trimmed_row(25), "Press any key to continue");
  EXPECT_TRUE(r.events_of("end").empty());
  // Row 2 still shows the echoed a, so the final snapshot keeps the program's output from before
  // the prompt.
  EXPECT_EQ(r.last().row(2).substr(0, 4), " 97 ");
}

TEST_F(HeadlessBackendTest, SnapShowsTheScreenTheWaitingProgramShows) {
  // Each snap item records the screen at that point: the first before any key, the second after a
  // was echoed.
  auto r = run({"snap", "a", "snap", "Esc", "Enter"});
  ASSERT_EQ(r.exit_code, 0);
  ASSERT_EQ(r.snapshots.size(), 2u);
  EXPECT_EQ(r.snapshots[0].trimmed_row(1), "echo 01-15-2026 10:30:00");
  EXPECT_EQ(r.snapshots[0].trimmed_row(2), "");
  EXPECT_EQ(r.snapshots[1].trimmed_row(2), " 97");
  // After printing " 97" on row 2, the cursor sits at the start of the next row.
  EXPECT_EQ(r.snapshots[1].cursor_row, 3);
  EXPECT_EQ(r.snapshots[1].cursor_column, 1);
  EXPECT_FALSE(r.snapshots[1].cursor_on);
  EXPECT_EQ(r.snapshots[1].foreground(1, 1), 7);
  EXPECT_EQ(r.snapshots[1].background(1, 1), 0);
}

TEST_F(HeadlessBackendTest, EventsAreRecordedInOrder) {
  // t, s and e each make the program do one thing the backend records as an event. The events are
  // kept in the order they happened, with end last.
  auto r = run({"t", "s", "e", "Esc", "Enter"});
  ASSERT_EQ(r.exit_code, 0);
  std::vector<std::string> lines;
  for (const auto& e : r.events) lines.push_back(e.line);
  EXPECT_EQ(lines, (std::vector<std::string>{"tone 100 0.5", "shell EDIT DATA\\X.TUT",
                                             "error 53 File not found", "end"}));
  // The error dialog went on: the keys after it still arrived.
  EXPECT_EQ(folder.read_lines("KEYS.TXT").back(), " 27");
}

TEST_F(HeadlessBackendTest, ErrorEndsTheProgramWhenAsked) {
  headless::RunOptions options;
  options.end_on_error = true;
  // With end_on_error set, the error raised by e stops the run with exit code 1, so the a after it
  // is never read.
  auto r = run({"e", "a"}, options);
  EXPECT_EQ(r.exit_code, 1);
  std::vector<std::string> lines;
  for (const auto& e : r.events) lines.push_back(e.line);
  EXPECT_EQ(lines, (std::vector<std::string>{"error 53 File not found", "end"}));
  // What was printed before the end is in the file.
  EXPECT_EQ(folder.read_lines("KEYS.TXT"), std::vector<std::string>{" 101"});
}

TEST_F(HeadlessBackendTest, PausesMoveTheFixedClockWithoutSleeping) {
  headless::RunOptions options;
  // The pause item p advances this fixed clock instead of waiting, so row 3 shows the moved time
  // while the run takes no real time.
  options.clock = "12-31-2026 23:59:59";
  auto r = run({"p", "snap", "Esc", "Enter"}, options);
  ASSERT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.snapshots[0].trimmed_row(1), "echo 12-31-2026 23:59:59");
  EXPECT_EQ(r.snapshots[0].trimmed_row(3), "00:00:01");
}

TEST_F(HeadlessBackendTest, KeyWaitReturnsTheFirstByteOnly) {
  // w makes the program call key_wait. It consumes all of F1 but returns only its first byte, so z
  // is read normally as the next key.
  auto r = run({"w", "F1", "z", "Esc", "Enter"});
  ASSERT_EQ(r.exit_code, 0);
  // key_wait took the whole key and returned its first byte; the scan code is gone.
  EXPECT_EQ(folder.read_lines("KEYS.TXT"),
            (std::vector<std::string>{" 119 0", " 122", " 27"}));
}

TEST_F(HeadlessBackendTest, ProgramRunningOffItsEndExitsZero) {
  // The script holds only q, yet the run ends with code 0 and an end event, with no prompt waiting
  // for more keys.
  auto r = run({"q"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.events_of("end").size(), 1u);
}

TEST_F(HeadlessBackendTest, BadSettingsAreRefusedBeforeTheProgramStarts) {
  struct Case {
    std::string script;
    std::string clock;
    std::string message;
    // This defaults to "0", so only the last two cases set a bad shell status.
    std::string shell_status = "0";
  } cases[] = {
      {"Enter\nF11\n", "01-15-2026 10:30:00", "line 2 \"F11\": unknown key item"},
      {"snap\nahead:a\n", "01-15-2026 10:30:00", "ahead: must open the script or follow a key"},
      {"byte:256\n", "01-15-2026 10:30:00", "byte: needs a number from 0 to 255"},
      {"Enter\n", "2026-01-15 10:30", "is not \"MM-DD-YYYY HH:MM:SS\""},
      {"Enter\n", "02-30-2026 10:30:00", "is not \"MM-DD-YYYY HH:MM:SS\""},
      {"Enter\n", "01-15-2026 10:30:00", "TEXTCON_SHELL_STATUS: \"x1\" is not a number", "x1"},
      {"Enter\n", "01-15-2026 10:30:00", "TEXTCON_SHELL_STATUS: \"256\" is not a number", "256"},
  };
  // Each case breaks exactly one setting. Each must give exit code 2 and a message naming the
  // fault. The empty trace and the absent KEYS.TXT show the program never ran.
  for (const auto& c : cases) {
    headless::RunOptions options;
    options.clock = c.clock;
    options.environment["TEXTCON_SHELL_STATUS"] = c.shell_status;
    auto r = folder.run_script("echo_keys", c.script, options);
    EXPECT_EQ(r.exit_code, 2) << c.script;
    EXPECT_NE(r.stderr_text.find(c.message), std::string::npos) << r.stderr_text;
    EXPECT_TRUE(r.trace.empty());
    EXPECT_FALSE(folder.exists("KEYS.TXT"));
  }
}

}  // namespace
