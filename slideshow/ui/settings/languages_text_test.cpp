// The texts of the language files: decoding, dialog filters, help words and shortcut captions.
#include "slideshow/ui/settings/languages.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageText, HelpWordIsTheTextBetweenTheLastUnderscoreAndTheFirstDot) {
  struct Case {
    const char* file;
    const char* word;
  };
  // An empty word is expected when the name has no ".", or no "_" before its first ".". With
  // "lang.x_y.ini" the loop stops at index 4 with start still unset.
  const Case cases[] = {
      {"", ""},
      {"/opt/tav/Tavrolin_Svenska.ini", "Svenska"},
      {"Tavrolin_Svenska.ini", "Svenska"},
      {"a_b_c.ini", "c"},
      {"lang.x_y.ini", ""},  // a "." before the "_"
      {"Tavrolin_Svenska", ""},  // no "."
      {"plain.ini", ""},
      {"/some_folder/plain.ini", ""},  // only the file name counts
  };
  for (const Case& c : cases) EXPECT_EQ(tavrolin::HelpWordOf(c.file), QString(c.word)) << c.file;
}

// The first input is valid UTF-8 and stays as it is. The single bytes 0xD6 and 0x80 are not valid
// UTF-8, so the whole string goes through the Windows-1252 path, with 0x80 taken from the table.
TEST(LanguageText, Utf8TextStaysAndOtherBytesAreWindows1252) {
  EXPECT_EQ(tavrolin::DecodeLanguageText("\xC3\x96" "ffnen"), QString::fromUtf8("\xC3\x96" "ffnen"));
  EXPECT_EQ(tavrolin::DecodeLanguageText("\xD6" "ffnen"), QString::fromUtf8("\xC3\x96" "ffnen"));
  EXPECT_EQ(tavrolin::DecodeLanguageText("\x80 5"), QString::fromUtf8("\xE2\x82\xAC 5"));
  EXPECT_EQ(tavrolin::DecodeLanguageText("plain"), QString("plain"));
}

// The words always come in the order Ctrl, Shift, Alt. The F word joins the key with no "+". With
// an empty key, the delete word ends the text.
TEST(LanguageText, ShortcutTextJoinsTheWordsInTheirOrder) {
  EXPECT_EQ(tavrolin::ShortcutText(true, false, false, false, false, "Shift", "Ctrl", "Alt", "F", "Del", "O"),
            QString("\tCtrl+O"));
  EXPECT_EQ(tavrolin::ShortcutText(true, false, false, true, false, "Shift", "Ctrl", "Alt", "F", "Del", "1"),
            QString("\tCtrl+F1"));
  EXPECT_EQ(tavrolin::ShortcutText(true, true, true, false, true, "Umschalt", "Strg", "Alt", "F", "Entf", ""),
            QString("\tStrg+Umschalt+Alt+Entf"));
}

}  // namespace
