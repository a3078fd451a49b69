/*
 * Holds the line and highlight tables of the three help screens in both languages, and draws them.
 * HelpScreenLines and HelpScreenHighlights pick a table by screen and language. DrawHelpScreen
 * clears the screen, draws every line padded to its box width through MENSAJE, then overprints
 * each highlight string at its screen row and column in another colour. The three public entry
 * points differ only in which screen they draw and whether the default colours are restored.
 * LanguageSetting is read on each draw, so a language change shows at the next help key.
 */
#include "exercise/runner/help_screens.h"

#include <cstdint>

#include "console/runtime.h"
#include "toolkit/toolkit.h"

namespace {

// Code page 437 texts; each line is filled with blanks up to its box width when drawn.
const HelpLine kGeneralEnglish[] = {
    {"", 61},
    {"                     GENERAL INSTRUCTIONS", 61},
    {"", 61},
    {"  Use the DOWN ARROW key and the AVPAG key to read the text", 61},
    {"  that contains the explanations for the exercise.", 61},
    {"", 61},
    {"  When you get to the questions a big cursor will appear on", 61},
    {"  the screen. Move down until the question number is on the", 61},
    {"  screen, then write your answer and press ENTER to check.", 61},
    {"", 61},
    {"  Press  F1  to get this help screen", 61},
    {"", 61},
    {"  Press  F2  to get help on the line editor.", 61},
    {"", 61},
    {"  Press  F3  to get more detailed help.", 61},
    {"", 61},
    {"  Press  ESC  to exit this help screen.", 61},
    {"", 61},
};
// This table has the same 18 lines as the English one, with the key lines also at line indexes 11,
// 13, 15 and 17. That matters because kGeneralHighlights is shared by both languages and addresses
// rows by position.
const HelpLine kGeneralSpanish[] = {
    {"", 61},
    {"              INSTRUCCIONES GENERALES", 61},
    {"", 61},
    {"  Usa la FLECHA ABAJO y la tecla AVPAG para leer el texto", 61},
    {"  que contiene las explicaciones para el ejercicio. Cuando", 61},
    {"  llegues a las preguntas aparecer\xA0 en la pantalla un cursor", 61},
    {"  grande. Baja hasta que el n\xA3mero de la pregunta aparezca", 61},
    {"  en la pantalla, usa el editor de l\xA1nea para escribir tu", 61},
    {"  respuesta y pulsa ENTER para comprobar si es correcta.", 61},
    {"", 61},
    {"  Pulsa  F1  para ver esta pantalla de ayuda.", 61},
    {"", 61},
    {"  Pulsa  F2  para ver ayuda sobre el editor de l\xA1nea.", 61},
    {"", 61},
    {"  Pulsa  F3  para ver ayuda m\xA0s detallada", 61},
    {"", 61},
    {"  Pulsa  ESC  para salir de esta pantalla.", 61},
    {"", 61},
};
// With width 60, the box text starts at column 39 - 60 / 2 + 2 = 11. So the highlight at column 15
// falls on index 4, the blank before "line editor".
const HelpLine kEditorEnglish[] = {
    {"The  line editor  is the coloured line that appears at the", 60},
    {"bottom of the screen when you press a letter key. It will", 60},
    {"appear when you start writing your answer to a question.", 60},
    {"When you are using the line editor, the cursor becomes a", 60},
    {"thin line. When you finish writing your answer, press ENTER.", 60},
    {"If your answer is correct, it will appear under the", 60},
    {"question.", 60},
    {"", 60},
    {"If your answer is not correct, a message will appear at", 60},
    {"the top of the screen. Read it and correct your answer:", 60},
    {"", 60},
    {" - If you want to write a different answer, press HOME", 60},
    {"   to go to the beginning of the line, then CTRL+END to", 60},
    {"   delete your previous answer.", 60},
    {"", 60},
    {" - If you want to use part of your previous answer, for", 60},
    {"   example to correct one small mistake, press the", 60},
    {"   LEFT ARROW, HOME, or CTRL+LEFT.", 60},
    {"", 60},
    {" - If you decide not to try for that answer again, just", 60},
    {"   press ESC to exit the line editor.", 60},
    {"", 60},
    {"         Press  F1  to see the GENERAL INSTRUCTIONS", 60},
};
// Wording differs from the English table, so this table has its own highlight list. Only the line
// count (23) must match, because the F1 highlight sits on row 24 in both.
const HelpLine kEditorSpanish[] = {
    {"El  editor de l\xA1neas  es la l\xA1nea de color que aparece en", 60},
    {"la parte inferior de la pantalla cuando pulsas una letra.", 60},
    {"Aparecer\xA0 al empezar a escribir tu respuesta a una pregunta.", 60},
    {"Cuando est\xA0s usando el editor de l\xA1nea, el cursor aparece", 60},
    {"como una l\xA1nea. Cuando termines tu respuesta, pulsa ENTER.", 60},
    {"Si tu respuesta es correcta, aparecer\xA0 en la pantalla", 60},
    {"debajo de la pregunta.", 60},
    {"", 60},
    {"Si tu respuesta no es correcta, aparecer\xA0 un mensaje en la", 60},
    {"parte superior de la pantalla. L\x82" "elo y corrige tu respuesta:", 60},
    {"", 60},
    {" - Si quieres escribir otra respuesta diferente, pulsa", 60},
    {"   INICIO para ir al principio de la l\xA1nea, y luego pulsa", 60},
    {"   CTRL+FIN para borrar la respuesta anterior.", 60},
    {"", 60},
    {" - Si quieres usar parte de tu respuesta anterior, por", 60},
    {"   ejemplo para corregir un peque\xA4o fallo, pulsa la FLECHA", 60},
    {"   IZQUIERDA, INICIO o las teclas CTRL+IZQUIERDA.", 60},
    {"", 60},
    {" - Si decides no intentar esa pregunta de nuevo, pulsa ESC", 60},
    {"   para salir del editor de l\xA1nea.", 60},
    {"", 60},
    {"       Pulsa  F1  para ver las INSTRUCCIONES GENERALES", 60},
};
// Width 58 puts the text at column 39 - 29 + 2 = 12. The closing line's nine leading blanks then
// put " F1 " at index 15, which is column 27.
const HelpLine kDetailedEnglish[] = {
    {"Read carefully the lines that will appear on the screen.", 58},
    {"These lines can contain instructions, examples,", 58},
    {"explanations, or a reading text.", 58},
    {"", 58},
    {"Use the UP and DOWN arrows keys to see more lines.", 58},
    {"Use the PageUp and PageDown keys to jump whole screens.", 58},
    {"Use the HOME and END keys to go to the beginning or", 58},
    {"the end of the file. END will also mark the current line,", 58},
    {"and HOME will also take you back to the marked line.", 58},
    {"", 58},
    {"When a question appears on the screen, simply write", 58},
    {"your answer and press ENTER. If your answer is correct,", 58},
    {"it will appear in red on the screen, and you can go down", 58},
    {"to answer the next question. If your answer is incorrect,", 58},
    {"you can use the ARROW keys, BACKSPACE and DELETE to", 58},
    {"correct it before you press ENTER again. Press ESC if you", 58},
    {"want to skip the current question.", 58},
    {"", 58},
    {"If you decide to give up on a question, you can write a", 58},
    {"question mark [?] and press ENTER. The right answer will", 58},
    {"blink on on the screen.", 58},
    {"", 58},
    {"         Press  F1  to see the GENERAL INSTRUCTIONS", 58},
};
// Widths 58 and 59 both start the text at column 12, because width / 2 rounds 59 down to 29.
// Mixing them moves only the right edge of the box.
const HelpLine kDetailedSpanish[] = {
    {"Lee atentamente las l\xA1neas que aparecer\xA0n en la pantalla.", 58},
    {"Estas l\xA1neas contienen instrucciones, ejemplos,", 58},
    {"explicaciones, o un texto para leer.", 58},
    {"", 58},
    {"Usa las flechas ARRIBA y ABAJO para leer m\xA0s texto.", 59},
    {"Usa las teclas ReP\xA0g y AvP\xA0g para saltar una pantalla.", 59},
    {"Usa las teclas INICIO y FIN para ir al principio", 59},
    {"o al final del archivo. FIN tambi\x82n marca la l\xA1nea actual,", 59},
    {"e INICIO tambi\x82n te lleva a la l\xA1nea marcada.", 59},
    {"", 59},
    {"Cuando aparezca una pregunta en la pantalla, simplemente", 59},
    {"escribe tu respuesta y pulsa ENTER. Si tu respuesta es", 59},
    {"correcta, aparecer\xA0 en rojo en la pantalla, y puedes bajar", 59},
    {"para contestar la siguiente. Si tu respuesta es incorrecta,", 59},
    {"puedes usar las flechas, RETROCESO o SUPR para corregir tu", 59},
    {"respuesta antes de pulsar ENTER otra vez. Puedes pulsar", 59},
    {"ESC si decides saltarte esa pregunta.", 59},
    {"", 59},
    {"Si decides rendirte con alguna pregunta, escribe un signo", 59},
    {"de interrogaci\xA2n [?] y pulsa ENTER. La respuesta correcta", 59},
    {"aparecer\xA0 parpadeando en la pantalla.", 59},
    {"", 59},
    {"      Pulsa  F1  para ver las INSTRUCCIONES GENERALES", 59},
};

// Row is line index + 1. Column 19 is 39 - 61 / 2 + 2 plus 8, the offset of " F1 " in "  Press
// F1". The same offset holds for "  Pulsa  F1" and the other key lines in both languages.
const HelpHighlight kGeneralHighlights[] = {
    {12, 19, " F1 ", true},
    {14, 19, " F2 ", true},
    {16, 19, " F3 ", true},
    {18, 19, " ESC ", true},
};
// Row 2 is the first table line. Row 24 is the last of the 23 lines, where "Press  F1" follows
// nine blanks.
const HelpHighlight kEditorHighlightsEnglish[] = {
    {2, 15, " line editor ", true},
    {24, 26, " F1 ", false},
};
// Column 14 is one left of the English 15, because "El" is one letter shorter than "The". Column
// 24 reflects the closing line's six leading blanks instead of nine.
const HelpHighlight kEditorHighlightsSpanish[] = {
    {2, 14, " editor de l\xA1neas ", true},
    {24, 24, " F1 ", false},
};
const HelpHighlight kDetailedHighlightsEnglish[] = {
    {24, 27, " F1 ", false},
};
// Same row as English. The column is 24 because the closing line starts with six blanks, not nine.
const HelpHighlight kDetailedHighlightsSpanish[] = {
    {24, 24, " F1 ", false},
};

// Any setting other than exactly "English" gives the Spanish tables.
bool English() { return LanguageSetting == "English"; }

// Starts from colours 0, 7 on a cleared screen. MENSAJE receives each line's 1-based index and the
// total line count, and highlights are drawn only after all lines, so they overwrite the box text.
void DrawHelpScreen(HelpScreen screen, bool reset_colours) {
  bool english = English();
  con::screen_color(0, 7);
  con::screen_clear();
  auto lines = HelpScreenLines(screen, english);
  const auto count = static_cast<int16_t>(lines.size());
  for (int16_t k = 1; k <= count; ++k) {
    const HelpLine& line = lines[k - 1];
    std::string text = line.text;
    // resize pads with blanks up to the box width. It would also cut a longer text, which the
    // width test in the help screen tests rules out.
    text.resize(static_cast<std::size_t>(line.width), ' ');
    MENSAJE(text, int16_t{1}, k, count);
  }
  con::screen_color(10, 0);
  for (const HelpHighlight& mark : HelpScreenHighlights(screen, english)) {
    // Highlight rows and columns are absolute screen positions, not table indexes.
    con::screen_locate(mark.row, mark.column);
    con::screen_print(mark.text, mark.line_end);
  }
  // The runner's next page is cleared in the colours left here.
  if (reset_colours) con::screen_color(0, 7);
}

}  // namespace

// Any screen other than General or LineEditor, including Detailed, falls through to the detailed
// tables.
std::span<const HelpLine> HelpScreenLines(HelpScreen screen, bool english) {
  switch (screen) {
    case HelpScreen::General:
      // The explicit span gives both branches of the conditional the same type. Without it, the
      // two arrays of different lengths have no common type.
      return english ? std::span<const HelpLine>(kGeneralEnglish) : kGeneralSpanish;
    case HelpScreen::LineEditor:
      return english ? std::span<const HelpLine>(kEditorEnglish) : kEditorSpanish;
    case HelpScreen::Detailed:
      break;
  }
  return english ? std::span<const HelpLine>(kDetailedEnglish) : kDetailedSpanish;
}

// The general highlights are the same for both languages, so english is only consulted for the
// other two screens.
std::span<const HelpHighlight> HelpScreenHighlights(HelpScreen screen, bool english) {
  switch (screen) {
    case HelpScreen::General:
      return kGeneralHighlights;
    case HelpScreen::LineEditor:
      return english ? std::span<const HelpHighlight>(kEditorHighlightsEnglish)
                     : kEditorHighlightsSpanish;
    case HelpScreen::Detailed:
      break;
  }
  return english ? std::span<const HelpHighlight>(kDetailedHighlightsEnglish)
                 : kDetailedHighlightsSpanish;
}

void GeneralHelpScreen() { DrawHelpScreen(HelpScreen::General, true); }
void LineEditorHelpScreen() { DrawHelpScreen(HelpScreen::LineEditor, true); }
// Only the detailed screen keeps the highlight colours 10, 0 after drawing. The other two restore
// 0, 7.
void DetailedHelpScreen() { DrawHelpScreen(HelpScreen::Detailed, false); }
