// How a creator reports its progress: the window's progress window (from a worker thread), or
// nothing in an unattended run and in the tests. Every member may be empty.
#pragma once

#include <QString>

#include <functional>

namespace creation {

struct Progress {
  std::function<void(bool stoppable)> show;       // opens with the saving text
  std::function<bool(const QString& step)> step;  // false: STOP was pressed
  std::function<void(const QString& text)> note;  // shows a text while a converter runs
  std::function<void()> hide;

  void Show() const {
    if (show) show(true);
  }
  bool Step(const QString& text) const { return !step || step(text); }
  void Note(const QString& text) const {
    if (note) note(text);
  }
  void Hide() const {
    if (hide) hide();
  }
};

}  // namespace creation
