// The real Tavrolin started as a user starts it, in a scratch home, with the list probe
// (tavrolin_list_probe.cpp) loaded into it, on a private Xvfb when there is one (else Qt's
// offscreen platform); and what the probe saw of the picture list.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_process.h"

namespace bench {

struct ListProbe {
  std::vector<double> filled;  // times the list became filled (a fill over, the selection set)
  std::vector<int> filled_count;
  std::vector<double> cleared;  // times a filled list was emptied or lost its selection
  bool stopped = false;
  bool program_ended = false;  // the program ended by itself (and has been reaped)
};

inline ListProbe read_probe(const std::string& file) {
  ListProbe p;
  std::ifstream in(file);
  std::string word;
  while (in >> word) {
    double at = 0;
    in >> at;
    if (word == "filled") {
      int count = 0;
      in >> count;
      p.filled.push_back(at);
      p.filled_count.push_back(count);
    } else if (word == "cleared") {
      p.cleared.push_back(at);
    } else if (word == "stopped") {
      p.stopped = true;
    }
  }
  return p;
}

// A scratch home for Tavrolin's settings and records, and the display it shows on.
class TavrolinScreen {
 public:
  explicit TavrolinScreen(const std::filesystem::path& scratch) : scratch_(scratch) {
    for (const char* sub : {"home", "system", "runtime", "tmp", "quiet"})
      std::filesystem::create_directories(scratch / sub);
    std::filesystem::permissions(scratch / "runtime", std::filesystem::perms::owner_all);
    if (have("Xvfb")) xvfb_ = start_xvfb(display_, "1280x1024x24");
  }
  ~TavrolinScreen() {
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
  }
  TavrolinScreen(const TavrolinScreen&) = delete;
  TavrolinScreen& operator=(const TavrolinScreen&) = delete;

  std::string Platform() const { return xvfb_ > 0 ? "Xvfb " + display_ : "offscreen (no Xvfb)"; }

  // The environment of a run whose probe writes to probe_file for `seconds`.
  std::vector<std::string> Environment(const std::string& probe, const std::string& probe_file,
                                       double seconds) const {
    std::vector<std::string> env = {
        "HOME=" + (scratch_ / "home").string(), "XDG_CONFIG_HOME=" + (scratch_ / "home").string(),
        "XDG_DATA_HOME=" + (scratch_ / "home").string(), "XDG_DATA_DIRS=" + (scratch_ / "system").string(),
        "XDG_RUNTIME_DIR=" + (scratch_ / "runtime").string(), "TMPDIR=" + (scratch_ / "tmp").string(),
        "LD_PRELOAD=" + probe, "TAVROLIN_LIST_PROBE=" + probe_file,
        "TAVROLIN_LIST_PROBE_SECONDS=" + std::to_string(seconds)};
    if (xvfb_ > 0) env.push_back("DISPLAY=" + display_);
    else env.push_back("QT_QPA_PLATFORM=offscreen");
    return env;
  }

  std::filesystem::path Home() const { return scratch_ / "home"; }
  // The folder the program is started in: one where nothing happens.
  std::filesystem::path Quiet() const { return scratch_ / "quiet"; }

 private:
  std::filesystem::path scratch_;
  std::string display_;
  pid_t xvfb_ = -1;
};

// Starts a program in a working folder; -1 when it cannot be started.
inline pid_t spawn_in(const std::filesystem::path& folder, const std::vector<std::string>& command,
                      const std::vector<std::string>& env) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const pid_t pid = spawn(command, env);
  std::filesystem::current_path(before);
  return pid;
}

// Waits until the probe has stopped looking (or the limit is over, or the program ended).
inline ListProbe wait_for_probe(pid_t pid, const std::string& probe_file, double limit_seconds) {
  const double start = now();
  for (;;) {
    ListProbe p = read_probe(probe_file);
    if (p.stopped) return p;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      p.program_ended = true;
      return p;
    }
    if (now() - start > limit_seconds) return p;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Ends a program that the probe did not see end.
inline void end_program(pid_t pid, const ListProbe& seen) {
  if (seen.program_ended) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace bench
