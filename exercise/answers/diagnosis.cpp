// Wrong-answer diagnosis: finds the small slip in an answer that is not exactly right (capitals,
// commas, apostrophes, blanks, the final mark, a right beginning), leaves a hint, charges its
// cost and puts EditCursor on the first wrong character for the retry.
#include <algorithm>
#include <string>

#include "exercise/answers/answer_text.h"
#include "exercise/answers/answers.h"
#include "toolkit/toolkit.h"

namespace {

using answers::LowerAscii;
using answers::UpperAscii;

// Any setting other than exactly "English", including the empty one, selects the Spanish texts.
bool English() { return LanguageSetting == "English"; }

// The guard is needed because substr(1) on an empty string throws std::out_of_range.
std::string Rest(const std::string& text) { return text.empty() ? text : text.substr(1); }

// A position outside the text gives the empty string, so a text that runs out simply differs from
// a character in the other.
std::string CharAt(const std::string& text, int position) {
  if (position < 1 || position > static_cast<int>(text.size())) return std::string();
  return text.substr(position - 1, 1);
}

// cursor is the 1-based position of the first difference. expected is the correct answer's
// character there, empty past its end. prefix holds the correct answer's characters before it.
struct Walk {
  int16_t cursor = 0;
  std::string expected;
  std::string prefix;
};

// Walks both texts to the first character that differs other than in letter case; the prefix
// carries the correct answer's own letters.
Walk WalkToFirstDifference(const std::string& given, const std::string& correct) {
  Walk w;
  std::string typed;
  const int limit = static_cast<int>(std::max(given.size(), correct.size())) + 1;
  while (true) {
    w.prefix += w.expected;
    ++w.cursor;
    typed = CharAt(given, w.cursor);
    w.expected = CharAt(correct, w.cursor);
    // Uppercasing both sides means letter case alone is no difference. The prefix still takes the
    // correct answer's letters, so "the dog" against "The cat" gives "The ".
    if (UpperAscii(typed) != UpperAscii(w.expected)) break;
    // Equal texts never reach the walk; the bound only keeps a stray call finite.
    if (w.cursor >= limit) break;
  }
  return w;
}

void Cost(RunnerState& s, int points) { s.Score = static_cast<int16_t>(s.Score - points); }

// Only the case slips, the missing final mark and the general punctuation message set this status.
void MarkTried(RunnerState& s) { s.QuestionStatus[s.CurrentQuestion] = -3; }

}  // namespace

// CurrentQuestion must index both CorrectAnswers and QuestionStatus. The branches are tried in
// order: case only, then punctuation and blanks, then a right beginning. The first two return.
void DiagnoseWrongAnswer(RunnerState& s) {
  const std::string& a = s.GivenAnswer;
  const std::string& c = s.CorrectAnswers[s.CurrentQuestion];
  const std::string firstA = FirstChar(a);
  const std::string firstC = FirstChar(c);
  // Case-only slips leave the cursor at 0; the other branches overwrite it with the walk's stop.
  s.EditCursor = 0;

  // Only letter case differs.
  if (UpperAscii(a) == UpperAscii(c)) {
    // Here the answer is the correct one with its first letter lowered. firstA is the answer's own
    // letter, so the hint names it in lowercase, e.g. "capital t".
    if (a == LowerAscii(firstC) + Rest(c)) {
      s.DiagnosisMessage =
          English() ? "Sorry I'm so fussy, but you forgot to start with a capital " + firstA
                    : "Siento ser tan quisquilloso: has olvidado empezar con una " + firstA +
                          " may\xA3scula.";
      Cost(s, 1);
    } else if (a == UpperAscii(firstC) + Rest(c)) {
      s.DiagnosisMessage =
          English() ? "Sorry, but you are using an unnecessary capital " + firstA + "."
                    : "Lo siento, pero has puesto una " + firstA + " may\xA3scula innecesaria.";
    } else if (a == UpperAscii(c)) {
      s.DiagnosisMessage =
          English() ? "You are using CAPITALS. Press the key to the left of A."
                    : "Est\xA0s usando MAY\xE9SCULAS. Pulsa la tecla a la izquierda de la A.";
    } else {
      s.DiagnosisMessage =
          English() ? "Sorry, but there is a mistake in the use of capital letters."
                    : "Lo siento, pero hay un error con las may\xA3sculas.";
      Cost(s, 1);
    }
    MarkTried(s);
    return;
  }

  // Only punctuation and blanks differ.
  if (UpperAscii(StripPunctuation(a)) == UpperAscii(StripPunctuation(c))) {
    const Walk w = WalkToFirstDifference(a, c);
    s.EditCursor = w.cursor;
    // The comma, apostrophe and blank hints show the correct prefix after kHintSplit and leave the
    // status alone. These three cost 1 but do not mark the question.
    if (w.expected == ",") {
      s.DiagnosisMessage =
          (English() ? "Your answer is partially correct, but you need a comma there: "
                     : "Tu respuesta es parcialmente correcta, pero necesitas una coma ah\xA1: ") +
          std::string(1, kHintSplit) + w.prefix;
    } else if (w.expected == "'") {
      s.DiagnosisMessage =
          (English() ? "Your answer is partially correct, but you need an apostrophe: "
                     : "Tu respuesta es parcialmente correcta, pero necesitas un ap\xA2strofe: ") +
          std::string(1, kHintSplit) + w.prefix;
    } else if (w.expected == " ") {
      s.DiagnosisMessage =
          (English() ? "Your answer is partially correct, but you need a space here: "
                     : "Tu respuesta es parcialmente correcta, pero necesitas un espacio ah\xA1: ") +
          std::string(1, kHintSplit) + w.prefix;
    } else if (!c.empty() && a == c.substr(0, c.size() - 1)) {
      s.DiagnosisMessage =
          (English() ? "You forgot a punctuation mark at the end:  "
                     : "Has olvidado un signo de puntuaci\xA2n al final: ") +
          c.substr(c.size() - 1);
      MarkTried(s);
    } else {
      s.DiagnosisMessage =
          English() ? "You have forgotten or misplaced a punctuation mark or a space."
                    : "Has olvidado o colocado mal un signo de puntuaci\xA2n o un espacio.";
      MarkTried(s);
    }
    Cost(s, 1);
    return;
  }

  // A right beginning, or nothing to say.
  const Walk w = WalkToFirstDifference(a, c);
  s.EditCursor = w.cursor;
  if (!w.prefix.empty()) {
    s.DiagnosisMessage = (English() ? "Your answer is partially correct: "
                                    : "Tu respuesta es correcta en parte: ") +
                         std::string(1, kHintSplit) + w.prefix;
    Cost(s, 3);
  }
  // When the first letters differ only in case, this message replaces the partial hint. The walk
  // has then passed position 1, so the cost of 3 was already charged; the status is never marked
  // in this branch.
  if (LowerAscii(firstA) == LowerAscii(firstC) && firstA != firstC) {
    if (UpperAscii(firstC) == firstC) {
      s.DiagnosisMessage =
          English() ? "The first letter in your answer should be a capital " + firstC
                    : "La primera letra de tu respuesta deber\xA1" "a ser una " + firstC +
                          " may\xA3scula.";
    } else {
      s.DiagnosisMessage =
          English() ? "The first letter in your answer should be a lowercase " + firstC
                    : "La primera letra de tu respuesta deber\xA1" "a ser una " + firstC +
                          " min\xA3scula.";
    }
  }
}
