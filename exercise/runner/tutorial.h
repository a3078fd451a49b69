// The exercise runner: prepares ExerciseFile, shows it page by page and runs the key loop with
// answers, help screens and the picture keys until the student leaves it.
#pragma once

void Tutorial();
