#include "console/window/x_key_source.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

#include "console/window/key_map.h"

namespace con::window {
namespace {

bool g_x_error = false;

int note_x_error(Display*, XErrorEvent*) {
  g_x_error = true;
  return 0;
}

Display* dpy(void* d) { return static_cast<Display*>(d); }
XIC xic(void* ic) { return static_cast<XIC>(ic); }

bool is_dead_keysym(KeySym keysym) { return keysym >= 0xFE50 && keysym <= 0xFE9F; }

// The key symbol of one character of UTF-8 text: Latin-1 characters are their own symbols,
// others are Unicode symbols (0x1000000 + code point). NoSymbol when the text isn't one
// character.
KeySym keysym_of_utf8(const char* text, int length) {
  if (length <= 0) return NoSymbol;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  unsigned long code;
  int size;
  if (s[0] < 0x80) code = s[0], size = 1;
  else if ((s[0] & 0xE0) == 0xC0) code = s[0] & 0x1F, size = 2;
  else if ((s[0] & 0xF0) == 0xE0) code = s[0] & 0x0F, size = 3;
  else if ((s[0] & 0xF8) == 0xF0) code = s[0] & 0x07, size = 4;
  else return NoSymbol;
  if (size != length) return NoSymbol;
  for (int i = 1; i < size; ++i) {
    if ((s[i] & 0xC0) != 0x80) return NoSymbol;
    code = (code << 6) | (s[i] & 0x3F);
  }
  if (code < 0x20 || code == 0x7F) return NoSymbol;
  return code <= 0xFF ? KeySym(code) : KeySym(0x1000000 + code);
}

int modifiers_of(unsigned state) {
  int modifiers = 0;
  if (state & ShiftMask) modifiers |= kShift;
  if (state & ControlMask) modifiers |= kCtrl;
  if (state & Mod1Mask) modifiers |= kAlt;
  return modifiers;
}

}  // namespace

XKeySource::~XKeySource() {
  if (input_context_) XDestroyIC(xic(input_context_));
  if (input_method_) XCloseIM(static_cast<XIM>(input_method_));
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
  open_input_method(window);
  long im_events = 0;
  if (input_context_) XGetICValues(xic(input_context_), XNFilterEvents, &im_events, nullptr);
  XSelectInput(d, Window(window), KeyPressMask | KeyReleaseMask | FocusChangeMask | im_events);
  // A held key repeats as presses alone, without the release X otherwise sends before each,
  // so a repeat can be told from a new press.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(d, True, &supported);
  return true;
}

// Opens the input method of the user's locale (or of C.UTF-8 when that locale is not a UTF-8
// one Xlib knows), for its Compose sequences. The locale is set only while the method opens: it
// keeps what it read, and the programs' own text handling stays in the C locale. Without an
// input method, keys are read as before and the Compose key types nothing.
void XKeySource::open_input_method(unsigned long window) {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  const char* set = std::setlocale(LC_CTYPE, "");
  if (!set || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0 || !XSupportsLocale())
    std::setlocale(LC_CTYPE, "C.UTF-8");
  if (XSupportsLocale()) {
    Display* d = dpy(display_);
    XIM im = nullptr;
    // The input method that XMODIFIERS names, else Xlib's own (compose tables only).
    if (XSetLocaleModifiers("")) im = XOpenIM(d, nullptr, nullptr, nullptr);
    if (!im && XSetLocaleModifiers("@im=none")) im = XOpenIM(d, nullptr, nullptr, nullptr);
    if (im) {
      XIC ic = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                         Window(window), XNFocusWindow, Window(window), nullptr);
      if (ic) {
        XSetICFocus(ic);
        input_method_ = im;
        input_context_ = ic;
      } else {
        XCloseIM(im);
      }
    }
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

int XKeySource::fd() const { return display_ ? ConnectionNumber(dpy(display_)) : -1; }

void XKeySource::read(const std::function<void(const XKeyEvent&)>& on_event) {
  if (!display_) return;
  Display* d = dpy(display_);
  XIC ic = xic(input_context_);
  while (XPending(d)) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);  // the layout was changed (setxkbmap)
      continue;
    }
    if (event.type == FocusIn || event.type == FocusOut) {
      if (ic) (event.type == FocusIn ? XSetICFocus : XUnsetICFocus)(ic);
      on_event({XKeyEvent::FocusChange});
      continue;
    }
    if (event.type == KeyRelease) {
      on_event({XKeyEvent::Release, event.xkey.keycode});
      if (ic) XFilterEvent(&event, None);
      continue;
    }
    if (event.type != KeyPress) {
      if (ic) XFilterEvent(&event, None);  // an input method server's own messages
      continue;
    }
    // XLookupString gives the key symbol after Shift, Caps Lock, Num Lock and AltGr; its
    // character is not used (it can't tell a dead key from its accent).
    char chars[16];
    KeySym keysym = NoSymbol;
    XLookupString(&event.xkey, chars, sizeof chars, &keysym, nullptr);
    // Dead keys stay out of the input method, which would join them into letters the key
    // reader can't take; everything else goes through it, and what it takes (the keys of a
    // Compose sequence) comes back as the sequence's character.
    if (ic && !is_dead_keysym(keysym) && XFilterEvent(&event, None)) continue;
    if (ic && event.xkey.keycode == 0) {
      // What the input method made: a character, with or without a key symbol of its own.
      Status status = 0;
      int length = Xutf8LookupString(ic, &event.xkey, chars, sizeof chars - 1, &keysym, &status);
      if (status == XLookupChars) keysym = keysym_of_utf8(chars, length);
      else if (status != XLookupKeySym && status != XLookupBoth) keysym = NoSymbol;
    }
    on_event({XKeyEvent::Press, event.xkey.keycode, keysym, modifiers_of(event.xkey.state)});
  }
}

}  // namespace con::window
