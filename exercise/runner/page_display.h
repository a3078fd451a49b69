// The runner's page (20 text lines with colour markup and question markers) and the status rows
// below it (line numbers, the question-number prompt with score and file name, and at the end of
// the text the summary of the run).
#pragma once

#include <cstdint>
#include <string>

#include "exercise/runner_state.h"

inline constexpr int16_t kPageHeight = 20;

// Draws the page from s.TopLine; sets s.CurrentQuestion to the last question marker drawn and
// turns a given-up status (-2) back to unanswered after showing the answer once.
void DrawPage(RunnerState& s);
// Draws rows 21-25; at the end of the text moves s.TopLine one line above the last page.
void DrawStatusRows(RunnerState& s);

// The exercise percentage: floor(score x 100 / (questions x 20)), exact; 0 questions give 0.
long ExercisePercentage(long score, long questions);

// Foreground and background of a colour markup code; false for a character that is no code.
bool MarkupColours(char code, int& foreground, int& background);
