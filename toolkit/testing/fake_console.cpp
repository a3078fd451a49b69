/*
 * Implements the fake console's key delivery, the screen read-back helpers and the test fixture's
 * setup. Keys queued with Type wait in batches_. Each await_key records a screen snapshot and
 * moves the next batch into the runtime's key buffer, throwing KeysUsedUp when none is left.
 * Read-back indexes the 80-column screen row by row, counting from 1, and the fixture installs the
 * console only while each test runs in its own temporary folder.
 */
#include "toolkit/testing/fake_console.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace toolkit_testing {

void FakeConsole::TypedAhead(const std::string& key_text) {
  // With no batch queued, the key goes straight into the key buffer, where a prompt's flush can
  // discard it; otherwise it travels with the last listed key.
  if (batches_.empty()) {
    con::detail::push_key(key_text);  // typed before anything waits
  } else {
    batches_.back().push_back(key_text);
  }
}

void FakeConsole::TypeText(const std::string& characters) {
  for (char c : characters) Type(std::string(1, c));
}

void FakeConsole::await_key(bool) {
  ++waits;
  // The snapshot is taken before the batch is handed over, so shots[n] shows the screen as it
  // stood before key n.
  shots.push_back(con::detail::snapshot());
  if (batches_.empty()) throw KeysUsedUp{};
  for (const std::string& key : batches_.front()) con::detail::push_key(key);
  batches_.pop_front();
}

std::string RowText(int row) { return TextAt(row, 1, 80); }
std::string RowText(const con::ScreenSnapshot& shot, int row) {
  return TextAt(shot, row, 1, 80);
}

std::string TextAt(int row, int column, int length) {
  return TextAt(con::detail::snapshot(), row, column, length);
}

std::string TextAt(const con::ScreenSnapshot& shot, int row, int column, int length) {
  std::string text;
  // The loop stops at column 80, so a length past the row's end returns fewer bytes. Row 2, column
  // 1 is cell (2 - 1) * 80 + 0 = 80.
  for (int c = column; c < column + length && c <= 80; ++c) {
    text += static_cast<char>(shot.cells[static_cast<std::size_t>((row - 1) * 80 + c - 1)].ch);
  }
  return text;
}

con::Cell CellAt(int row, int column) { return CellAt(con::detail::snapshot(), row, column); }
con::Cell CellAt(const con::ScreenSnapshot& shot, int row, int column) {
  return shot.cells[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
}

void ConsoleTest::SetUp() {
  previous_dir_ = std::filesystem::current_path();
  char pattern[] = "/tmp/toolkit_test_XXXXXX";
  dir_ = mkdtemp(pattern);
  // Tests read and write files by relative name, so the working folder becomes the fresh temporary
  // one.
  std::filesystem::current_path(dir_);
  con::detail::install_backend(&console);
}

void ConsoleTest::TearDown() {
  // The backend is uninstalled first; then the earlier folder is restored before the temporary
  // folder is removed with everything in it.
  con::detail::install_backend(nullptr);
  std::filesystem::current_path(previous_dir_);
  std::filesystem::remove_all(dir_);
}

void ConsoleTest::WriteFile(const std::string& name, const std::string& bytes) {
  // The path is built from dir_, so the file lands in the test folder.
  std::ofstream(dir_ / name, std::ios::binary) << bytes;
}

std::string ConsoleTest::ReadFile(const std::string& name) {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace toolkit_testing
