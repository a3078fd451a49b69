// Byte-string helpers of the answer check, the diagnosis and the comment display. Only the
// ASCII letters change case: accented letters of code page 437 keep their case, so é and É
// stay different letters.
#pragma once

#include <string>

namespace answers {

// Without leading and trailing blanks (code 32 only; tabs stay).
std::string TrimBlanks(const std::string& text);
std::string TrimTrailingBlanks(const std::string& text);
std::string TrimLeadingBlanks(const std::string& text);
// a-z made A-Z, and A-Z made a-z.
std::string UpperAscii(const std::string& text);
std::string LowerAscii(const std::string& text);
// The typed line as it is judged: trimmed, every run of blanks inside made one blank.
std::string NormaliseAnswer(const std::string& line);

}  // namespace answers
