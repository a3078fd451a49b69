// Prompts that wait for a key: press-a-key prompts and yes/no questions.
#include <string>

#include "console/runtime.h"
#include "toolkit/key_input.h"
#include "toolkit/rounding.h"
#include "toolkit/toolkit.h"

namespace {

const std::string kEsc = "\x1B";

// Lowers only the ASCII capitals A to Z, so "ANY KEY" and "Any Key" select the same form in
// PressKeyPrompt; all other bytes pass through unchanged.
std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Only the exact text "English" selects English; an empty setting gives the Spanish texts.
bool English() { return LanguageSetting == "English"; }

// One framed line at the caller's row (its corrections reach the caller).
void Framed(const std::string& text, Ref<int16_t>& row) {
  // MENSAJE gets a local copy of the text as its own variable, while row is passed on as the
  // caller's Ref, so a row that MENSAJE moves is seen by the caller (row 1 comes back as 2 in the
  // tests).
  std::string line = text;
  MENSAJE(line, row.get(), int16_t{1}, int16_t{1});
}

std::string EscResult(const std::string& key) { return key == kEsc ? "Esc" : ""; }

// Waits with key_wait until the key is a blank or Esc; others are ignored silently.
std::string WaitSpaceOrEsc() {
  for (;;) {
    const std::string key = con::key_wait();
    if (key == " ") return "";
    if (key == kEsc) return "Esc";
  }
}

// Polls until the given key arrives; other keys are dropped.
void PollUntil(const std::string& wanted) {
  for (;;) {
    const std::string key = con::key_poll();
    if (key == wanted) return;
  }
}

// Flushes before every wait, so a refused key and anything typed during its tone are dropped.
// Lower-case ASCII letters are raised by 32 to capitals, so "y" matches "Y", and both Y and S
// answer "S".
std::string YesNoAnswer(double tone_hertz) {
  for (;;) {
    FlushForPrompt();
    std::string key = con::key_wait();
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 32);
    if (key == "Y" || key == "S") return "S";
    if (key == "N") return "N";
    if (key == kEsc) return "ESC";
    // Any other key, including a multi-byte key name, sounds a one-tick tone at the caller's
    // pitch, and the loop waits again.
    con::sound_tone(tone_hertz, 1);
  }
}

}  // namespace

std::string PressKeyPrompt(Ref<std::string> keyword, Ref<std::string> text, Ref<int16_t> row,
                           Ref<std::string> scheme) {
  // The flush runs before the keyword is checked, so even an unknown keyword, which returns at
  // once, discards keys typed ahead.
  FlushForPrompt();
  const std::string form = Lowered(keyword.get());

  // The wording of these forms follows the keyword, not LanguageSetting: "any key" is English even
  // with a Spanish setting.
  if (form == "any key" || form == "cualquier tecla") {
    Framed((form == "any key" ? "Press any key " : "Da cualquier tecla ") + text.get(), row);
    return EscResult(con::key_wait());
  }
  if (form == "any" || form == "cualquiera") {
    keyword = std::string(form == "any" ? " Press any key " : " Da cualquier tecla ");
    const int length = static_cast<int>(keyword->size() + text->size());
    // The column is 40 minus half the length, with ties going to the even number: " Press any key
    // " plus "ab" is 17 long, 8.5 rounds to 8, giving column 32. The row is only read, never
    // written back.
    con::screen_locate(row.get(), 40 - HalfRoundedToEven(length));
    if (scheme.get() == "B") {
      con::screen_color(7, 0);
    } else {
      con::screen_color(11, 6);
    }
    con::screen_print(keyword.get() + text.get() + " ", false);
    // Grey on black is restored before the wait, so later prints do not inherit the prompt's
    // colours.
    con::screen_color(7, 0);
    return EscResult(con::key_wait());
  }
  if (form == "escape") {
    Framed((English() ? "Press ESC " : "Pulsa ESC ") + text.get(), row);
    // Every key other than Esc is dropped, and the result is empty even though Esc is the only way
    // out.
    PollUntil(kEsc);
    return "";
  }
  if (form == "esc") {
    std::string message = (English() ? "Press ESC " : "Pulsa ESC ") + text.get();
    // The message always goes on row 24, whatever row the caller passed.
    CenteredMessage(message, int16_t{24});
    for (;;) {
      const std::string key = con::key_wait();
      // The tone sounds before the check, so the closing Esc also beeps: three keys give three
      // tones.
      con::sound_tone(100, 0.5);
      if (key == kEsc) return "";
    }
  }
  if (form == "space bar" || form == "barra") {
    Framed((form == "space bar" ? "Press the SPACE BAR " : "Pulsa la BARRA ") + text.get(), row);
    // Unlike the Esc and Enter forms, this one reports "Esc" when the user leaves with Esc.
    return WaitSpaceOrEsc();
  }
  if (form == "enter") {
    Framed((English() ? "Press ENTER " : "Pulsa ENTER ") + text.get(), row);
    PollUntil("\r");
    return "";
  }
  // An unknown or empty keyword shows nothing and reads no key.
  return "";
}

std::string AskYesNo(Ref<std::string> prompt) {
  con::screen_print(prompt.get(), false);
  return YesNoAnswer(1000);
}

std::string AskYesNoBoxed(Ref<std::string> prompt, Ref<int16_t> row) {
  MENSAJE(prompt.get(), row.get(), int16_t{1}, int16_t{1});
  return YesNoAnswer(300);
}
