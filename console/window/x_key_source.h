// The window's key presses read straight from the X server, each as its key symbol and the
// modifiers held.
//
// FreeGLUT hands a key press over as the character XLookupString gives it, and that gives a
// dead key as its spacing accent (the acute dead key as byte 180, the diaeresis as 168) with no
// way to tell it from the same sign typed alone; FreeGLUT uses no input method either. So the
// backend opens a connection of its own to the X server and listens to the window's key presses
// there. X lets several clients take a window's key presses, so nothing is taken from FreeGLUT,
// no FreeGLUT internals are touched, and no key can slip past between two readers of one queue.
#pragma once

#include <functional>

namespace con::window {

class XKeySource {
 public:
  XKeySource() = default;
  XKeySource(const XKeySource&) = delete;
  XKeySource& operator=(const XKeySource&) = delete;
  ~XKeySource();

  // Listens to the key presses of `window` (an X window id) on the display named by DISPLAY.
  // False when that cannot be done; the caller then takes keys from FreeGLUT.
  bool open(unsigned long window);
  // The connection's file descriptor, for poll; -1 when not open.
  int fd() const;
  // Reads every key press that has arrived, in order. Never blocks.
  void read(const std::function<void(unsigned long keysym, int modifiers)>& on_key);

 private:
  void* display_ = nullptr;  // Display*, kept out of the header (Xlib's macros clash with code)
};

}  // namespace con::window
