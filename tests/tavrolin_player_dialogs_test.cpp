// Whole-program test of the dialogs the full-screen player opens, under a window manager: Save
// as..., its question whether to replace a file, the message of a save that failed and the print
// preview come up in front of the player, where the user sees them, not under it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/wait_until.h"

namespace {

// A bitmap of width × height in one colour (24 bits a pixel, bottom-up rows).
std::string bitmap(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
  const int row = (width * 3 + 3) / 4 * 4;
  const uint32_t size = uint32_t(54 + row * height);
  std::string out;
  auto put = [&out](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
  };
  out += "BM";
  put(size, 4), put(0, 4), put(54, 4);
  put(40, 4), put(uint32_t(width), 4), put(uint32_t(height), 4), put(1, 2), put(24, 2);
  put(0, 4), put(uint32_t(row * height), 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) out += {char(blue), char(green), char(red)};
    out.append(size_t(row - width * 3), '\0');
  }
  return out;
}

std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// Between two looks at what the X server shows: each look runs X tools, so they come 50 ms apart.
constexpr test_support::Pause kBetweenLooks{std::chrono::milliseconds(50)};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// An X server of its own whose screen the test reads as the user sees it (the server keeps its
// frame buffer in a file), with the openbox window manager on it.
class ManagedScreen {
 public:
  explicit ManagedScreen(const std::filesystem::path& frame_folder) : frame_(frame_folder / "Xvfb_screen0") {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      dup2(pipe_ends[1], 3);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-fbdir", frame_folder.c_str(),
             "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipe_ends[1]);
    std::string number;
    char c = 0;
    while (server_ > 0 && read(pipe_ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_ends[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    manager_ = fork();
    if (manager_ == 0) {
      setenv("DISPLAY", display_.c_str(), 1);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    // The manager runs once it names itself on the root window.
    managed_ = test_support::WaitUntil(
        [this] { return !x("xprop -root _NET_SUPPORTING_WM_CHECK | grep -o 'window id'").empty(); },
        kBetweenLooks);
  }
  ~ManagedScreen() {
    for (pid_t pid : {manager_, server_})
      if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
  }
  bool ready() const { return !display_.empty() && managed_; }
  const std::string& display() const { return display_; }

  // Runs an X tool on this screen and answers its output.
  std::string x(const std::string& command) const {
    return output_of("DISPLAY=" + display_ + " " + command + " 2>/dev/null");
  }
  // The visible windows whose title matches the pattern, by id.
  std::vector<std::string> windows(const std::string& pattern) const {
    std::vector<std::string> ids;
    std::istringstream in(x("xdotool search --onlyvisible --name '" + pattern + "'"));
    for (std::string id; in >> id;) ids.push_back(id);
    return ids;
  }
  Rect geometry(const std::string& id) const {
    Rect r;
    std::istringstream in(x("xdotool getwindowgeometry --shell " + id));
    for (std::string line; std::getline(in, line);) {
      const size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      const int value = std::atoi(line.c_str() + eq + 1);
      const std::string key = line.substr(0, eq);
      if (key == "X") r.x = value;
      if (key == "Y") r.y = value;
      if (key == "WIDTH") r.width = value;
      if (key == "HEIGHT") r.height = value;
    }
    return r;
  }

  // The share of the rectangle's pixels (its inner part, without a frame) that show the colour
  // 0xRRGGBB on the screen now.
  double share_of(const Rect& r, uint32_t colour) const {
    std::ifstream in(frame_, std::ios::binary);
    const std::string fb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto be32 = [&fb](size_t at) {
      return uint32_t(uint8_t(fb[at])) << 24 | uint32_t(uint8_t(fb[at + 1])) << 16 |
             uint32_t(uint8_t(fb[at + 2])) << 8 | uint32_t(uint8_t(fb[at + 3]));
    };
    if (fb.size() < 100) return 0;
    const uint32_t header = be32(0), width = be32(16), height = be32(20), byte_order = be32(28);
    const uint32_t bits = be32(44), line = be32(48), colours = be32(76);
    const size_t data = size_t(header) + size_t(colours) * 12;
    if (bits != 32) return 0;
    int same = 0, all = 0;
    for (int y = r.y + 10; y < r.y + r.height - 10; y += 3)
      for (int x = r.x + 10; x < r.x + r.width - 10; x += 3) {
        if (x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height) continue;
        const size_t at = data + size_t(y) * line + size_t(x) * 4;
        if (at + 4 > fb.size()) continue;
        uint32_t pixel = 0;
        for (int i = 0; i < 4; ++i)
          pixel |= uint32_t(uint8_t(fb[at + size_t(byte_order == 0 ? i : 3 - i)])) << (8 * i);
        ++all;
        if ((pixel & 0xFFFFFF) == colour) ++same;
      }
    return all == 0 ? 0 : double(same) / all;
  }

 private:
  std::filesystem::path frame_;
  pid_t server_ = -1, manager_ = -1;
  std::string display_;
  bool managed_ = false;
};

// A window that has newly come up with this title (one of ids_before excluded), or empty.
std::string new_window(const ManagedScreen& screen, const std::string& pattern, const std::vector<std::string>& before) {
  for (const std::string& id : screen.windows(pattern))
    if (std::find(before.begin(), before.end(), id) == before.end()) return id;
  return {};
}

TEST(PlayerDialogs, SaveAsItsQuestionItsMessageAndPrintComeUpInFrontOfThePlayer) {
  if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v openbox >/dev/null") != 0)
    GTEST_SKIP() << "Xvfb, xdotool and openbox are needed (scripts/setup.sh installs them)";
  headless::ProgramFolder folder;
  folder.copy_program("Tavrolin");
  folder.make_folder("home");
  folder.make_folder("frames");
  folder.write_file("shown.bmp", bitmap(40, 30, 0, 200, 0));
  folder.write_file("earlier.bmp", "an earlier file");
  ManagedScreen screen(folder.path("frames"));
  ASSERT_TRUE(screen.ready()) << "no X server with a window manager could start";

  headless::RunOptions options = headless::tavrolin_options(folder);
  options.environment["QT_QPA_PLATFORM"] = "xcb";
  options.environment["DISPLAY"] = screen.display();
  options.arguments = {folder.path("shown.bmp").string()};
  // The picture cannot be written whole (as on a full disk): the save ends with a message.
  options.file_size_limit = 1024;
  options.time_limit_seconds = 120;
  const headless::Running running = folder.start("Tavrolin", {}, options);
  ASSERT_GT(running.pid, 0);

  // What the test looks for, in order; the first that does not come ends the look.
  std::string failed;
  auto expect = [&failed](bool condition, const std::string& what) {
    if (!condition && failed.empty()) failed = what;
    return failed.empty();
  };
  const uint32_t black = 0x000000;  // the player's background
  const Rect whole{0, 0, 800, 600};
  std::string main_window;
  expect(test_support::WaitUntil(
             [&] { return !(main_window = new_window(screen, "^Tavrolin - ", {})).empty(); },
             kBetweenLooks),
         "the main window with the picture");
  screen.x("xdotool mousemove 799 599");
  if (failed.empty()) {
    screen.x("xdotool windowactivate --sync " + main_window + " key ctrl+f");
    expect(test_support::WaitUntil([&] { return screen.share_of(whole, black) > 0.9; },
                                   kBetweenLooks),
           "the full-screen player");
  }
  // A window of that title that was not there before comes up, and then shows in front of the
  // player (hardly any of its inside in the player's black).
  auto comes_up = [&](const std::string& pattern, const std::vector<std::string>& known, const std::string& what) {
    std::string id;
    if (failed.empty() &&
        expect(test_support::WaitUntil(
                   [&] { return !(id = new_window(screen, pattern, known)).empty(); },
                   kBetweenLooks),
               what + " mapped"))
      expect(test_support::WaitUntil(
                 [&] { return screen.share_of(screen.geometry(id), black) < 0.2; }, kBetweenLooks),
             what + " in front of the player");
    return id;
  };
  // Keys go to the window that has the focus: each is typed once that window is the active one,
  // which a loaded machine may take a while to make it.
  auto active = [&](const std::string& id, const std::string& what) {
    return failed.empty() && expect(test_support::WaitUntil([&] {
                                      const std::string now = screen.x("xdotool getactivewindow");
                                      return !id.empty() && now.substr(0, now.find('\n')) == id;
                                    }, kBetweenLooks),
                                    what + " active");
  };
  const std::vector<std::string> dialogs = screen.windows("^Save As$");
  const std::vector<std::string> players = screen.windows("^Tavrolin$");
  // The player, which has the focus once it is up.
  std::string player;
  if (failed.empty())
    expect(test_support::WaitUntil([&] {
             player = screen.x("xdotool getactivewindow");
             player = player.substr(0, player.find('\n'));
             return !player.empty() && player != main_window;
           }, kBetweenLooks),
           "the player's window active");
  if (active(player, "the player")) screen.x("xdotool key ctrl+s");
  const std::string dialog = comes_up("^Save As$", dialogs, "the Save As dialog");
  if (active(dialog, "the Save As dialog")) {
    screen.x("xdotool type --delay 10 '" + folder.path("earlier.bmp").string() + "'");
    screen.x("xdotool key Return");
  }
  std::vector<std::string> known = dialogs;
  known.push_back(dialog);
  const std::string question = comes_up("^Save As$", known, "the question whether to replace the file");
  if (active(question, "the question")) screen.x("xdotool key alt+y");
  const std::string message = comes_up("^Tavrolin$", players, "the message of the failed save");
  // The print preview of the player's picture too.
  const std::vector<std::string> previews = screen.windows("^Print");
  if (active(message, "the message")) {
    screen.x("xdotool key Return");
    test_support::WaitUntil([&] { return screen.windows("^Tavrolin$").size() == players.size(); },
                            kBetweenLooks);
    if (active(player, "the player again")) screen.x("xdotool key ctrl+p");
  }
  comes_up("^Print", previews, "the print preview");
  // What the screen held when a look failed: the focused window and the named ones.
  const std::string screen_then =
      failed.empty() ? ""
                     : "\nfocused: " + screen.x("xdotool getactivewindow") + "windows: " +
                           screen.x("sh -c 'for w in $(xdotool search --onlyvisible --name .); do echo $w "
                                    "$(xdotool getwindowname $w); done'");
  kill(running.pid, SIGTERM);
  const headless::Result r = folder.finish(running);
  EXPECT_TRUE(failed.empty()) << "not seen: " << failed << "\n" << r.stderr_text << screen_then;
  // Qt takes the thread that makes its first object for the main one: a thread started before
  // the application object would leave the windows' events to a thread that ends.
  EXPECT_EQ(r.stderr_text.find("not created in the main() thread"), std::string::npos) << r.stderr_text;
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(folder.read_file("earlier.bmp"), "an earlier file");
}

}  // namespace
