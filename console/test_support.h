// Shared pieces of the console unit tests: a fake backend that records what the runtime asks
// of it, and a temporary working folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/internal.h"

namespace con::testing {

// Thrown by FakeBackend::end so a test can see the end of the program.
struct ProgramEnded {
  int exit_code;
};

class FakeBackend : public Backend {
 public:
  // Keys handed to the program, one per await_key call.
  std::deque<std::string> keys_to_give;
  std::vector<std::string> calls;  // "await blocking", "await poll", "pause 0.25", ...
  bool go_on_after_error = true;
  std::vector<std::pair<int, std::string>> errors;

  void await_key(bool blocking) override {
    calls.push_back(blocking ? "await blocking" : "await poll");
    if (!keys_to_give.empty()) {
      detail::push_key(keys_to_give.front());
      keys_to_give.pop_front();
    } else if (blocking) {
      throw ProgramEnded{3};  // a real backend would wait for ever
    }
  }
  void pause(std::optional<double> seconds) override {
    std::ostringstream s;
    s << "pause " << (seconds ? std::to_string(*seconds) : "none");
    calls.push_back(s.str());
  }
  void tone(double, double) override { calls.push_back("tone"); }
  int shell(const std::string& text, const std::vector<std::string>&) override {
    calls.push_back("shell " + text);
    return 0;
  }
  std::tm now() override {
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 0;
    tm.tm_mday = 5;
    tm.tm_hour = 7;
    tm.tm_min = 8;
    tm.tm_sec = 9;
    return tm;
  }
  bool error_dialog(int number, const std::string& message) override {
    errors.emplace_back(number, message);
    return go_on_after_error;
  }
  [[noreturn]] void end(int exit_code) override { throw ProgramEnded{exit_code}; }
};

// A fresh temporary folder made the working folder for the test's lifetime.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "console-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  void write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(name).parent_path().empty()
                                            ? std::filesystem::path(".")
                                            : std::filesystem::path(name).parent_path());
    std::ofstream(name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) { return std::filesystem::exists(name); }

 private:
  std::filesystem::path path_, old_;
};

}  // namespace con::testing
