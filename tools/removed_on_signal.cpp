#include "tools/removed_on_signal.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace removed_on_signal {
namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGXFSZ};

// The armed name, written before `armed` is set and read only by the handler.
char g_path[4096];
volatile sig_atomic_t g_armed = 0;

void Remove(int signal_number) {
  if (g_armed) {
    ::unlink(g_path);
    g_armed = 0;
  }
  // The signal's own course: the converter ends as it would have without the handler.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int s : kSignals) {
    struct sigaction now {}, before {};
    ::sigaction(s, nullptr, &before);
    // A signal the starting program ignores (SIGXFSZ, so a write beyond the limit fails instead)
    // stays ignored: that failure then comes back through the writes and is handled there.
    if (before.sa_handler == SIG_IGN) continue;
    now.sa_handler = Remove;
    sigemptyset(&now.sa_mask);
    for (int other : kSignals) sigaddset(&now.sa_mask, other);
    ::sigaction(s, &now, nullptr);
  }
}

class HeldBack {
 public:
  HeldBack() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    ::sigprocmask(SIG_BLOCK, &set, &before_);
  }
  ~HeldBack() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

}  // namespace

bool open(slideshow::ReplacingFile& out, const std::string& target) {
  Install();
  const HeldBack held;
  if (!out.open(target)) return false;
  const std::string& path = out.temp_path();
  if (path.size() < sizeof g_path) {
    std::memcpy(g_path, path.c_str(), path.size() + 1);
    g_armed = 1;
  }
  return true;
}

void forget() {
  const HeldBack held;
  g_armed = 0;
}

}  // namespace removed_on_signal
