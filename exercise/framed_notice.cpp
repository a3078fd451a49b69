/*
 * Pads both lines to one width, at most 76, shows them white on red through MENSAJE, then waits on
 * a press-key prompt in the chosen language.
 */
#include "exercise/framed_notice.h"

#include <algorithm>
#include <cstdint>

#include "console/runtime.h"
#include "exercise/settings.h"
#include "toolkit/toolkit.h"

void TellInAFrame(std::string first, std::string second) {
  const std::size_t width = std::min<std::size_t>(std::max(first.size(), second.size()), 76);
  for (std::string* text : {&first, &second}) {
    // Cut first, then pad: lines of 90 and 20 characters both become 76 wide.
    text->resize(std::min(text->size(), width));
    text->resize(width, ' ');
  }
  con::screen_color(15, 4);
  MENSAJE(first, int16_t{10}, int16_t{1}, int16_t{2});
  MENSAJE(second, int16_t{10}, int16_t{2}, int16_t{2});
  con::screen_color(0, 7);
  if (LanguageSetting == "English") {
    PressKeyPrompt("any key", "to continue", int16_t{24}, ColourSetting);
  } else {
    PressKeyPrompt("cualquier tecla", "para continuar", int16_t{24}, ColourSetting);
  }
}
