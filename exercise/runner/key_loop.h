// The runner's key loop (one key per runner cycle: moves, help screens, picture and page keys, the
// edit key, Esc, and the answer entry for every other key) and the exit question.
#pragma once

#include "exercise/runner_state.h"

void RunKeyLoop(RunnerState& s);
// Asks whether to leave the exercise. On yes writes the run summary and the closing frame to the
// log and deletes the work files, leaving s.ExitRequested at -1; on any other answer clears it and
// redraws the status rows.
void AskToLeave(RunnerState& s);
