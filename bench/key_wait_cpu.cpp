// How much processor time a text program takes while it waits for a key in the window backend.
// Starts a private Xvfb, runs a waiting program in it for 10 seconds in each of three ways
// (key_wait with the cursor hidden, key_wait with a blinking cursor, and the key reader's
// key_poll loop), and prints each child's processor time as a percentage of one core: over the
// whole run (user+system time of the reaped child) and after its first second, the window's
// start-up (the scheduler's time of all its threads). Goal: under 1 %.
//
// Run: build/bench/key_wait_cpu
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "bench/bench_process.h"
#include "console/app.h"
#include "console/runtime.h"

namespace {

constexpr int kSeconds = 10;
constexpr int kStartUpSeconds = 1;

// ---- the waiting programs (child side) ----

void wait_hidden_cursor() {
  con::screen_print("Waiting for a key (cursor hidden)");
  con::key_wait();
}

void wait_blinking_cursor() {
  con::screen_print("Waiting for a key (cursor blinking)");
  con::screen_locate(std::nullopt, std::nullopt, true, 6, 8);
  con::key_wait();
}

void poll_like_key_reader() {
  con::screen_print("Polling for a key");
  while (con::key_poll().empty()) {
  }
}

// ---- measuring (parent side) ----

// Time on a processor of all the process's threads, in nanoseconds from the scheduler.
double process_cpu_seconds(pid_t pid) {
  std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return -1;
  double total = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    unsigned long long on_cpu_ns = 0;
    if (stat >> on_cpu_ns) total += on_cpu_ns / 1e9;
  }
  closedir(dir);
  return total;
}

struct Figures {
  double whole_percent = -1, steady_percent = -1;
};

Figures measure(const char* self, const char* mode) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(self, self, "--child", mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  Figures f;
  if (pid < 0) return f;
  std::this_thread::sleep_for(std::chrono::seconds(kStartUpSeconds));
  double at_start_up = process_cpu_seconds(pid);
  std::this_thread::sleep_for(std::chrono::seconds(kSeconds - kStartUpSeconds));
  double at_end = process_cpu_seconds(pid);
  kill(pid, SIGKILL);
  int status;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  // The child was killed while waiting; anything else means it never waited.
  if (!WIFSIGNALED(status) || at_start_up < 0 || at_end < 0) {
    std::fprintf(stderr, "key_wait_cpu: the %s program ended early (status %d)\n", mode, status);
    return f;
  }
  double whole = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                 usage.ru_stime.tv_usec / 1e6;
  f.whole_percent = 100.0 * whole / kSeconds;
  f.steady_percent = 100.0 * (at_end - at_start_up) / (kSeconds - kStartUpSeconds);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
    std::string mode = argv[2];
    void (*program)() = mode == "cursor" ? wait_blinking_cursor
                        : mode == "poll" ? poll_like_key_reader
                                         : wait_hidden_cursor;
    unsetenv("TEXTCON");  // always the window backend
    return con::run_program(argc, argv, program);
  }

  std::string display;
  pid_t xvfb = bench::start_xvfb(display);
  if (xvfb < 0) {
    std::fprintf(stderr, "key_wait_cpu: cannot start Xvfb (install xvfb: scripts/setup.sh)\n");
    return 1;
  }
  setenv("DISPLAY", display.c_str(), 1);
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  self[n] = '\0';

  std::printf("Processor time of a program waiting %d s for a key in the window (Xvfb %s),\n"
              "as %% of one core; goal under 1 %%.\n\n",
              kSeconds, display.c_str());
  std::printf("%-34s %12s %18s\n", "waiting with", "whole run", "after start-up");
  const struct {
    const char* mode;
    const char* label;
  } modes[] = {{"hidden", "key_wait, cursor hidden"},
               {"cursor", "key_wait, cursor blinking"},
               {"poll", "key_poll loop (the key reader)"}};
  bool all_met = true;
  for (const auto& m : modes) {
    Figures f = measure(self, m.mode);
    if (f.whole_percent < 0) {
      std::printf("%-34s %12s %18s\n", m.label, "failed", "failed");
      all_met = false;
      continue;
    }
    std::printf("%-34s %10.2f %% %16.2f %%\n", m.label, f.whole_percent, f.steady_percent);
    std::fflush(stdout);
    if (f.steady_percent >= 1.0) all_met = false;
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  std::printf("\n%s\n", all_met ? "goal met" : "goal NOT met");
  return all_met ? 0 : 1;
}
