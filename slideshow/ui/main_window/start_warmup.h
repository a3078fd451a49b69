// Work the window's first paint waits for but that does not need the user-interface thread,
// started on a thread of its own once the application object exists, so it runs while the window
// is built. Not before: Qt takes the thread that makes its first object for the program's main
// thread, and the font configuration, read while the application object was being made, slowed
// that down by as much as it saved.
#pragma once

#include <thread>

// The session bus. Qt's accessibility bridge connects to it the first time a list or a tree
// reports a change (and the menu bar asks it for a global menu), and the window under
// construction waits for that connection, or for the attempt to start a bus where none runs.
// Made beforehand, the connection is there when they ask. Ending the object waits for the thread.
class SessionBusWarmup {
 public:
  // Starts nothing on a platform without a screen.
  SessionBusWarmup();
  ~SessionBusWarmup();
  SessionBusWarmup(const SessionBusWarmup&) = delete;
  SessionBusWarmup& operator=(const SessionBusWarmup&) = delete;

 private:
  std::thread thread_;
};

// The font configuration. The first control that lays out a text has the toolkit read the
// system's font configuration (some sixty files and the font caches, about 5 ms), unless it has
// been read already. Read here while the window's first controls are made, the window waits
// (Wait) only for what is left of it before making that control. Ending the object waits too.
class FontConfigurationWarmup {
 public:
  FontConfigurationWarmup();
  ~FontConfigurationWarmup();
  FontConfigurationWarmup(const FontConfigurationWarmup&) = delete;
  FontConfigurationWarmup& operator=(const FontConfigurationWarmup&) = delete;

  // Returns once the configuration has been read (at once after the first call).
  void Wait();

 private:
  std::thread thread_;
};
