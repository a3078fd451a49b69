#include "exercise/answers/answer_text.h"

#include "exercise/answers/answers.h"

namespace answers {

std::string TrimTrailingBlanks(const std::string& text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string TrimLeadingBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimBlanks(const std::string& text) { return TrimLeadingBlanks(TrimTrailingBlanks(text)); }

std::string UpperAscii(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string LowerAscii(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string NormaliseAnswer(const std::string& line) {
  const std::string trimmed = TrimBlanks(line);
  std::string out;
  out.reserve(trimmed.size());
  for (char c : trimmed) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace answers

// Blanks and the punctuation that a student may forget or misplace; the colon and the hyphen
// are part of the answer. 168 and 173 are the inverted question and exclamation marks.
std::string StripPunctuation(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (static_cast<unsigned char>(c)) {
      case ' ': case '.': case ';': case ',': case '\'': case '?': case '!':
      case ')': case ']': case '}': case 168: case 173: case '(': case '[': case '{':
      case '"':
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string FirstChar(const std::string& text) {
  if (text.empty() || text[0] == ' ') return std::string();
  return text.substr(0, 1);
}

// Trims and cuts the caller's text (a comment line keeps the blanks after its marker), and
// returns what follows the marker without leading blanks.
std::string AfterFirstChar(Ref<std::string> text) {
  std::string& t = text.get();
  t = answers::TrimBlanks(t);
  if (t.size() > 1) t.erase(0, 1);
  return answers::TrimLeadingBlanks(t);
}
