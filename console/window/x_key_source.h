// The window's key presses read straight from the X server, each as its key symbol and the
// modifiers held.
//
// FreeGLUT hands a key press over as the character XLookupString gives it, and that gives a
// dead key as its spacing accent (the acute dead key as byte 180, the diaeresis as 168) with no
// way to tell it from the same sign typed alone; FreeGLUT uses no input method either. So the
// backend opens a connection of its own to the X server and listens to the window's key presses
// there. X lets several clients take a window's key presses, so nothing is taken from FreeGLUT,
// no FreeGLUT internals are touched, and no key can slip past between two readers of one queue.
//
// Compose sequences (the Compose key, then for example ' and a) go through the X input method
// of the user's locale, so they make what they make in other programs. Dead keys stay the
// backend's own (KeyComposer), which joins them the way the key reader expects.
#pragma once

#include <functional>

namespace con::window {

struct XKeyEvent {
  enum Kind {
    Press,       // a key went down, or auto-repeated while held
    Release,     // a key came up
    FocusChange  // the window gained or lost the keyboard focus: no key is known to be held
  };
  Kind kind = Press;
  unsigned keycode = 0;       // the physical key; 0 for what an input method made
  unsigned long keysym = 0;   // Press: the key symbol after Shift, Caps Lock and AltGr
  int modifiers = 0;          // Press: kShift, kCtrl, kAlt (key_map.h)
};

class XKeySource {
 public:
  XKeySource() = default;
  XKeySource(const XKeySource&) = delete;
  XKeySource& operator=(const XKeySource&) = delete;
  ~XKeySource();

  // Listens to the key presses of `window` (an X window id) on the display named by DISPLAY.
  // False when that cannot be done; the caller then takes keys from FreeGLUT. Call before other
  // threads start: the input method is opened in the user's locale, set for the moment.
  bool open(unsigned long window);
  // The connection's file descriptor, for poll; -1 when not open.
  int fd() const;
  // Reads every key event that has arrived, in order. Never blocks. A key held down repeats
  // as presses of the same key code with no release between them.
  void read(const std::function<void(const XKeyEvent&)>& on_event);

 private:
  void open_input_method(unsigned long window);

  void* display_ = nullptr;  // Display*, kept out of the header (Xlib's macros clash with code)
  void* input_method_ = nullptr;   // XIM
  void* input_context_ = nullptr;  // XIC
};

}  // namespace con::window
