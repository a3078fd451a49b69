// How the window tests, and the benchmark that drives the main window, let the program's event
// loop run between their steps: the results that worker threads post, timers, deferred re-reads
// and layout requests are delivered here, as the running program's own loop would deliver them
// between two user actions. The program itself never runs its loop from inside its work; only a
// test driver, standing in for that loop, does.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

namespace ui_test {

// Delivers what is pending now (posted events, layout and paint requests).
inline void DeliverPendingEvents() { QCoreApplication::processEvents(); }

// Runs the event loop in short slices until the condition holds or the time is up; answers the
// condition.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 30000) {
  for (QDeadlineTimer deadline(milliseconds); !condition() && !deadline.hasExpired();)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

}  // namespace ui_test
