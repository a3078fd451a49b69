// tulko's main routine.
#include "exercise/main_module.h"

#include <cstdint>
#include <string>

#include "console/runtime.h"
#include "exercise/activity_log.h"
#include "exercise/chooser.h"
#include "exercise/exit_confirmation.h"
#include "exercise/left_temporaries.h"
#include "exercise/runner/tutorial.h"
#include "exercise/settings.h"
#include "exercise/title_screen.h"

void Presentacion() {
  LoadSettings();
  // What runs that ended abruptly left goes to the log before anything of this run; a notice
  // that the log is busy is in the language of the settings.
  AdoptInterruptedRecords();
  RemoveLeftTemporaries(DataFolder);
  TitleScreen();
  WarrantyNotice();
  // F1-F3 open the licence texts; every other key goes on to the greeting.
  for (;;) {
    const std::string key = TECLA(std::string());
    std::string text;
    if (key == "F1")
      text = "AUXFILES\\WARRANTY.TXT";
    else if (key == "F2")
      text = "AUXFILES\\GNU_GPL.TXT";
    else if (key == "F3")
      text = "AUXFILES\\LICENCIA.GNU";
    else
      break;
    LEER(text);
    TitleScreen();
    WarrantyNotice();
  }
  TitleScreen();
  con::screen_color(15);
  con::screen_locate(4, 10);
  con::screen_print("WELCOME TO");
  // A key ends the greeting early; the chooser's key reader then discards it.
  con::pause_seconds(1.0);
}

void MainModule() {
  Presentacion();
  for (;;) {
    ExerciseFile = ChooseExercise(DataFolder + "FILESTUT.IND");
    if (!ExerciseFile.empty())
      Tutorial();
    else
      SalirPrograma();
    con::screen_clear();
  }
}
