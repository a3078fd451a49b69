// Small helpers of the benchmarks that run whole programs: start one with arguments and extra
// environment, wait for it (or for a file to appear), and read its time and peak memory.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

struct Run {
  bool started = false;
  int exit_code = -1;
  double seconds = 0;
  double peak_mb = 0;  // the largest resident size of the program or of one it ran and waited for
};

inline double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// With `own_group` the program leads a process group of its own, which whatever it starts
// joins (end_group ends them all).
inline pid_t spawn(const std::vector<std::string>& command, const std::vector<std::string>& env,
                   const std::string& out_file = "/dev/null", bool own_group = false) {
  // The given variables replace the inherited ones of their names (a program reads the first).
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string inherited(*e);
    const std::string name = inherited.substr(0, inherited.find('=') + 1);
    bool replaced = false;
    for (const std::string& given : env) replaced = replaced || given.rfind(name, 0) == 0;
    if (!replaced) environment.push_back(inherited);
  }
  environment.insert(environment.end(), env.begin(), env.end());
  std::vector<char*> argv, envp;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (own_group) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// From now on the orphans of what this process starts become its children, so end_group can
// wait for them too.
inline void become_subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

// Ends a program started with its own group, and everything it started, and waits until each
// has gone. A program's helpers outlive it when it is killed (a process forked to start a session
// bus, say, tearing down its copy of the program's memory, holding its connection to the X
// server): left running, they would slow whatever starts next.
inline void end_group(pid_t leader) {
  kill(-leader, SIGKILL);
  while (waitpid(-leader, nullptr, 0) > 0 || errno == EINTR) {
  }
}

// Runs a command to its end.
inline Run run(const std::vector<std::string>& command, const std::vector<std::string>& env = {},
               const std::string& out_file = "/dev/null") {
  Run r;
  const double start = now();
  const pid_t pid = spawn(command, env, out_file);
  if (pid < 0) return r;
  r.started = true;
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  r.seconds = now() - start;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.peak_mb = double(usage.ru_maxrss) / 1024.0;
  return r;
}

// Peak resident size of a running process, from its status.
inline double peak_mb_of(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// Runs a command until `ready` answers true (polled every half millisecond), then ends it.
inline Run run_until(const std::vector<std::string>& command, const std::vector<std::string>& env,
                     const std::function<bool()>& ready, double limit_seconds = 60) {
  Run r;
  const double start = now();
  const pid_t pid = spawn(command, env);
  if (pid < 0) return r;
  r.started = true;
  for (;;) {
    if (ready()) {
      r.seconds = now() - start;
      r.peak_mb = peak_mb_of(pid);
      r.exit_code = 0;
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid || now() - start > limit_seconds) {
      r.exit_code = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return r;
}

// Starts a private Xvfb on a free display and answers its process (display: ":N"); -1 when it
// cannot be started.
inline pid_t start_xvfb(std::string& display, const char* screen = "800x600x24") {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buffer[32] = {};
  ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
  close(fds[0]);
  if (pid < 0 || n <= 0) {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    return -1;
  }
  display = ":" + std::string(buffer, std::strcspn(buffer, "\n"));
  return pid;
}

inline bool have(const std::string& program) {
  return run({"sh", "-c", "command -v " + program}).exit_code == 0;
}

// Writes a benchmark's input whole: a temporary beside it, renamed over it once written. A write
// that fails (a full disk) ends the benchmark with a message rather than measuring a cut file.
inline void write_file(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".writing";
  bool whole = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    whole = !out.fail();
  }
  if (!whole || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// The best of n runs (the file cache warm after the first).
inline Run best_of(int n, const std::function<Run()>& once) {
  Run best;
  for (int i = 0; i < n; ++i) {
    const Run r = once();
    if (i == 0 || (r.exit_code == 0 && r.seconds < best.seconds)) best = r;
  }
  return best;
}

}  // namespace bench
