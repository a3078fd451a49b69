// Widgets belong to the user-interface thread. One made or used on another thread (a message box
// opened by a worker, say) may work for a while and then crash at random; with the check on, the
// first such event ends the run at once with a message and a backtrace naming the fault.
#pragma once

#include <QApplication>

class TCheckedApplication : public QApplication {
 public:
  TCheckedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  // Every event of a widget passes here, on the thread it is delivered on: the first that
  // reaches a widget off the user-interface thread (a widget is sent its first event while it
  // is being made) aborts the run when the check is on.
  bool notify(QObject* receiver, QEvent* event) override;

  // On for the rest of the run. The window tests always check; Tavrolin checks when its
  // environment holds TAVROLIN_UI_THREAD_CHECK=1 (the whole-program tests set it).
  static void Check(bool on);
  static bool CheckAskedByEnvironment();
};
