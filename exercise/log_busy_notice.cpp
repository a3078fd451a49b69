#include "exercise/log_busy_notice.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/runtime.h"
#include "exercise/settings.h"
#include "toolkit/toolkit.h"

void TellActivityLogBusy() {
  const bool english = LanguageSetting == "English";
  std::string first = english ? "The activity log is busy with another TULKO."
                              : "El registro de actividad est\xA0 ocupado por otro TULKO.";
  std::string second = english ? "Your work is kept and will be logged later."
                               : "Tu trabajo se guarda y se anotar\xA0 m\xA0s tarde.";
  // One width for both lines, so the box has straight sides.
  const std::size_t width = std::max(first.size(), second.size());
  first.resize(width, ' ');
  second.resize(width, ' ');
  con::screen_color(15, 4);
  MENSAJE(first, int16_t{10}, int16_t{1}, int16_t{2});
  MENSAJE(second, int16_t{10}, int16_t{2}, int16_t{2});
  con::screen_color(0, 7);
  if (english) {
    PressKeyPrompt("any key", "to continue", int16_t{24}, ColourSetting);
  } else {
    PressKeyPrompt("cualquier tecla", "para continuar", int16_t{24}, ColourSetting);
  }
  con::screen_color(7, 0);
  con::screen_clear();
}
