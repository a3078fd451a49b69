// TPictureListFill: a long fill of the picture list (a folder of thousands of pictures, a long
// file list), taken in short steps that the event loop drives. Each step takes the next paths
// for a few milliseconds and then hands what it built over at once, so the window answers
// between steps (keys, clicks, a termination request) and a newer fill or a clear abandons this
// one cleanly. The loop is never run from inside a step.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QTimer;

class TPictureListFill : public QObject {
 public:
  explicit TPictureListFill(QObject* parent);

  // The work of one fill: `take` is called for each path in order, `flush` after each step
  // (what the step built goes into the list in one go), `done` once every path was taken.
  struct Work {
    std::function<void(const QString&)> take;
    std::function<void()> flush;
    std::function<void()> done;
  };

  // Abandons a running fill and starts this one; its first step runs within the call and takes
  // only kMinimumStep paths, so the list shows its top at once while the command that started
  // the fill (a folder change: the tree, the folder's names) keeps the window waiting no longer.
  // With `inSteps` false, or when the paths are few, the whole fill runs within the call.
  void Start(QStringList paths, Work work, bool inSteps);
  // Runs what is left of the fill now (for a command that needs the whole list).
  void Complete();
  // Drops what is left: `done` does not run.
  void Abandon();
  bool Running() const { return running_; }

  // A step ends once it has taken this many paths and this much time has passed; a fill of at
  // most kMinimumStep paths is done in one step.
  static constexpr int kMinimumStep = 512;
  static constexpr qint64 kStepNanoseconds = 12'000'000;

 private:
  void Step(bool whole, qint64 budgetNanoseconds = kStepNanoseconds);

  QStringList paths_;
  qsizetype next_ = 0;
  Work work_;
  bool running_ = false;
  QTimer* timer_ = nullptr;
};
