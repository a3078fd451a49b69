// How the window tests, and the benchmarks that drive the main window in-process, let the
// program's event loop run between their steps: the results that worker threads post, timers,
// deferred re-reads and layout requests are delivered here, as the running program's own loop
// would deliver them between two user actions. The program itself never runs its loop from
// inside its work; only a test driver, standing in for that loop, does.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

#include "tests/support/wait_until.h"

namespace ui_test {

// Delivers what is pending now (posted events, layout and paint requests).
inline void DeliverPendingEvents() { QCoreApplication::processEvents(); }

// Runs the event loop in short slices until the condition holds or the time is up; answers the
// condition.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 30000) {
  return test_support::WaitUntil(
      condition, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); },
      std::chrono::milliseconds(milliseconds));
}

// Runs `action` from the event loop once `ready` holds, looking again each time a few
// milliseconds have passed: for steps taken inside a window's own modal loop, once that window is
// up and waiting. Gives up after the limit, so a test whose window never came fails at its checks
// instead of hanging.
inline void WhenReady(QObject* context, std::function<bool()> ready, std::function<void()> action,
                      int milliseconds = 30000) {
  QPointer<QTimer> look = new QTimer(context);
  look->setInterval(5);
  QObject::connect(look, &QTimer::timeout, context,
                   [look, ready = std::move(ready), action = std::move(action),
                    deadline = QDeadlineTimer(milliseconds)] {
                     const bool now = ready();
                     if (!now && !deadline.hasExpired()) return;
                     look->stop();
                     // The action may run a loop of its own (a modal window); the timer is gone
                     // only afterwards, and never looks again meanwhile.
                     if (now) action();
                     if (look) look->deleteLater();
                   });
  look->start();
}

}  // namespace ui_test
