// Runs one creation (executable, GIF, SWF, AVI, game) for the main window.
//
// In an unattended run the work runs at once on the calling thread, without progress window and
// without any pause. In the window it runs on a worker thread: the progress window shows its
// steps, STOP sets a flag that the work reads between pictures, and `done` runs on the user
// interface thread when the work has ended. The event loop is never re-entered.
#pragma once

#include <functional>

#include "slideshow/ui/creators/creation_progress.h"

class TFrmLumivex;

namespace creation {

// Whether a creation started from the window is still running (a second one is not started).
bool Running();

// In the window, does nothing (neither work nor done) while another creation is running.
void Run(TFrmLumivex* window, std::function<void(const Progress&)> work, std::function<void()> done);

}  // namespace creation
