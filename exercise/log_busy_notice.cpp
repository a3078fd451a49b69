/*
 * Picks the busy-log notice's two lines by LanguageSetting and shows them through TellInAFrame.
 */
#include "exercise/log_busy_notice.h"

#include "console/runtime.h"
#include "exercise/framed_notice.h"
#include "exercise/settings.h"

void TellActivityLogBusy() {
  const bool english = LanguageSetting == "English";
  TellInAFrame(english ? "The activity log is busy with another TULKO."
                       : "El registro de actividad est\xA0 ocupado por otro TULKO.",
               english ? "Your work is kept and will be logged later."
                       : "Tu trabajo se guarda y se anotar\xA0 m\xA0s tarde.");
  // Clearing after the key press removes the frame before the caller draws again.
  con::screen_color(7, 0);
  con::screen_clear();
}
