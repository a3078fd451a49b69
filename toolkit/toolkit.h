// The text-screen toolkit shared by tulko and tulkolog: framed message lines, row clearing,
// centred messages, prompts, the key reader, line counting, the file presence test and the pager.
// Arguments a routine may change are `Ref<T>`: a caller's variable is changed, a literal is not.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/by_ref.h"

// The screen language of the prompts ("English" for English texts, any other value Spanish).
// Owned by the program; tulkolog leaves it empty.
extern std::string LanguageSetting;

// Key reader: waits for one key after discarding keys typed ahead and returns its key name.
// "Para continuar" first draws the continue prompt at row 24.
std::string TECLA(Ref<std::string> prompt);
// Whether TECLA joins a caret or byte 180 with the next key (the log viewer's dead-key step).
// Off by default; tulkolog switches it on at start.
void SetDeadKeyStep(bool on);

// Line `index` of a `count`-line single-frame box whose first text line is on `row`.
void MENSAJE(Ref<std::string> text, Ref<int16_t> row, Ref<int16_t> index, Ref<int16_t> count);
// Blanks `count` rows from `row`; leaves the cursor at `row`, column 1.
void BORRAR(Ref<int16_t> row, Ref<int16_t> count);
// " text " centred on `row` (0: the cursor row, written back).
void CenteredMessage(Ref<std::string> text, Ref<int16_t> row);
// Shows a press-a-key prompt on `row` and waits; returns "Esc" when the user answered it with
// Esc (a caller may take that as leaving) and the empty text for any other key.
std::string PressKeyPrompt(Ref<std::string> keyword, Ref<std::string> text, Ref<int16_t> row,
                           Ref<std::string> scheme);
// "S", "N" or "ESC".
std::string AskYesNo(Ref<std::string> prompt);
std::string AskYesNoBoxed(Ref<std::string> prompt, Ref<int16_t> row);

// Number of lines of a file. A file that is there is only read; a missing one is created empty
// (when it can be) and counts 0.
int16_t CONTARENTRADAS(Ref<std::string> file_name);
// -1 when the file holds at least one line, else 0 (and an empty file of exactly that name is
// deleted).
int16_t FileExists(Ref<std::string> file_name, Ref<std::string> routine_name,
                   Ref<int16_t> line_number);
// The pager: shows the file 20 lines at a time until Esc.
void LEER(Ref<std::string> file_name);
