#include "console/window/x_key_source.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "console/window/key_map.h"

namespace con::window {
namespace {

bool g_x_error = false;

int note_x_error(Display*, XErrorEvent*) {
  g_x_error = true;
  return 0;
}

Display* dpy(void* d) { return static_cast<Display*>(d); }

}  // namespace

XKeySource::~XKeySource() {
  if (display_) XCloseDisplay(dpy(display_));
}

bool XKeySource::open(unsigned long window) {
  if (window == 0) return false;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  // A window id that isn't one would end the process through Xlib's default error handler;
  // catch that error for the one request that could meet it.
  XSync(d, False);
  g_x_error = false;
  auto previous = XSetErrorHandler(note_x_error);
  XSelectInput(d, Window(window), KeyPressMask);
  XSync(d, False);
  XSetErrorHandler(previous);
  if (g_x_error) {
    XCloseDisplay(d);
    return false;
  }
  display_ = d;
  return true;
}

int XKeySource::fd() const { return display_ ? ConnectionNumber(dpy(display_)) : -1; }

void XKeySource::read(const std::function<void(unsigned long keysym, int modifiers)>& on_key) {
  if (!display_) return;
  Display* d = dpy(display_);
  while (XPending(d)) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);  // the layout was changed (setxkbmap)
      continue;
    }
    if (event.type != KeyPress) continue;
    // XLookupString gives the key symbol after Shift, Caps Lock, Num Lock and AltGr; its
    // character is not used (it can't tell a dead key from its accent).
    char chars[8];
    KeySym keysym = NoSymbol;
    XLookupString(&event.xkey, chars, sizeof chars, &keysym, nullptr);
    int modifiers = 0;
    if (event.xkey.state & ShiftMask) modifiers |= kShift;
    if (event.xkey.state & ControlMask) modifiers |= kCtrl;
    if (event.xkey.state & Mod1Mask) modifiers |= kAlt;
    on_key(keysym, modifiers);
  }
}

}  // namespace con::window
