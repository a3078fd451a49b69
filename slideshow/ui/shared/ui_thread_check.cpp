/*
 * Aborts the run with a message and backtrace on standard error when, once checking is on, a
 * widget gets an event on a thread other than the application's; notify reads the process-wide
 * flag that Check sets.
 */
#include "slideshow/ui/shared/ui_thread_check.h"

#include <QThread>

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Atomic because notify reads it on whichever thread delivers the event.
std::atomic<bool> g_checking{false};

[[noreturn]] void WidgetOffTheUserInterfaceThread(const QObject* receiver, const QEvent* event) {
  // The class name is not asked for: the widget may still be half made.
  std::fprintf(stderr,
               "Tavrolin: a widget was made or used off the user-interface thread (event %d to %p); "
               "widgets belong to the user-interface thread only\n",
               int(event->type()), static_cast<const void*>(receiver));
  // At most 64 frames, written straight to the descriptor without building symbol strings.
  void* frames[64];
  const int count = backtrace(frames, 64);
  backtrace_symbols_fd(frames, count, STDERR_FILENO);
  std::abort();
}

}  // namespace

bool TCheckedApplication::notify(QObject* receiver, QEvent* event) {
  if (g_checking.load(std::memory_order_relaxed) && receiver && receiver->isWidgetType() &&
      QThread::currentThread() != thread())
    WidgetOffTheUserInterfaceThread(receiver, event);
  return QApplication::notify(receiver, event);
}

void TCheckedApplication::Check(bool on) { g_checking = on; }

bool TCheckedApplication::CheckAskedByEnvironment() {
  const char* value = std::getenv("TAVROLIN_UI_THREAD_CHECK");
  // Only the exact value "1" turns checking on.
  return value && std::strcmp(value, "1") == 0;
}
