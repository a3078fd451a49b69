// A console backend for the toolkit's unit tests: keys come from a list, tones and runtime
// errors are recorded, and the screen is read back cell by cell.
#pragma once

#include <ctime>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/backend.h"
#include "console/internal.h"

namespace toolkit_testing {

// Thrown when the program waits for a key and none is left, so a test never hangs.
struct KeysUsedUp {};

struct Tone {
  double hertz;
  double ticks;
  bool operator==(const Tone&) const = default;
};

class FakeConsole : public con::Backend {
 public:
  // Each wait hands over one key; keys added with TypedAhead arrive together with the key
  // before them (or at once, before any key is listed), as keys typed while the program was
  // busy.
  void Type(const std::string& key_text) { batches_.push_back({key_text}); }
  void TypedAhead(const std::string& key_text);
  void TypeText(const std::string& characters);  // one key per byte

  std::vector<Tone> tones;
  std::vector<int> errors;
  int waits = 0;
  // The screen as it stood at each wait for a key: shots[n] is what the user saw before key n.
  std::vector<con::ScreenSnapshot> shots;
  std::size_t KeysLeft() const { return batches_.size(); }
  // Drops keys an earlier step left unread, so the next list starts clean.
  void ClearKeys() { batches_.clear(); }
  // What now() returns; tests that check printed dates and times set it.
  std::tm clock{};

  void await_key(bool blocking) override;
  void pause(std::optional<double>) override {}
  void tone(double hertz, double ticks) override { tones.push_back({hertz, ticks}); }
  int shell(const std::string&, const std::vector<std::string>&) override { return 0; }
  std::tm now() override { return clock; }
  bool error_dialog(int number, const std::string&) override {
    errors.push_back(number);
    return true;
  }
  [[noreturn]] void end(int) override { throw KeysUsedUp{}; }

 private:
  std::deque<std::vector<std::string>> batches_;
};

// Screen read-back, rows and columns from 1.
std::string RowText(int row);  // the 80 bytes of a row
std::string TextAt(int row, int column, int length);
con::Cell CellAt(int row, int column);
// The same on a screen recorded earlier.
std::string RowText(const con::ScreenSnapshot& shot, int row);
std::string TextAt(const con::ScreenSnapshot& shot, int row, int column, int length);
con::Cell CellAt(const con::ScreenSnapshot& shot, int row, int column);

// Installs a fresh FakeConsole (blank screen, no files, no keys) and runs each test in an empty
// temporary working folder.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name);
  bool Exists(const std::string& name) { return std::filesystem::exists(dir_ / name); }

  FakeConsole console;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_dir_;
};

}  // namespace toolkit_testing
