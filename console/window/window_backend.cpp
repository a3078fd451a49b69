// The window backend: FreeGLUT owns the main thread (window, keyboard, redraw timer); the
// program runs on a thread of its own and talks to the window only through the runtime's screen
// model and key buffer and the few flags below. Every GLUT call happens on the main thread.
#include "console/window/window_backend.h"

#include <GL/freeglut.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "console/internal.h"
#include "console/window/error_box.h"
#include "console/window/key_map.h"
#include "console/window/text_renderer.h"
#include "console/window/tone_player.h"
#include "console/window/vga_font.h"

extern char** environ;

namespace con {
namespace {

using Clock = std::chrono::steady_clock;

// Exit code when the user closes the window (the same as the headless backend's).
constexpr int kWindowClosedExitCode = 3;
constexpr unsigned kTimerMilliseconds = 25;                      // redraw check, 40 Hz
constexpr auto kCursorBlinkHalfPeriod = std::chrono::milliseconds(250);
constexpr auto kTextBlinkHalfPeriod = std::chrono::milliseconds(450);
constexpr auto kPollWait = std::chrono::milliseconds(20);

class WindowBackend final : public Backend {
 public:
  // ---- program thread ----
  void screen_changed() override { dirty_ = true; }

  void await_key(bool blocking) override {
    std::unique_lock lock(mutex_);
    auto key_ready = [] { return detail::key_waiting(); };
    if (blocking) key_arrived_.wait(lock, key_ready);
    else key_arrived_.wait_for(lock, kPollWait, key_ready);
  }

  void pause(std::optional<double> seconds) override {
    std::unique_lock lock(mutex_);
    auto key_ready = [] { return detail::key_waiting(); };
    if (!seconds) {
      key_arrived_.wait(lock, key_ready);
    } else if (*seconds > 0) {
      auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(std::min(*seconds, 1e9)));
      key_arrived_.wait_until(lock, until, key_ready);
    }
  }

  void tone(double hertz, double ticks) override { tones_.play(hertz, ticks); }

  void shell(const std::string&, const std::vector<std::string>& argv) override {
    if (argv.empty()) return;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return;
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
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
    dialog_choice_ = window::ErrorChoice::None;
    dirty_ = true;
    dialog_answered_.wait(lock, [this] { return dialog_choice_ != window::ErrorChoice::None; });
    dialog_open_ = false;
    dirty_ = true;
    return dialog_choice_ == window::ErrorChoice::Continue;
  }

  [[noreturn]] void end(int exit_code) override {
    std::fflush(nullptr);
    std::_Exit(exit_code);
  }

  void program_finished() { finished_ = true; }
  bool finished() const { return finished_; }

  // ---- GLUT thread ----
  void key(const std::string& text) {
    if (text.empty()) return;
    {
      std::lock_guard lock(mutex_);
      if (dialog_open_) {
        // The dialog takes the keys typed while it shows; they never reach the program.
        window::ErrorChoice choice = window::error_choice_for_key(text);
        if (choice != window::ErrorChoice::None && dialog_choice_ == window::ErrorChoice::None) {
          dialog_choice_ = choice;
          dialog_answered_.notify_all();
        }
        return;
      }
    }
    detail::push_key(text);
    std::lock_guard lock(mutex_);
    key_arrived_.notify_all();
  }

  void display() {
    ScreenSnapshot screen = detail::snapshot();
    {
      std::lock_guard lock(mutex_);
      if (dialog_open_) window::draw_error_box(screen, dialog_number_, dialog_message_);
    }
    window::BlinkPhase phase = blink_phase();
    last_info_ = window::render_screen(screen, window::kVgaFont, phase, pixels_);
    last_phase_ = phase;

    int width = glutGet(GLUT_WINDOW_WIDTH), height = glutGet(GLUT_WINDOW_HEIGHT);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, window::kPixelWidth, window::kPixelHeight, GL_RGB,
                    GL_UNSIGNED_BYTE, pixels_.data());
    const float u = float(window::kPixelWidth) / kTextureWidth;
    const float v = float(window::kPixelHeight) / kTextureHeight;
    // The picture's first row is the top of the window.
    glBegin(GL_QUADS);
    glTexCoord2f(0, v); glVertex2f(-1, -1);
    glTexCoord2f(u, v); glVertex2f(1, -1);
    glTexCoord2f(u, 0); glVertex2f(1, 1);
    glTexCoord2f(0, 0); glVertex2f(-1, 1);
    glEnd();
    glutSwapBuffers();
  }

  void setup_gl() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> blank(size_t(kTextureWidth) * kTextureHeight * 3, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTextureWidth, kTextureHeight, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, blank.data());
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glClearColor(0, 0, 0, 1);
  }

  // Called by the timer: leave when the program is done, redraw when something changed.
  void tick() {
    if (finished_) {
      glutLeaveMainLoop();
      return;
    }
    window::BlinkPhase phase = blink_phase();
    bool blink_changed =
        (last_info_.has_blinking_text && phase.text_shown != last_phase_.text_shown) ||
        (last_info_.cursor_blinks && phase.cursor_shown != last_phase_.cursor_shown);
    if (dirty_.exchange(false) || blink_changed) glutPostRedisplay();
  }

 private:
  static constexpr int kTextureWidth = 1024, kTextureHeight = 512;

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
  window::ErrorChoice dialog_choice_ = window::ErrorChoice::None;

  std::atomic<bool> dirty_ = true;
  std::atomic<bool> finished_ = false;
  window::TonePlayer tones_;

  // GLUT thread only.
  const Clock::time_point start_ = Clock::now();
  std::vector<uint8_t> pixels_;
  window::FrameInfo last_info_;
  window::BlinkPhase last_phase_;
  GLuint texture_ = 0;
};

WindowBackend* g_backend = nullptr;

void on_display() { g_backend->display(); }
void on_keyboard(unsigned char ch, int, int) {
  g_backend->key(window::key_text_from_char(ch, glutGetModifiers()));
}
void on_special(int key, int, int) {
  g_backend->key(window::key_text_from_special(key, glutGetModifiers()));
}
void on_timer(int) {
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
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowSize(window::kPixelWidth, window::kPixelHeight);
  glutCreateWindow("Untitled");
  backend.setup_gl();
  glutDisplayFunc(on_display);
  glutKeyboardFunc(on_keyboard);
  glutSpecialFunc(on_special);
  glutCloseFunc(on_close);
  glutTimerFunc(kTimerMilliseconds, on_timer, 0);

  std::thread program_thread([program] {
    program();
    g_backend->program_finished();
  });
  glutMainLoop();
  program_thread.join();
  return 0;
}

}  // namespace con
