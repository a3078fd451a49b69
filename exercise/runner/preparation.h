// Preparing a chosen exercise for the runner: the general help screen, the give-up switch record,
// the split of the exercise file into the work files, the loading of the page text and the
// answers, the picture name, the opening records of the activity log and the key wait.
#pragma once

#include <string>

#include "exercise/runner_state.h"

// The exercise's picture: the part of the file name before its first "." and ".PNG".
std::string ExercisePictureName(const std::string& exercise_file);

// False when the exercise file is missing or empty, or when a file of the run cannot be read or
// written (the exercise, the give-up record, a work file): the student has been told so in one
// message naming the file, and the runner goes back to the chooser; no log record has been
// written.
bool PrepareExercise(RunnerState& s);
