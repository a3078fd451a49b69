// What files coming and going beside the shown folder cost the window. The real Tavrolin is
// started with a folder as its argument (so the folder tree opens that folder's parent and
// watches it); once the start-up is over, a helper process makes and removes files in the parent
// folder, 600 operations a second for 4 seconds. Measured from outside on the program's main
// thread (the window's): its processor time (utime + stime of /proc/PID/task/PID/stat, in clock
// ticks) and its wakeups (voluntary + involuntary context switches of
// /proc/PID/task/PID/status), beside the same 4 seconds with nothing happening.
// Goal: at most 3 ticks and 100 wakeups for the busy 4 seconds.
//
//   build/bench/folder_watch_bench [work-folder]
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench/bench_process.h"
#include "bench/tavrolin_probe_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSeconds = 4;
constexpr int kOperationsPerSecond = 600;
constexpr long kGoalTicks = 3;
constexpr long kGoalWakeups = 100;

struct ThreadCounters {
  bool read = false;
  long ticks = 0;    // utime + stime
  long wakeups = 0;  // voluntary + involuntary context switches
};

ThreadCounters main_thread(pid_t pid) {
  ThreadCounters c;
  const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
  std::ifstream stat(task + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return c;
  // The fields after the command name (which may hold spaces) start at the state, field 3.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) c.ticks += std::atol(field.c_str());
    if (i == 15) c.ticks += std::atol(field.c_str());
  }
  std::ifstream status(task + "/status");
  int found = 0;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
      c.wakeups += std::atol(line.c_str() + line.find(':') + 1);
      ++found;
    }
  }
  c.read = found == 2;
  return c;
}

// Whether one of the program's inotify instances watches the folder (its fdinfo names the
// watched inodes in hex).
bool watches(pid_t pid, const fs::path& folder) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) return false;
  char inode[32];
  std::snprintf(inode, sizeof inode, "ino:%llx ", static_cast<unsigned long long>(st.st_ino));
  const std::string fdinfo = "/proc/" + std::to_string(pid) + "/fdinfo";
  for (const auto& entry : fs::directory_iterator(fdinfo)) {
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("inotify ", 0) == 0 && line.find(inode) != std::string::npos) return true;
  }
  return false;
}

// The helper: makes and removes files in the folder at the given rate for the given time (each
// making and each removal one operation, paced by the clock); exits 0 when every one was done.
pid_t start_helper(const fs::path& folder, int seconds, int rate) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const auto start = std::chrono::steady_clock::now();
  const int total = seconds * rate;
  int done = 0;
  for (int op = 0; op < total; ++op) {
    std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * op / rate));
    const std::string name = (folder / ("busy" + std::to_string(op / 2) + ".tmp")).string();
    if (op % 2 == 0) {
      std::FILE* f = std::fopen(name.c_str(), "w");
      if (f && std::fputc('x', f) != EOF && std::fclose(f) == 0) ++done;
    } else if (std::remove(name.c_str()) == 0) {
      ++done;
    }
  }
  _exit(done == total ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  char temp[] = "/tmp/folder-watch-bench-XXXXXX";
  const fs::path scratch = argc > 1 ? fs::absolute(argv[1]) : fs::path(mkdtemp(temp));
  bench::TavrolinScreen screen(scratch / "screen");
  // On the scratch home's desktop: the tree reaches the folder from its top node and watches
  // only the folders on that way, none that the rest of the machine keeps busy (/tmp).
  const fs::path parent = screen.Home() / "Desktop" / "parent";
  const fs::path shown = parent / "shown";
  fs::create_directories(shown);
  fs::create_directories(parent / "beside");
  bench::write_file((shown / "a.jpg").string(), "not a picture, only a name");
  const std::string tavrolin = (fs::path(SUITE_DIR) / "Tavrolin").string();
  const std::string probe_file = (scratch / "probe.txt").string();
  fs::remove(probe_file);

  // The probe looks at the list during the start-up only: afterwards it leaves the program be.
  const pid_t pid = bench::spawn_in(screen.Quiet(), {tavrolin, shown.string()},
                                    screen.Environment(PROBE_LIBRARY, probe_file, 2.0));
  if (pid < 0) {
    std::fprintf(stderr, "folder_watch_bench: cannot start %s\n", tavrolin.c_str());
    return 1;
  }
  const bench::ListProbe seen = bench::wait_for_probe(pid, probe_file, 60);
  auto fail = [&](const char* what) {
    std::fprintf(stderr, "folder_watch_bench: %s: nothing measured\n", what);
    bench::end_program(pid, seen);
    return 1;
  };
  if (!seen.stopped || seen.filled.empty()) return fail("the program did not start and list the folder");
  // The start timer has moved the tree to the folder by the time the list is filled; the tree
  // then watches the parent. Settle a moment.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  if (!watches(pid, parent)) return fail("the program does not watch the parent folder");

  const ThreadCounters idle_start = main_thread(pid);
  std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
  const ThreadCounters idle_end = main_thread(pid);

  const ThreadCounters busy_start = main_thread(pid);
  const double began = bench::now();
  const pid_t helper = start_helper(parent, kSeconds, kOperationsPerSecond);
  int status = 0;
  waitpid(helper, &status, 0);
  const double helper_seconds = bench::now() - began;
  // The last burst's notices are handed over within the gathering time.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const ThreadCounters busy_end = main_thread(pid);
  const bool alive = watches(pid, parent);
  bench::end_program(pid, seen);

  if (!idle_start.read || !idle_end.read || !busy_start.read || !busy_end.read) {
    std::fprintf(stderr, "folder_watch_bench: the main thread's counters could not be read: nothing measured\n");
    return 1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || helper_seconds > kSeconds + 1.0) {
    std::fprintf(stderr, "folder_watch_bench: the helper did not make its %d operations in %d s (%.2f s): nothing measured\n",
                 kSeconds * kOperationsPerSecond, kSeconds, helper_seconds);
    return 1;
  }
  if (!alive) return std::fprintf(stderr, "folder_watch_bench: the program stopped watching: nothing measured\n"), 1;
  const long ticks = busy_end.ticks - busy_start.ticks;
  const long wakeups = busy_end.wakeups - busy_start.wakeups;
  std::printf("Tavrolin showing %s (%s); the parent folder is watched\n", shown.c_str(), screen.Platform().c_str());
  std::printf("main thread, %d s with nothing happening:             %3ld ticks, %5ld wakeups\n", kSeconds,
              idle_end.ticks - idle_start.ticks, idle_end.wakeups - idle_start.wakeups);
  std::printf("main thread, %d s of %d file operations a second (%d in %.2f s) in the parent folder:\n", kSeconds,
              kOperationsPerSecond, kSeconds * kOperationsPerSecond, helper_seconds);
  std::printf("                                                      %3ld ticks, %5ld wakeups   (goal <= %ld ticks, <= %ld wakeups: %s)\n",
              ticks, wakeups, kGoalTicks, kGoalWakeups, ticks <= kGoalTicks && wakeups <= kGoalWakeups ? "met" : "NOT met");
  if (argc <= 1) fs::remove_all(scratch);
  return 0;
}
