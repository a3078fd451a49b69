#include "slideshow/ui/main_window/display_reachable.h"

// Xlib's macros clash with Qt's names, so this file includes no Qt header.
#include <X11/Xlib.h>

#include <cstdlib>

namespace tavrolin {
namespace {

bool IsBlank(const char* value) { return !value || !*value; }

}  // namespace

bool DisplayReachable() {
  if (!IsBlank(std::getenv("WAYLAND_DISPLAY")) || !IsBlank(std::getenv("QT_QPA_PLATFORM"))) return true;
  if (IsBlank(std::getenv("DISPLAY"))) return false;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace tavrolin
