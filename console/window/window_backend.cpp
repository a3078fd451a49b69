// The window backend: FreeGLUT owns the main thread (window, redraws), which also reads the
// window's key presses from the X server (x_key_source.h) and joins dead keys; the
// program runs on a thread of its own and talks to the window only through the runtime's screen
// model and key buffer and the few flags below. Every GLUT call happens on the main thread.
#include "console/window/window_backend.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "console/internal.h"
#include "console/window/error_box.h"
#include "console/window/key_map.h"
#include "console/window/text_renderer.h"
#include "console/window/tone_player.h"
#include "console/window/vga_font.h"
#include "console/window/x_key_source.h"

extern char** environ;

namespace con {
namespace {

using Clock = std::chrono::steady_clock;

// Exit code when the user closes the window (the same as the headless backend's).
constexpr int kWindowClosedExitCode = 3;
// At most one redraw in this time, however fast the program changes the screen (60 Hz).
constexpr auto kMinFramePeriod = std::chrono::milliseconds(16);
// Used only when the window's X connection cannot be watched directly: how often a GLUT timer
// looks for changes.
constexpr unsigned kTimerMilliseconds = 30;
constexpr auto kCursorBlinkHalfPeriod = std::chrono::milliseconds(250);
constexpr auto kTextBlinkHalfPeriod = std::chrono::milliseconds(450);
constexpr auto kPollWait = std::chrono::milliseconds(20);
// Repaints the whole window now and then, in case the window system's request to repaint an
// uncovered part came together with one of the backend's own partial redraws.
constexpr auto kFullRefreshPeriod = std::chrono::seconds(5);

class WindowBackend final : public Backend {
 public:
  // ---- program thread ----
  void screen_changed() override { mark_dirty(); }

  void await_key(bool blocking) override {
    std::unique_lock lock(mutex_);
    auto key_ready = [this] { return detail::key_waiting() || !held_keys_.empty(); };
    if (blocking) key_arrived_.wait(lock, key_ready);
    else key_arrived_.wait_for(lock, kPollWait, key_ready);
    hand_over_held_key();
  }

  void pause(std::optional<double> seconds) override {
    std::unique_lock lock(mutex_);
    hand_over_held_key();
    auto key_ready = [] { return detail::key_waiting(); };
    if (!seconds) {
      key_arrived_.wait(lock, key_ready);
    } else if (*seconds > 0) {
      auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(std::min(*seconds, 1e9)));
      key_arrived_.wait_until(lock, until, key_ready);
    }
  }

  void ignore_held_keys() override {
    std::lock_guard lock(mutex_);
    ignored_keycodes_ = down_keycodes_;
  }

  void tone(double hertz, double ticks) override { tones_.play(hertz, ticks); }

  int shell(const std::string&, const std::vector<std::string>& argv) override {
    constexpr int kNotStarted = 127;  // the shell's status for a command it could not run
    if (argv.empty()) return kNotStarted;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return kNotStarted;
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited < 0) return kNotStarted;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }

  std::tm now() override {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
  }

  bool error_dialog(int number, const std::string& message) override {
    std::unique_lock lock(mutex_);
    dialog_open_ = true;
    dialog_number_ = number;
    dialog_message_ = message;
    dialog_choice_ = window::ErrorChoice::Undecided;
    ignored_keycodes_ = down_keycodes_;  // a key held since before the dialog doesn't answer it
    mark_dirty();
    dialog_answered_.wait(lock, [this] { return dialog_choice_ != window::ErrorChoice::Undecided; });
    dialog_open_ = false;
    mark_dirty();
    return dialog_choice_ == window::ErrorChoice::Continue;
  }

  [[noreturn]] void end(int exit_code) override {
    std::fflush(nullptr);
    std::_Exit(exit_code);
  }

  void program_finished() {
    finished_ = true;
    wake_window();
  }
  bool finished() const { return finished_; }

  // ---- GLUT thread ----
  // The key texts of one key press. The first goes into the key buffer at once. A second one
  // (the key after an accent it could not join) is held until the program next waits for a
  // key: both arrive together, and the key reader's type-ahead flush before its next key would
  // throw the second away. Keys typed while one is held queue behind it, keeping their order.
  void keys(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) key(texts[i], i > 0);
  }

  void key(const std::string& text, bool hold = false) {
    if (text.empty()) return;
    std::lock_guard lock(mutex_);
    if (dialog_open_) {
      // The dialog takes the keys typed while it shows; they never reach the program.
      window::ErrorChoice choice = window::error_choice_for_key(text);
      if (choice != window::ErrorChoice::Undecided && dialog_choice_ == window::ErrorChoice::Undecided) {
        dialog_choice_ = choice;
        dialog_answered_.notify_all();
      }
      return;
    }
    if (hold || !held_keys_.empty()) {
      if (held_keys_.size() < kMaxHeldKeys) held_keys_.push_back(text);
    } else {
      detail::push_key(text);
    }
    key_arrived_.notify_all();
  }

  // One key event of the window's X connection. A key that repeats while held gives its key
  // texts again, unless the program showed a prompt since the key went down.
  void x_key_event(const window::XKeyEvent& event) {
    if (event.kind != window::XKeyEvent::Press) {
      std::lock_guard lock(mutex_);
      if (event.kind == window::XKeyEvent::Release) {
        down_keycodes_.erase(event.keycode);
        ignored_keycodes_.erase(event.keycode);
      } else {
        // Keys released while another window had the focus never report it.
        down_keycodes_.clear();
        ignored_keycodes_.clear();
      }
      return;
    }
    if (event.keycode != 0) {
      std::lock_guard lock(mutex_);
      const bool repeat = !down_keycodes_.insert(event.keycode).second;
      if (repeat && ignored_keycodes_.count(event.keycode)) return;
    }
    keys(composer_.press(event.keysym, event.modifiers));
  }

  void display() {
    ScreenSnapshot screen = detail::snapshot();
    {
      std::lock_guard lock(mutex_);
      if (dialog_open_) window::draw_error_box(screen, dialog_number_, dialog_message_);
    }
    window::BlinkPhase phase = blink_phase();
    // The texture keeps the whole picture; only the cells that look different are drawn again.
    std::optional<window::CellRect> area;
    if (!have_frame_) area = window::CellRect{0, 24, 0, 79};
    else area = window::changed_cells(last_screen_, last_phase_, screen, phase);
    last_info_ = window::render_screen(screen, window::kVgaFont, phase, pixels_, area);
    last_screen_ = screen;
    last_phase_ = phase;
    have_frame_ = true;
    if (area) {
      const int x = area->first_column * window::kCellWidth;
      const int y = area->first_row * window::kCellHeight;
      const int w = (area->last_column - area->first_column + 1) * window::kCellWidth;
      const int h = (area->last_row - area->first_row + 1) * window::kCellHeight;
      glBindTexture(GL_TEXTURE_2D, texture_);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, window::kPixelWidth);
      glPixelStorei(GL_UNPACK_SKIP_PIXELS, x);
      glPixelStorei(GL_UNPACK_SKIP_ROWS, y);
      glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels_.data());
    }

    // The window shows the texture on a single (front) buffer. A redraw the backend asked for
    // itself repaints only the cells that changed; any other (the window was uncovered or
    // resized), the first after the window was hidden or covered and the periodic refresh
    // repaint everything.
    bool whole = !own_redraw_ || shown_again_ || Clock::now() >= next_full_refresh_;
    own_redraw_ = false;
    redraw_asked_ = false;
    shown_again_ = false;
    if (whole) {
      next_full_refresh_ = Clock::now() + kFullRefreshPeriod;
      draw_cells(window::CellRect{0, 24, 0, 79});
    } else if (area) {
      draw_cells(*area);
    }
    glFlush();
  }

  // Draws the texture's part for a block of cells at its place in the window (scaled with it).
  void draw_cells(const window::CellRect& area) {
    glViewport(0, 0, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    const float left = float(area.first_column * window::kCellWidth);
    const float right = float((area.last_column + 1) * window::kCellWidth);
    const float top = float(area.first_row * window::kCellHeight);
    const float bottom = float((area.last_row + 1) * window::kCellHeight);
    auto vx = [](float px) { return px / window::kPixelWidth * 2 - 1; };
    auto vy = [](float py) { return 1 - py / window::kPixelHeight * 2; };  // row 0 at the top
    auto tu = [](float px) { return px / kTextureWidth; };
    auto tv = [](float py) { return py / kTextureHeight; };
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBegin(GL_QUADS);
    glTexCoord2f(tu(left), tv(bottom)); glVertex2f(vx(left), vy(bottom));
    glTexCoord2f(tu(right), tv(bottom)); glVertex2f(vx(right), vy(bottom));
    glTexCoord2f(tu(right), tv(top)); glVertex2f(vx(right), vy(top));
    glTexCoord2f(tu(left), tv(top)); glVertex2f(vx(left), vy(top));
    glEnd();
  }

  void setup_gl() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> blank(size_t(kTextureWidth) * kTextureHeight * 3, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTextureWidth, kTextureHeight, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, blank.data());
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glClearColor(0, 0, 0, 1);
  }

  // The window's loop. It sleeps until an X event comes, the program changes the screen (it
  // wakes the loop through an eventfd) or a blink is due, so a program waiting for a key costs
  // next to nothing.
  // Call once the window exists and before the program starts.
  // True when the window's key presses are read from X directly (the window's GL drawable is
  // its X window); otherwise the caller takes them from FreeGLUT, without dead keys.
  bool prepare_loop() {
    display_ = glXGetCurrentDisplay();
    wake_fd_ = display_ ? eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC) : -1;
    return wake_fd_ >= 0 && x_keys_.open(glXGetCurrentDrawable());
  }

  void run_loop() {
    Display* display = display_;
    if (wake_fd_ < 0) {
      glutTimerFunc(kTimerMilliseconds, on_timer, 0);
      glutMainLoop();
      return;
    }
    pollfd fds[3] = {{ConnectionNumber(display), POLLIN, 0}, {wake_fd_, POLLIN, 0},
                     {x_keys_.fd(), POLLIN, 0}};
    const nfds_t fd_count = x_keys_.fd() >= 0 ? 3 : 2;
    for (;;) {
      glutMainLoopEvent();  // X events, then the redraw if one was asked for
      x_keys_.read([this](const window::XKeyEvent& event) { x_key_event(event); });
      if (finished_) return;
      Clock::time_point wake_at = Clock::time_point::max();
      if (check_redraw(wake_at)) continue;
      if (XPending(display)) continue;  // events already read into Xlib's queue
      int timeout = -1;
      if (wake_at != Clock::time_point::max()) {
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake_at - Clock::now());
        timeout = int(std::clamp<long long>(wait.count(), 0, 60'000));
      }
      poll(fds, fd_count, timeout);
      uint64_t count;
      if (read(wake_fd_, &count, sizeof count) < 0) {
        // nothing to take: the wake-up came from X or the time
      }
    }
  }

  // The window was minimised, unmapped, covered or shown again (FreeGLUT's window status).
  // Once it shows, a redraw is asked for anew, whether or not FreeGLUT kept the one pending.
  void window_status(int status) {
    if (status == GLUT_HIDDEN || status == GLUT_FULLY_COVERED) {
      shown_again_ = true;
    } else {
      redraw_asked_ = false;
      dirty_ = true;
    }
  }

  // Fallback when the X connection can't be watched: the same check on a GLUT timer.
  void tick() {
    if (finished_) {
      glutLeaveMainLoop();
      return;
    }
    Clock::time_point unused;
    check_redraw(unused);
  }

 private:
  static constexpr int kTextureWidth = 1024, kTextureHeight = 512;
  // As many as the key buffer holds.
  static constexpr size_t kMaxHeldKeys = 15;

  static void on_timer(int);

  // Caller holds mutex_. Moves the oldest held key into the empty key buffer.
  void hand_over_held_key() {
    if (held_keys_.empty() || detail::key_waiting()) return;
    detail::push_key(held_keys_.front());
    held_keys_.pop_front();
  }

  void mark_dirty() {
    if (!dirty_.exchange(true)) wake_window();
  }

  void wake_window() {
    if (wake_fd_ >= 0) {
      uint64_t one = 1;
      if (write(wake_fd_, &one, sizeof one) < 0) {
        // the counter is full, so the loop is awake anyway
      }
    }
  }

  // Asks for a redraw when the screen changed, a blink toggled or the periodic full refresh is
  // due, and returns true then; otherwise sets `wake_at` to when to look again (left as it is
  // when only an X event or the program can bring something to do).
  //
  // FreeGLUT draws only a window it can see: while the window is minimised, unmapped or fully
  // covered, a redraw asked for stays pending (and is made once the window shows again) and
  // display() is not called. Until then there is nothing to ask for; asking again on every
  // turn of the loop, as the blink and refresh times are only moved on by display(), would
  // spin a core for as long as the window stays hidden.
  bool check_redraw(Clock::time_point& wake_at) {
    if (redraw_asked_) return false;
    Clock::time_point now = Clock::now();
    window::BlinkPhase phase = blink_phase();
    bool blink_changed =
        (last_info_.has_blinking_text && phase.text_shown != last_phase_.text_shown) ||
        (last_info_.cursor_blinks && phase.cursor_shown != last_phase_.cursor_shown);
    bool changed = dirty_ && now - last_frame_ >= kMinFramePeriod;
    if (changed || blink_changed || now >= next_full_refresh_) {
      dirty_ = false;
      last_frame_ = now;
      own_redraw_ = true;
      redraw_asked_ = true;
      glutPostRedisplay();
      return true;
    }
    wake_at = next_full_refresh_;
    if (dirty_) wake_at = std::min(wake_at, last_frame_ + kMinFramePeriod);
    auto elapsed = now - start_;
    if (last_info_.cursor_blinks)
      wake_at = std::min(wake_at, start_ + (elapsed / kCursorBlinkHalfPeriod + 1) * kCursorBlinkHalfPeriod);
    if (last_info_.has_blinking_text)
      wake_at = std::min(wake_at, start_ + (elapsed / kTextBlinkHalfPeriod + 1) * kTextBlinkHalfPeriod);
    return false;
  }


  window::BlinkPhase blink_phase() const {
    auto elapsed = Clock::now() - start_;
    return {(elapsed / kTextBlinkHalfPeriod) % 2 == 0, (elapsed / kCursorBlinkHalfPeriod) % 2 == 0};
  }

  std::mutex mutex_;
  std::condition_variable key_arrived_;
  std::condition_variable dialog_answered_;
  bool dialog_open_ = false;
  int dialog_number_ = 0;
  std::string dialog_message_;
  window::ErrorChoice dialog_choice_ = window::ErrorChoice::Undecided;
  std::deque<std::string> held_keys_;
  // The X key codes down now, and those of them whose repeats are ignored.
  std::set<unsigned> down_keycodes_;
  std::set<unsigned> ignored_keycodes_;

  std::atomic<bool> dirty_ = true;
  std::atomic<bool> finished_ = false;
  window::TonePlayer tones_;

  // GLUT thread only.
  const Clock::time_point start_ = Clock::now();
  std::vector<uint8_t> pixels_;
  window::FrameInfo last_info_;
  ScreenSnapshot last_screen_;
  window::BlinkPhase last_phase_;
  bool have_frame_ = false;
  bool own_redraw_ = false;
  bool redraw_asked_ = false;  // a redraw was asked for and display() has not run since
  bool shown_again_ = false;   // the window was hidden or covered: the next redraw is whole
  Clock::time_point last_frame_;
  int wake_fd_ = -1;
  Display* display_ = nullptr;
  window::XKeySource x_keys_;
  window::KeyComposer composer_;
  Clock::time_point next_full_refresh_ = Clock::now();
  GLuint texture_ = 0;
};

WindowBackend* g_backend = nullptr;

void on_display() { g_backend->display(); }
void on_window_status(int status) { g_backend->window_status(status); }
void on_keyboard(unsigned char ch, int, int) {
  g_backend->key(window::key_text_from_char(ch, glutGetModifiers()));
}
void on_special(int key, int, int) {
  g_backend->key(window::key_text_from_special(key, glutGetModifiers()));
}
void WindowBackend::on_timer(int) {
  g_backend->tick();
  glutTimerFunc(kTimerMilliseconds, on_timer, 0);
}
// Closing the window ends the program at once, whatever it is doing. GLUT also calls this when
// it takes the window down after the program has finished; that is no reason to end early.
void on_close() {
  if (g_backend->finished()) return;
  std::fflush(nullptr);
  std::_Exit(kWindowClosedExitCode);
}

// Gives the window the program's name as its class (WM_CLASS), by which taskbars group its
// windows and match them with the desktop entry (StartupWMClass). FreeGLUT sets none.
void name_window_class() {
  Display* display = glXGetCurrentDisplay();
  GLXDrawable window = glXGetCurrentDrawable();
  if (!display || !window) return;
  XClassHint hint{program_invocation_short_name, program_invocation_short_name};
  XSetClassHint(display, window, &hint);
  XFlush(display);
}

}  // namespace

int run_window_program(void (*program)()) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr,
                 "%s: no X display to open the window on (DISPLAY is not set); "
                 "TEXTCON=headless runs without a window\n",
                 program_invocation_short_name);
    return 1;
  }
  static WindowBackend backend;  // the runtime keeps a pointer to it until the process ends
  g_backend = &backend;
  detail::install_backend(&backend);

  int argc = 1;
  char* argv[] = {program_invocation_short_name, nullptr};
  glutInit(&argc, argv);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
  glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE);
  glutInitWindowSize(window::kPixelWidth, window::kPixelHeight);
  glutCreateWindow("Untitled");
  name_window_class();
  backend.setup_gl();
  glutDisplayFunc(on_display);
  glutCloseFunc(on_close);
  glutWindowStatusFunc(on_window_status);
  if (!backend.prepare_loop()) {
    glutKeyboardFunc(on_keyboard);
    glutSpecialFunc(on_special);
  }
  std::thread program_thread([program] {
    program();
    g_backend->program_finished();
  });
  backend.run_loop();
  program_thread.join();
  return 0;
}

}  // namespace con
