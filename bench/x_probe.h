// Watching a program's window from outside, as a user's eye would: a private Xvfb server with a
// black root, and probes over its own X connection for the first top-level window mapped and
// for a pixel of the screen.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "bench/bench_process.h"

namespace bench {

// A window can go between listing the root's children and asking for its attributes (a program
// ended, or a toolkit's short-lived window): that answer is an error to pass over, whereas Xlib's
// own handler would end the benchmark.
inline int PassOverXErrors(Display*, XErrorEvent*) { return 0; }

class XServer {
 public:
  // Starts Xvfb on the first free display from :91 with one screen of width x height.
  XServer(int width, int height) {
    XSetErrorHandler(PassOverXErrors);
    // The programs watched on it are ended with their helpers (watch_appearance), which this
    // process then adopts.
    become_subreaper();
    for (int number = 91; number < 140 && display_ == nullptr; ++number) {
      const std::string name = ":" + std::to_string(number);
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
          std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
        continue;
      pid_ = spawn({"Xvfb", name, "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
                    "-br", "-nolisten", "tcp"},
                   {});
      if (pid_ < 0) return;
      for (double start = now(); display_ == nullptr && now() - start < 10;) {
        display_ = XOpenDisplay(name.c_str());
        if (display_ == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (display_ != nullptr) {
        name_ = name;
      } else {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
      }
    }
  }
  ~XServer() {
    if (display_ != nullptr) XCloseDisplay(display_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool ok() const { return display_ != nullptr; }
  // "DISPLAY=:N", for the programs started on it.
  std::string environment() const { return "DISPLAY=" + name_; }

  // The first viewable top-level window larger than a pixel; false when there is none.
  bool mapped_window(XWindowAttributes& found) const {
    Window root_back, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root_back, &parent, &children, &count)) return false;
    bool any = false;
    for (unsigned i = 0; i < count && !any; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable && a.width > 1 &&
          a.height > 1 && a.c_class == InputOutput) {
        found = a;
        any = true;
      }
    }
    if (children != nullptr) XFree(children);
    return any;
  }

  // Whether any program still has a window on the server (the probe makes none).
  bool any_window() const {
    Window root_back, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root_back, &parent, &children, &count)) return false;
    if (children != nullptr) XFree(children);
    return count > 0;
  }

  // The screen's pixel at (x, y) as 0xRRGGBB.
  unsigned long pixel(int x, int y) const {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
  }

 private:
  Display* display_ = nullptr;
  pid_t pid_ = -1;
  std::string name_;
};

struct Appearance {
  bool ok = false;
  double mapped = 0;   // seconds from the start to a mapped top-level window
  double painted = 0;  // to the first pixel the program drew in it (the root is black)
  double peak_mb = 0;
};

// Starts a program on the server and watches, every half millisecond, for its window to be
// mapped and then for its first painted pixel: the window's centre, or `at` when given, no
// longer black. The program is ended then.
inline Appearance watch_appearance(const XServer& x, const std::vector<std::string>& command,
                                   std::vector<std::string> env, int at_x = -1, int at_y = -1,
                                   double limit_seconds = 60) {
  Appearance seen;
  env.push_back(x.environment());
  const double start = now();
  const pid_t pid = spawn(command, env, "/dev/null", true);
  if (pid < 0) return seen;
  for (;;) {
    XWindowAttributes window;
    if (seen.mapped == 0 && x.mapped_window(window)) {
      seen.mapped = now() - start;
      if (at_x < 0) {
        at_x = window.x + window.width / 2;
        at_y = window.y + window.height / 2;
      }
    }
    if (seen.mapped > 0 && x.pixel(at_x, at_y) != 0) {
      seen.painted = now() - start;
      seen.peak_mb = peak_mb_of(pid);
      seen.ok = true;
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (now() - start > limit_seconds) break;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  end_group(pid);
  // The server frees an ended program's windows, pictures and shared memory when it finds the
  // connection closed, on its only thread: a program started before that would wait behind it.
  // The next start waits until they are gone.
  for (const double ended = now(); x.any_window() && now() - ended < limit_seconds;)
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  return seen;
}

}  // namespace bench
