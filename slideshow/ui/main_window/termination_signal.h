// A termination request from outside (SIGTERM from `kill` or a logout, SIGHUP when the session
// ends, SIGINT and SIGQUIT from the terminal) handled as a normal close of the program: settings saved, temporary files removed.
#pragma once

#include <functional>

namespace tavrolin {

// Catches the four signals from now on. A signal only writes a byte to a pipe, so it is safe at
// any moment; once a Qt application object exists, ListenForTermination lets the event loop
// hand it to on_request. A signal that arrived in between is handled then.
void CatchTerminationSignals();
void ListenForTermination(std::function<void()> on_request);
// Whether a request came: work that runs without the event loop (an unattended creation) stops
// at its next step.
bool TerminationRequested();

}  // namespace tavrolin
