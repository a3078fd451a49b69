// Handlers of the main window that are still to be written. Each one does nothing yet; whoever
// writes one removes its stub here and defines it in the file of its area.
#include "slideshow/ui/frm_lumivex.h"

#include <QListWidgetItem>


// ---- Creators, games, print preview ----

// ---- Languages, settings, help and information box ----
