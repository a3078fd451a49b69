// The road of one answer: the line editor, the answer check with its scoring and log records, the
// wrong-answer diagnosis and the comment display, all working on the runner state.
#pragma once

#include <cstdint>
#include <string>

#include "exercise/runner_state.h"
#include "toolkit/by_ref.h"

// Typed as an answer, turns the give-up answer "?" off for the rest of the exercise run.
inline constexpr const char* kGiveUpSwitchOffCode = "~~";
// Splits a hint of the diagnosis over two rows of the comment box.
inline constexpr char kHintSplit = '\x9F';

// The one-line answer editor at the cursor: the edited line after Enter, "Esc" after Esc.
std::string LineEditor(Ref<std::string> EditText, Ref<int16_t> EditPosition);
// Judges s.AnswerLine for s.CurrentQuestion: status, score, log records, hint or comment.
void CheckAnswer(RunnerState& s);
// Finds what is wrong with s.GivenAnswer: DiagnosisMessage, cost, EditCursor.
void DiagnoseWrongAnswer(RunnerState& s);
// Shows the exercise's comment (or the hint) for the answer and reads the retry key.
void ShowComment(RunnerState& s);

// Text routines shared by the answer check, the diagnosis and the comment display.
std::string StripPunctuation(const std::string& text);
std::string FirstChar(const std::string& text);
std::string AfterFirstChar(Ref<std::string> text);
