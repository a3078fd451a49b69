// tulko's main routine: start-up screens, then the outer loop of chooser, runner and exit.
#pragma once

// Settings, the records that earlier runs left, title screen, licence notice with its licence
// texts, and the greeting.
void Presentacion();
// Runs Presentacion, then for ever: chooser, then the chosen exercise or the exit confirmation.
void MainModule();
