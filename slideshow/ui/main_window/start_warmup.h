// Work the window's first paint waits for but that does not need the user-interface thread,
// started on a thread of its own once the application object exists, so it runs while the window
// is built.
#pragma once

#include <thread>

// The session bus. Qt's accessibility bridge connects to it the first time a list or a tree
// reports a change (and the menu bar asks it for a global menu), and the window under
// construction waits for that connection, or for the attempt to start a bus where none runs.
// Made beforehand, the connection is there when they ask. Ending the object waits for the thread.
class SessionBusWarmup {
 public:
  // `wanted` false (a run that shows no window) starts nothing.
  explicit SessionBusWarmup(bool wanted);
  ~SessionBusWarmup();
  SessionBusWarmup(const SessionBusWarmup&) = delete;
  SessionBusWarmup& operator=(const SessionBusWarmup&) = delete;

 private:
  std::thread thread_;
};
