// The main window made for the measurements, and its browser.
#include "slideshow/ui/main_window/main_window_maker.h"

#include "slideshow/ui/main_window/frm_lumivex.h"

std::unique_ptr<QMainWindow> NewMainWindow(const TStartInfo& start) { return std::make_unique<TFrmLumivex>(start); }

TPictureList* BrowserOf(QMainWindow& window) { return static_cast<TFrmLumivex&>(window).Browser; }
