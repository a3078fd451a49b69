/*
 * Runs one exercise on a fresh RunnerState. It redraws the page and runs the key loop until the
 * exit request still stands after AskToLeave.
 */
#include "exercise/runner/tutorial.h"

#include "exercise/runner/key_loop.h"
#include "exercise/runner/page_display.h"
#include "exercise/runner/preparation.h"
#include "exercise/runner_state.h"

void Tutorial() {
  // Nothing of one exercise run reaches the next.
  RunnerState s;
  if (!PrepareExercise(s)) return;
  for (;;) {
    s.CurrentQuestion = 0;
    DrawPage(s);
    DrawStatusRows(s);
    RunKeyLoop(s);
    if (s.ExitRequested == -1) {
      AskToLeave(s);
      if (s.ExitRequested == -1) return;
    }
  }
}
