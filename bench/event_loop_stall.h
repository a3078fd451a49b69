// How long a window could not answer: a 5 ms timer ticks through the event loop, and each tick
// measures the time since the one before it (or since Start). The longest gap is the longest
// stall of the loop.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace bench {

class EventLoopStall {
 public:
  EventLoopStall() {
    QObject::connect(&ticks_, &QTimer::timeout, [this] { Tick(); });
  }
  // Measuring starts now; the first gap ends at the first tick.
  void Start() {
    since_.start();
    ticks_.start(5);
  }
  // The gap still open counts too.
  void Stop() {
    Tick();
    ticks_.stop();
  }
  double LongestMs() const { return longest_ms_; }

 private:
  void Tick() {
    longest_ms_ = std::max(longest_ms_, since_.nsecsElapsed() / 1e6);
    since_.restart();
  }

  QTimer ticks_;
  QElapsedTimer since_;
  double longest_ms_ = 0;
};

}  // namespace bench
