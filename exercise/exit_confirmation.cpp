// Exit confirmation and the clean-up of the work files.
#include "exercise/exit_confirmation.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "console/runtime.h"
#include "exercise/activity_log.h"
#include "exercise/settings.h"
#include "exercise/shared_folder.h"
#include "exercise/title_screen.h"

void SalirPrograma() {
  const bool english = LanguageSetting == "English";
  con::screen_color(7, 0);
  MENSAJE(std::string(english ? "Do you want to exit the TULKO programme? (Y / N)"
                              : "\xA8Quieres salir del programa TULKO? (S / N)"),
          int16_t{20}, int16_t{1}, int16_t{1});
  if (AskYesNo(std::string()) != "S") {
    BORRAR(int16_t{19}, int16_t{3});
    return;
  }
  HandOverActivityRecord();
  con::screen_color(0, 7);
  con::screen_clear();
  TitleScreen();
  // The presence test removes an empty or missing file by itself; files with lines are left
  // for the deletion, and so is a file that holds bytes but no line (only byte 26 marks),
  // which the presence test keeps. The names are this run's own, so another student's work files
  // on the same folder stay.
  for (std::string name : LeftoverWorkFiles()) {
    std::error_code error;
    if (FileExists(name, "SalirPrograma", int16_t{0}) != 0 ||
        std::filesystem::is_regular_file(con::native_path(name), error))
      con::file_kill(name);
  }
  con::screen_color(7, 0);
  MENSAJE(std::string(english ? "Press any key" : "Pulsa cualquier tecla"), int16_t{23},
          int16_t{1}, int16_t{1});
  while (!con::key_poll().empty()) {
  }
  con::key_wait();
  con::screen_clear();
  con::program_end();
}
