// LEER: the text-file pager. Shows a whole file 20 lines at a time, moved by key names, until
// Esc. Its status texts are English in both programs.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "console/runtime.h"
#include "toolkit/rounding.h"
#include "toolkit/text_lines.h"
#include "toolkit/toolkit.h"

namespace {

// The pager's state; every call sets it afresh. LIN1 and I are wider than 16 bits because
// after the last page of a 32,767-line file they hold 32,768.
int16_t REGISTROS = 0;          // lines of the file shown
TextLines LIN;                  // the lines; line n is LIN[n - 1]
int I = 0;                      // after a page: the first line after it
int LIN1 = 1;                   // first line to draw; after a page: the first line after it
int ANCHO = 20;                 // page height
std::string K;                  // last key name

void LoadLines(const std::string& file_name) {
  LIN = ReadTextLines(file_name, REGISTROS);
  REGISTROS = static_cast<int16_t>(LIN.size());
}

void DrawEndMark() {
  con::screen_color(7, 0);
  con::screen_locate(21, 32);
  con::screen_print(" End of file ");
  con::screen_color(0, 7);
}

void DrawPage(const std::string& file_name) {
  con::screen_clear();
  if (LIN1 < 1) LIN1 = 1;
  if (LIN1 + ANCHO > REGISTROS) LIN1 = REGISTROS - ANCHO + 1;
  for (I = LIN1; I <= LIN1 + ANCHO - 1; ++I) {
    con::screen_print(LIN[static_cast<std::size_t>(I - 1)]);
  }
  LIN1 = I;
  BORRAR(int16_t{21}, int16_t{1});
  if (LIN1 > REGISTROS) DrawEndMark();
  con::screen_locate(22, 72);
  con::screen_print(con::number_text(LIN1 - 1) + " ", false);
  con::screen_locate(23, 72);
  con::screen_print(" /", false);
  con::screen_locate(24, 72);
  con::screen_print(con::number_text(REGISTROS) + " ", false);
  std::string hint = "Use ARROWS and JUMP keys to see more text, or ESC to exit";
  MENSAJE(hint, int16_t{23}, int16_t{1}, int16_t{1});
  con::screen_locate(25, 32);
  con::screen_print(file_name, false);
}

// One key: false once the user left with Esc.
bool KeyStep(const std::string& file_name) {
  K = TECLA(std::string());
  if (K == "Esc") {
    LIN.clear();
    return false;
  }
  // Moves back work from anywhere; LIN1 holds the first line after the page shown.
  if (K == "Inicio") {
    LIN1 = 1;
  } else if (K == "RePag") {
    LIN1 -= 2 * ANCHO;
  } else if (K == "Izquierda") {
    LIN1 -= HalfRoundedToEven(3 * ANCHO);
  } else if (K == "Arriba") {
    LIN1 -= ANCHO + 1;
  }
  // Moves forward only while the end is not shown; AvPag, the space bar and unnamed keys
  // simply show the page after the current one.
  if (LIN1 <= REGISTROS) {
    if (K == "Fin") {
      LIN1 = REGISTROS - ANCHO + 1;
    } else if (K == "Derecha") {
      LIN1 -= HalfRoundedToEven(ANCHO);
    } else if (K == "Abajo") {
      LIN1 -= ANCHO - 1;
    }
  }
  if (LIN1 > REGISTROS) {
    DrawEndMark();
  } else {
    DrawPage(file_name);
  }
  return true;
}

}  // namespace

TextLines ReadTextLines(const std::string& file_name, int16_t count) {
  TextLines lines;
  // Nothing to read: the file is not opened again, so one that could not be counted (not a
  // regular file, say) is not reported a second time.
  if (count <= 0) return lines;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(con::native_path(file_name), error);
  // The lines never take more than the file; the hint only saves the buffer's regrowth.
  lines.reserve(static_cast<std::size_t>(count > 0 ? count : 0),
                error ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, 64u << 20)));
  const int number = con::file_free_number();
  con::file_open(file_name, con::FileMode::Input, number);
  // A file that shrank since it was counted ends here, without reading past its end.
  while (static_cast<int>(lines.size()) < count && !con::file_eof(number)) {
    lines.push_back(con::file_line_input(number));
  }
  con::file_close(number);
  return lines;
}

void LEER(Ref<std::string> file_name) {
  REGISTROS = CONTARENTRADAS(file_name.get());
  LoadLines(file_name.get());
  con::screen_color(0, 7);
  LIN1 = 1;
  ANCHO = 20;
  if (ANCHO > REGISTROS) ANCHO = REGISTROS;
  DrawPage(file_name.get());
  while (KeyStep(file_name.get())) {
  }
}
