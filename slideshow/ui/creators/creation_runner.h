// Runs one creation (executable, GIF, SWF, AVI, game) for the creators.
//
// In an unattended run the work runs at once on the calling thread, without progress window and
// without any pause. In the window it runs on a worker thread: the progress window shows its
// steps, STOP sets a flag that the work reads between pictures, and `done` runs on the user
// interface thread when the work has ended, after the picture holder's messages of the work have
// been handed on there. The event loop is never re-entered.
#pragma once

#include <QString>

#include <functional>

#include "slideshow/ui/creators/creation_progress.h"

class QObject;
class TFrmProgress;

namespace creation {

// Where a creation runs: the object its end is delivered to (the main window), whether the run
// is unattended, the progress window's message and the progress window (none: the work shows no
// progress).
struct Context {
  QObject* owner = nullptr;
  bool unattended = false;
  QString message;
  TFrmProgress* progress = nullptr;
};

// Whether a creation started from the window is still running (a second one is not started).
bool Running();

// What an unattended creation asks between its steps to learn that it is to stop (a termination
// request); nothing stops it when none is set.
void SetUnattendedStop(std::function<bool()> requested);

// In the window, does nothing (neither work nor done) while another creation is running.
void Run(const Context& context, std::function<void(const Progress&)> work, std::function<void()> done);

}  // namespace creation
