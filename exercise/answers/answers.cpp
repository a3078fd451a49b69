// Placeholder bodies so the runner links; the real editor, check and diagnosis follow.
#include "exercise/answers/answers.h"

std::string LineEditor(Ref<std::string> EditText, Ref<int16_t>) { return EditText.get(); }
void CheckAnswer(RunnerState&) {}
void DiagnoseWrongAnswer(RunnerState&) {}
void ShowComment(RunnerState&) {}
std::string StripPunctuation(const std::string& text) { return text; }
std::string FirstChar(const std::string& text) { return text.substr(0, text.empty() ? 0 : 1); }
std::string AfterFirstChar(Ref<std::string> text) {
  return text.get().empty() ? std::string() : text.get().substr(1);
}
