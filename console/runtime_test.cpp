// The runtime's free functions over a fake backend: when the backend is asked for keys, how
// errors reach the dialog, and what program_end does.
#include <gtest/gtest.h>

#include "console/internal.h"
#include "console/runtime.h"
#include "console/test_support.h"

namespace con {
namespace {

using testing::FakeBackend;
using testing::ProgramEnded;
using testing::TempFolder;

// Each test binds a fresh runtime to its own FakeBackend. TearDown unbinds it so that no key, file
// or screen state reaches the next test.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { detail::install_backend(&backend); }
  void TearDown() override { detail::install_backend(nullptr); }
  FakeBackend backend;
};

TEST_F(RuntimeTest, KeyPollAsksTheBackendOnlyOnTheSecondEmptyPollInARow) {
  detail::push_key("a");
  EXPECT_EQ(key_poll(), "a");
  EXPECT_EQ(key_poll(), "");  // the flush's last poll: nothing asked yet
  EXPECT_TRUE(backend.calls.empty());
  // A key is offered only now, so the await triggered by the next poll has something to deliver.
  backend.keys_to_give = {std::string("\0H", 2)};
  EXPECT_EQ(key_poll(), std::string("\0H", 2));  // waiting: the backend was asked
  EXPECT_EQ(backend.calls, std::vector<std::string>{"await poll"});
  // After a key, one empty poll again asks nothing.
  EXPECT_EQ(key_poll(), "");
  EXPECT_EQ(backend.calls.size(), 1u);
  // Each of these two polls follows an empty one, so each asks the backend: the call count goes
  // from 1 to 2 to 3.
  EXPECT_EQ(key_poll(), "");
  EXPECT_EQ(key_poll(), "");
  EXPECT_EQ(backend.calls.size(), 3u);
}

TEST_F(RuntimeTest, KeyWaitAsksTheBackendOnlyWhenTheBufferIsEmpty) {
  detail::push_key(std::string("\0;", 2));
  EXPECT_EQ(key_wait(), std::string(1, '\0'));  // the first byte only
  EXPECT_TRUE(backend.calls.empty());
  backend.keys_to_give = {"z"};
  // The buffer is empty this time, so the blocking await is used and its key returned.
  EXPECT_EQ(key_wait(), "z");
  EXPECT_EQ(backend.calls, std::vector<std::string>{"await blocking"});
}

TEST_F(RuntimeTest, KeyBufferHoldsFifteenKeys) {
  // Twenty keys are pushed, but the buffer keeps only the first fifteen, "a" to "o"; the last five
  // are dropped.
  for (int i = 0; i < 20; ++i) detail::push_key(std::string(1, static_cast<char>('a' + i)));
  std::string got;
  while (detail::key_waiting()) got += key_poll();
  EXPECT_EQ(got, "abcdefghijklmno");
}

TEST_F(RuntimeTest, PauseEndsAtOnceWhenAKeyWaitsAndKeepsTheKey) {
  detail::push_key("k");
  // A key is waiting, so neither pause reaches the backend, and the key is still there for the
  // poll below.
  pause_seconds(1);
  pause_seconds();
  EXPECT_TRUE(backend.calls.empty());
  EXPECT_EQ(key_poll(), "k");
  // With the buffer empty, both pauses reach the backend: one with 1.5 s and one with no limit.
  pause_seconds(1.5);
  pause_seconds();
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"pause 1.500000", "pause none"}));
}

TEST_F(RuntimeTest, BellPausesAQuarterSecond) {
  // Two bell bytes cause two quarter-second pauses. Bells take no cell, so "a" and "b" leave the
  // cursor at column 3.
  screen_print("a\x07" "b\x07", false);
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"pause 0.250000", "pause 0.250000"}));
  EXPECT_EQ(cursor_column(), 3);
}

TEST_F(RuntimeTest, ErrorsGoToTheDialogAndTheOperationReturnsEmpty) {
  TempFolder folder;
  // Row 0 and foreground 40 are out of range (error 5 each). The missing input file gives 53. The
  // read, the eof check and the close of the unopened number 1 each give 52. The unmatched kill
  // gives 53.
  screen_locate(0);
  screen_color(40);
  file_open("MISSING.TXT", FileMode::Input, 1);
  EXPECT_EQ(file_line_input(1), "");
  EXPECT_TRUE(file_eof(1));
  file_close(1);
  file_kill("NOTHING*");
  EXPECT_EQ(backend.errors,
            (std::vector<std::pair<int, std::string>>{{5, "Illegal function call"},
                                                      {5, "Illegal function call"},
                                                      {53, "File not found"},
                                                      {52, "Bad file name or number"},
                                                      {52, "Bad file name or number"},
                                                      {52, "Bad file name or number"},
                                                      {53, "File not found"}}));
  folder.write("ONE.TXT", "x\r\n");
  file_open("ONE.TXT", FileMode::Input, 1);
  // Opening number 1 a second time is error 55 (the eighth entry). The second read past the single
  // line is error 62 (the ninth).
  file_open("ONE.TXT", FileMode::Input, 1);
  EXPECT_EQ(file_line_input(1), "x");
  EXPECT_EQ(file_line_input(1), "");
  EXPECT_EQ(backend.errors.at(7).first, 55);
  EXPECT_EQ(backend.errors.at(8), (std::pair<int, std::string>{62, "Input past end of file"}));
  file_close();
}

TEST_F(RuntimeTest, EndChosenInTheDialogEndsWithCode1AfterClosingFiles) {
  TempFolder folder;
  file_open("OUT.TXT", FileMode::Output, 2);
  // The fake then turns the dialog's stop choice into a ProgramEnded thrown from end.
  backend.go_on_after_error = false;
  try {
    file_open("MISSING.TXT", FileMode::Input, 1);
    FAIL() << "the program went on";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.exit_code, 1);
  }
  // close_all ran before end(1), so the next free number is 1.
  EXPECT_EQ(file_free_number(), 1);  // number 2 was closed
}

TEST_F(RuntimeTest, ErrorTexts) {
  struct Case {
    int number;
    const char* text;
  } cases[] = {{5, "Illegal function call"},  {9, "Subscript out of range"},
               {52, "Bad file name or number"}, {53, "File not found"},
               {55, "File already open"},      {62, "Input past end of file"}};
  for (const auto& c : cases) EXPECT_EQ(error_text(c.number), c.text);
  runtime_error(9);
  EXPECT_EQ(backend.errors.back(), (std::pair<int, std::string>{9, "Subscript out of range"}));
}

TEST_F(RuntimeTest, ProgramEndPromptsOnRow25DiscardsTypedKeysAndWaits) {
  TempFolder folder;
  file_open("OUT.TXT", FileMode::Output, 3);
  screen_color(0, 7);
  screen_locate(25, 1);
  // Row 25 is filled with '#' in black on grey. program_end's blanks take the current colours,
  // which is why column 80 still has background 7.
  screen_print(std::string(80, '#'), false);
  // This typed-ahead key is discarded, so the only backend call is the blocking await, and the
  // offered "x" ends the program.
  detail::push_key("typed ahead");
  backend.keys_to_give = {"x"};
  try {
    program_end();
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.exit_code, 0);
  }
  EXPECT_EQ(backend.calls, std::vector<std::string>{"await blocking"});
  EXPECT_FALSE(detail::key_waiting());
  auto snap = detail::snapshot();
  std::string row25;
  // Cell index 24 * 80 + c is row 25, column c + 1.
  for (int c = 0; c < 80; ++c) row25 += static_cast<char>(snap.cells[24 * 80 + c].ch);
  EXPECT_EQ(row25, "Press any key to continue" + std::string(55, ' '));
  EXPECT_EQ(snap.cells[24 * 80 + 79].bg, 7);
  EXPECT_EQ(file_free_number(), 1);
}

TEST_F(RuntimeTest, DateAndTimeComeFromTheBackendClock) {
  // The FakeBackend's clock supplies a fixed moment, so these texts are exact.
  EXPECT_EQ(date_text(), "01-05-2026");
  EXPECT_EQ(time_text(), "07:08:09");
}

TEST_F(RuntimeTest, CursorReportsThePendingLineEnd) {
  screen_locate(24, 75);
  // From row 24, column 75 there are 6 free cells, so "123456" fits and fills column 80. The line
  // end stays pending and is reported as row 25, column 1.
  screen_print("123456", false);
  EXPECT_EQ(cursor_row(), 25);
  EXPECT_EQ(cursor_column(), 1);
  screen_locate(25, 75);
  // On row 25 the pending line end would scroll, so the reported row stays 25.
  screen_print("123456", false);
  EXPECT_EQ(cursor_row(), 25);
  EXPECT_EQ(cursor_column(), 1);
}

}  // namespace
}  // namespace con
