/*
 * Runs a fill of paths through a Work in steps driven by the event loop. Start resets the state
 * and runs a first step within the call. Each Step takes paths until its budget runs out, flushes
 * what it built, and restarts a zero-interval single-shot timer for the rest. Complete runs the
 * remainder at once, and Abandon drops the paths together with the work's callbacks.
 */
#include "slideshow/ui/browser/picture_list_fill.h"

#include <QElapsedTimer>
#include <QTimer>

#include <utility>

TPictureListFill::TPictureListFill(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(0);
  connect(timer_, &QTimer::timeout, this, [this] { Step(false); });
}

void TPictureListFill::Start(QStringList paths, Work work, bool inSteps) {
  Abandon();
  paths_ = std::move(paths);
  next_ = 0;
  work_ = std::move(work);
  running_ = true;
  // With a budget of 0, the first stepped pass breaks at the first multiple of 32 from
  // kMinimumStep on, which is exactly 512 paths.
  Step(!inSteps, 0);
}

void TPictureListFill::Complete() {
  if (running_) Step(true);
}

void TPictureListFill::Abandon() {
  timer_->stop();
  running_ = false;
  paths_.clear();
  next_ = 0;
  // The work's own state (items built and not yet handed over) goes with it.
  work_ = Work();
}

void TPictureListFill::Step(bool whole, qint64 budgetNanoseconds) {
  if (!running_) return;
  QElapsedTimer elapsed;
  elapsed.start();
  const qsizetype first = next_;
  while (next_ < paths_.size()) {
    work_.take(paths_[next_++]);
    if (!whole && next_ - first >= kMinimumStep && (next_ & 31) == 0 &&
        elapsed.nsecsElapsed() >= budgetNanoseconds)
      break;
  }
  if (work_.flush) work_.flush();
  if (next_ < paths_.size()) {
    timer_->start();
    return;
  }
  // Over: `done` may start another fill, so this one is cleared first.
  std::function<void()> done = std::move(work_.done);
  running_ = false;
  paths_.clear();
  work_ = Work();
  if (done) done();
}
