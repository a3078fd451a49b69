#include "slideshow/ui/main_window/termination_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

namespace tavrolin {

namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_requested = 0;

void OnSignal(int) {
  const int saved = errno;
  g_requested = 1;
  const char byte = 1;
  // A full pipe already holds a request: nothing is lost by dropping this byte.
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void CatchTerminationSignals() {
  if (g_pipe[0] >= 0) return;
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return;
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // Ctrl+C and Ctrl+\ at the terminal end the run as cleanly as `kill` does.
  for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(s, &action, nullptr);
}

bool TerminationRequested() { return g_requested != 0; }

void ListenForTermination(std::function<void()> on_request) {
  if (g_pipe[0] < 0 || !QCoreApplication::instance()) return;
  auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [on_request] {
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    on_request();
  });
}

}  // namespace tavrolin
