// How much processor time a text program takes while it waits for a key in the window backend,
// on a desktop. Starts a private Xvfb with the openbox window manager, runs a waiting program in
// it in each of three ways (key_wait with the cursor hidden, key_wait with a blinking cursor, and
// the key reader's key_poll loop), puts its window through each state a user gives it -- shown,
// fully covered by another window, minimised, unmapped -- and prints the program's processor
// time in each (all its threads, from the scheduler, over 5 s once the state is reached) as a
// percentage of one core. Goal: under 1 % in every state.
//
// Run: build/bench/key_wait_cpu (needs Xvfb, openbox, xdotool, xwininfo and xmessage:
// scripts/setup.sh installs them)
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_process.h"
#include "console/app.h"
#include "console/runtime.h"
#include "tests/support/wait_until.h"

namespace {

// Each state is measured over this time, after it has lasted kSettleSeconds.
constexpr int kSeconds = 5;
constexpr int kSettleSeconds = 1;
constexpr const char* kScreen = "1024x768";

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

// A command's standard output.
std::string output_of(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// Waits (at most 20 s) for what the X server shows; each look runs an X tool, so they come 50 ms
// apart.
bool wait_until(const std::function<bool()>& condition) {
  return test_support::WaitUntil(condition, test_support::Pause{std::chrono::milliseconds(50)},
                                 std::chrono::seconds(20));
}

bool map_state_is(const std::string& window, const char* state) {
  return output_of("xwininfo -id " + window).find(std::string("Map State: ") + state) != std::string::npos;
}

// True once the child has ended (it is a zombie until the benchmark reaps it).
bool ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string number, name, state;
  return !(stat >> number >> name >> state) || state == "Z";
}

// The program's share of one core over kSeconds, or -1 when it ended.
double cpu_percent(pid_t pid) {
  double before = process_cpu_seconds(pid);
  std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
  double after = process_cpu_seconds(pid);
  if (before < 0 || after < 0 || ended(pid)) return -1;
  return 100.0 * (after - before) / kSeconds;
}

constexpr const char* kStates[] = {"shown", "covered", "minimised", "unmapped"};
constexpr int kStateCount = 4;

// Runs the waiting program in one mode and measures it in each window state, in the order of
// kStates; -1 for a state that could not be reached or a program that ended.
std::vector<double> measure(const char* self, const char* mode) {
  std::vector<double> figures(kStateCount, -1);
  pid_t pid = fork();
  if (pid == 0) {
    execl(self, self, "--child", mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return figures;
  std::string window = output_of("timeout 20 xdotool search --sync --onlyvisible --name '^Untitled$' | head -n1");
  window.erase(window.find_last_not_of("\n") + 1);
  auto settle = [] { std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds)); };
  if (!window.empty()) {
    output_of("xdotool windowactivate --sync " + window);
    if (wait_until([&] { return map_state_is(window, "IsViewable"); })) {
      settle();
      figures[0] = cpu_percent(pid);
    }
    // A window of the screen's size on top of it.
    pid_t cover = bench::spawn({"xmessage", "-name", "cover", "-geometry", kScreen + std::string("+0+0"),
                                "a window on top"},
                               {});
    std::string cover_id = output_of("timeout 20 xdotool search --sync --onlyvisible --classname '^cover$' | head -n1");
    cover_id.erase(cover_id.find_last_not_of("\n") + 1);
    if (!cover_id.empty()) {
      output_of("xdotool windowmove " + cover_id + " 0 0 windowactivate --sync " + cover_id);
      settle();
      figures[1] = cpu_percent(pid);
    }
    if (cover > 0) {
      kill(cover, SIGTERM);
      waitpid(cover, nullptr, 0);
    }
    output_of("xdotool windowminimize " + window);
    if (wait_until([&] { return map_state_is(window, "IsUnMapped"); })) {
      settle();
      figures[2] = cpu_percent(pid);
    }
    output_of("xdotool windowactivate --sync " + window);
    output_of("xdotool windowunmap --sync " + window);
    if (wait_until([&] { return map_state_is(window, "IsUnMapped"); })) {
      settle();
      figures[3] = cpu_percent(pid);
    }
  }
  if (ended(pid)) {
    std::fprintf(stderr, "key_wait_cpu: the %s program ended early\n", mode);
    std::fill(figures.begin(), figures.end(), -1);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return figures;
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

  for (const char* tool : {"openbox", "xdotool", "xwininfo", "xmessage", "xprop"}) {
    if (!bench::have(tool)) {
      std::fprintf(stderr, "key_wait_cpu: %s is missing (scripts/setup.sh installs it)\n", tool);
      return 1;
    }
  }
  std::string display;
  pid_t xvfb = bench::start_xvfb(display, (kScreen + std::string("x24")).c_str());
  if (xvfb < 0) {
    std::fprintf(stderr, "key_wait_cpu: cannot start Xvfb (install xvfb: scripts/setup.sh)\n");
    return 1;
  }
  setenv("DISPLAY", display.c_str(), 1);
  pid_t manager = bench::spawn({"openbox", "--sm-disable"}, {});
  bool managed = wait_until(
      [] { return output_of("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; });
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0 || !managed) {
    std::fprintf(stderr, "key_wait_cpu: %s\n", managed ? "cannot find itself" : "openbox did not start");
    return 1;
  }
  self[n] = '\0';

  std::printf("Processor time of a program waiting for a key in its window (Xvfb %s, openbox),\n"
              "as %% of one core over %d s in each window state; goal under 1 %%.\n\n",
              display.c_str(), kSeconds);
  std::printf("%-32s", "waiting with");
  for (const char* state : kStates) std::printf(" %10s", state);
  std::printf("\n");
  const struct {
    const char* mode;
    const char* label;
  } modes[] = {{"hidden", "key_wait, cursor hidden"},
               {"cursor", "key_wait, cursor blinking"},
               {"poll", "key_poll loop (the key reader)"}};
  bool all_met = true;
  for (const auto& m : modes) {
    std::vector<double> figures = measure(self, m.mode);
    std::printf("%-32s", m.label);
    for (double f : figures) {
      if (f < 0) std::printf(" %10s", "failed");
      else std::printf(" %8.2f %%", f);
      if (f < 0 || f >= 1.0) all_met = false;
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  kill(manager, SIGTERM);
  waitpid(manager, nullptr, 0);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  std::printf("\n%s\n", all_met ? "goal met" : "goal NOT met");
  return all_met ? 0 : 1;
}
