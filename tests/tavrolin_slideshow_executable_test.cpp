// Whole-program tests of slideshow executables: Tavrolin's unattended creation writes one from a
// file list, and the written file plays its slideshow at start and ends by itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/slideshow_rows.h"
#include "slideshow/core/table.h"
#include "tests/support/headless_run.h"
#include "tests/support/wait_until.h"

namespace {

constexpr char kMagic[] = "TAVSHOW1";

uint64_t little_endian_u64(const std::string& bytes, size_t at) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The table text appended to a slideshow executable, or empty text when the trailer is wrong.
std::string appended_text(const std::string& file, uint64_t* program_length = nullptr) {
  if (file.size() < 25 || file.compare(file.size() - 8, 8, kMagic) != 0) return {};
  const uint64_t program = little_endian_u64(file, file.size() - 24);
  const uint64_t text = little_endian_u64(file, file.size() - 16);
  if (program + text + 24 != file.size() || file[file.size() - 25] != '\0') return {};
  if (program_length) *program_length = program;
  return file.substr(program, text - 1);
}

// A picture row of a show written by hand: its stored name, the bytes of `file` (none when it
// cannot be read), its display time and black.
void add_row_by_hand(slideshow::class_table& table, const std::string& name, const std::string& file,
                     const std::string& display_time) {
  const int32_t row = table.row_count();
  table.set_cell_text(0, row, name);
  table.set_cell_from_file(1, row, file);
  table.set_cell_text(2, row, display_time);
  table.set_cell_text(3, row, "0");
  table.add_rows(1);
}

class SlideshowExecutable : public testing::Test {
 protected:
  void SetUp() override {
    folder_.copy_program("Tavrolin");
    folder_.copy_from_suite("AUXFILES/SOUNDMAP.PNG");
    folder_.make_folder("home");
    folder_.write_file("show.lvfl", folder_.path("AUXFILES/SOUNDMAP.PNG").string() + "\r\n");
  }

  headless::Result create(const std::vector<std::string>& arguments) {
    headless::RunOptions options = headless::tavrolin_options(folder_);
    options.arguments = arguments;
    return folder_.run_script("Tavrolin", "", options);
  }

  headless::ProgramFolder folder_;
};

TEST_F(SlideshowExecutable, UnattendedCreationWritesTheProgramAndTheShow) {
  const headless::Result r = create({"show.lvfl", "300", "255", "0", "0", "0", "show.exe"});
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_TRUE(folder_.exists("show.exe"));
  struct stat info {};
  ASSERT_EQ(stat(folder_.path("show.exe").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);

  const std::string program = folder_.read_file("Tavrolin");
  const std::string show = folder_.read_file("show.exe");
  uint64_t program_length = 0;
  const std::string text = appended_text(show, &program_length);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(program_length, program.size());
  EXPECT_EQ(show.compare(0, program.size(), program), 0);
  EXPECT_NE(text.find("<CLASS_TABLE_ROWS>8</CLASS_TABLE_ROWS>"), std::string::npos);
  EXPECT_NE(text.find("<CLASS_TABLE_COLUMN>SOUNDMAP.jpg</CLASS_TABLE_COLUMN>"), std::string::npos);
  EXPECT_NE(text.find("<CLASS_TABLE_COLUMN>300</CLASS_TABLE_COLUMN>"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 20), "</CLASS_TABLE_XML>\r\n");
}

TEST_F(SlideshowExecutable, TheWrittenShowPlaysAndEndsByItself) {
  ASSERT_EQ(create({"show.lvfl", "300", "0", "0", "0", "0", "show.exe"}).exit_code, 0);
  headless::ProgramFolder player;
  player.copy_program(folder_.path("show.exe").string());
  player.make_folder("home");
  const auto start = std::chrono::steady_clock::now();
  const headless::Result r = player.run_script("show.exe", "", headless::tavrolin_options(player));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  // One picture of 300 ms, no looping: the show ends after one interval.
  EXPECT_GE(seconds, 0.3);
  EXPECT_LT(seconds, 30);
  // The settings file stays unwritten in appended-slideshow mode.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(player.path("home")))
    EXPECT_NE(entry.path().filename(), "Tavrolin.ini") << entry.path();
}

TEST_F(SlideshowExecutable, AShowMadeByAShowCarriesOnlyTheProgramPart) {
  ASSERT_EQ(create({"show.lvfl", "300", "0", "0", "0", "0", "first.exe"}).exit_code, 0);
  headless::ProgramFolder second;
  second.copy_program(folder_.path("first.exe").string());
  second.copy_from_suite("AUXFILES/SOUNDMAP.PNG");
  second.make_folder("home");
  second.write_file("show.lvfl", second.path("AUXFILES/SOUNDMAP.PNG").string() + "\r\n" +
                                     second.path("AUXFILES/SOUNDMAP.PNG").string() + "\r\n");
  // A file list on the command line makes even a slideshow executable an unattended creator.
  headless::RunOptions options = headless::tavrolin_options(second);
  options.arguments = {"show.lvfl", "500", "0", "0", "0", "0", "second.exe"};
  const headless::Result r = second.run_script("first.exe", "", options);
  ASSERT_FALSE(r.timed_out);
  ASSERT_TRUE(second.exists("second.exe")) << r.stderr_text;
  uint64_t program_length = 0;
  const std::string text = appended_text(second.read_file("second.exe"), &program_length);
  EXPECT_EQ(program_length, folder_.read_file("Tavrolin").size());
  EXPECT_NE(text.find("<CLASS_TABLE_ROWS>9</CLASS_TABLE_ROWS>"), std::string::npos);
}

TEST_F(SlideshowExecutable, AnOutputThatCannotBeWrittenEndsWithExitCodeOne) {
  const headless::Result r = create({"show.lvfl", "300", "0", "0", "0", "0", "missing/show.exe"});
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.stderr_text.find("File error with: "), std::string::npos) << r.stderr_text;
  EXPECT_FALSE(folder_.exists("missing/show.exe"));
}

// A show whose table text was written by the program as it was before its table reader and
// writer were reworked still plays, and the writer of today still writes that very text.
std::string fixture(const char* name) {
  std::ifstream in(std::string(SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string trailer(uint64_t program, uint64_t text) {
  std::string out;
  for (uint64_t v : {program, text})
    for (int i = 0; i < 8; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  return out + kMagic;
}

TEST_F(SlideshowExecutable, AShowOfTheEarlierWriterStillPlaysAndTheTextIsUnchanged) {
  const std::string text = fixture("show_table_tiny.bin");
  ASSERT_FALSE(text.empty());
  const std::string program = folder_.read_file("Tavrolin");
  headless::ProgramFolder player;
  player.make_folder("home");
  player.write_file("old.exe", program + text + trailer(program.size(), text.size()));
  ASSERT_EQ(chmod(player.path("old.exe").c_str(), 0755), 0);
  const headless::Result r = player.run_script("old.exe", "", headless::tavrolin_options(player));
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;

  // The same picture and values give the same table text today.
  folder_.write_file("tiny.bmp", fixture("tiny.bmp"));
  folder_.write_file("tiny.lvfl", folder_.path("tiny.bmp").string() + "\r\n");
  ASSERT_EQ(create({"tiny.lvfl", "300", "0", "0", "0", "0", "show.exe"}).exit_code, 0);
  std::string today = appended_text(folder_.read_file("show.exe"));
  // The fixture was made from a file of another folder: only the name is stored.
  EXPECT_EQ(today + std::string(1, '\0'), text);
}

// A list with no usable picture makes no show and ends with exit code 1; an earlier show stays.
TEST_F(SlideshowExecutable, NoUsablePictureFailsAndKeepsAnEarlierShow) {
  ASSERT_EQ(create({"show.lvfl", "300", "0", "0", "0", "0", "show.exe"}).exit_code, 0);
  const std::string earlier = folder_.read_file("show.exe");
  folder_.write_file("missing.lvfl", folder_.path("no-such-picture.png").string() + "\r\n");
  folder_.write_file("empty.lvfl", "");
  folder_.write_file("binary.lvfl", std::string("\x01\x02\xff\0\x7f\x80", 6));
  for (const char* list : {"missing.lvfl", "empty.lvfl", "binary.lvfl"}) {
    for (const char* output : {"show.exe", "saver.scr"}) {
      const headless::Result r = create({list, "300", "0", "0", "0", "0", output});
      ASSERT_FALSE(r.timed_out);
      EXPECT_EQ(r.exit_code, 1) << list << " " << output;
      EXPECT_FALSE(folder_.exists("saver.scr")) << list;
    }
  }
  EXPECT_EQ(folder_.read_file("show.exe"), earlier);
}

// ---- Shows written by hand: no picture rows, names in an 8-bit code page -------------------

// A slideshow executable of the built program with the table of these picture rows (name and
// the file whose bytes are stored).
std::string show_of(const std::string& program,
                    const std::vector<std::pair<std::string, std::string>>& pictures,
                    const std::string& display_time = "300", bool loop = false) {
  slideshow::class_table table;
  slideshow::ShowOptions options;
  options.display_time = display_time;
  options.loop = loop;
  slideshow::start_show_table(table, options, "", "");
  for (const auto& [name, file] : pictures)
    add_row_by_hand(table, name, file, display_time);
  const std::string text = table.to_xml();
  return program + text + std::string(1, '\0') + trailer(program.size(), text.size() + 1);
}

// A virtual X server of its own for the run, so the test can see which windows the program maps.
class VirtualScreen {
 public:
  VirtualScreen() {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipe_ends[1], 3);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipe_ends[1]);
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(pipe_ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_ends[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualScreen() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }
  // Whether a window whose title matches the pattern is mapped (viewable) on the screen now.
  bool shows_window(const std::string& pattern) const {
    const std::string command = "DISPLAY=" + display_ + " xdotool search --onlyvisible --name '" +
                                pattern + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Runs `program` of `folder` on the screen until its main window ("Tavrolin", or "Tavrolin -
// [Unnamed]" with its empty picture window) is mapped, then ends it as a logout would; answers
// whether the window came.
bool RunUntilTheMainWindowShows(headless::ProgramFolder& folder, const std::string& program,
                                const VirtualScreen& screen, headless::Result& result) {
  headless::RunOptions options = headless::tavrolin_options(folder);
  options.environment["QT_QPA_PLATFORM"] = "xcb";
  options.environment["DISPLAY"] = screen.display();
  options.time_limit_seconds = 60;
  bool shown = false;
  options.on_start = [&screen, &shown](int pid) {
    test_support::WaitUntil(
        [&] {
          // A run that ended by itself has nothing more to show.
          siginfo_t ended{};
          if (waitid(P_PID, pid_t(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
              ended.si_pid != 0)
            return true;
          return shown = screen.shows_window("^Tavrolin( - .*)?$");
        },
        test_support::Pause{std::chrono::milliseconds(100)}, std::chrono::seconds(20));
    kill(pid, SIGTERM);
  };
  result = folder.run_script(program, "", options);
  return shown;
}

bool ScreenToolsMissing() { return std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0; }

// A show whose table has no picture rows must not run unseen: the editor opens with the empty
// list, and the user ends it as any editor.
TEST_F(SlideshowExecutable, AShowWithoutPicturesOpensTheEditor) {
  if (ScreenToolsMissing()) GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
  VirtualScreen screen;
  ASSERT_FALSE(screen.display().empty()) << "no X server could start";
  headless::ProgramFolder player;
  player.make_folder("home");
  player.write_file("empty.exe", show_of(folder_.read_file("Tavrolin"), {}));
  ASSERT_EQ(chmod(player.path("empty.exe").c_str(), 0755), 0);
  headless::Result r;
  const bool shown = RunUntilTheMainWindowShows(player, "empty.exe", screen, r);
  EXPECT_FALSE(r.timed_out);
  EXPECT_TRUE(shown) << "the program ran with no window: " << r.stderr_text;
}

// A show whose trailer was damaged on its way opens as the editor; started by root it must not
// write the machine-wide installation record, which would name the downloads folder it lies in
// as the installed program folder to every user's shows. Tavrolin itself, in a folder of root's
// alone, still writes it.
TEST_F(SlideshowExecutable, ADamagedShowStartedByRootWritesNoInstallationRecord) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may write the installation record";
  if (ScreenToolsMissing()) GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
  VirtualScreen screen;
  ASSERT_FALSE(screen.display().empty()) << "no X server could start";
  headless::ProgramFolder downloads;
  downloads.make_folder("home");
  downloads.copy_from_suite("AUXFILES/SOUNDMAP.PNG");
  std::string show = show_of(folder_.read_file("Tavrolin"), {{"chart.png", downloads.path("AUXFILES/SOUNDMAP.PNG")}});
  show[show.size() - 1] ^= 0x20;  // "TAVSHOw1"
  downloads.write_file("show.exe", show);
  ASSERT_EQ(chmod(downloads.path("show.exe").c_str(), 0755), 0);
  const std::filesystem::path record = "home/system/Korvana/Tavrolin/Installation.ini";

  struct Case {
    headless::ProgramFolder& folder;
    const char* program;
    bool records;
  };
  const Case cases[] = {{downloads, "show.exe", false}, {folder_, "Tavrolin", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    headless::Result r;
    const bool shown = RunUntilTheMainWindowShows(c.folder, c.program, screen, r);
    EXPECT_FALSE(r.timed_out);
    ASSERT_TRUE(shown) << "the main window did not come: " << r.stderr_text;
    EXPECT_EQ(c.folder.exists(record.string()), c.records) << r.stderr_text;
  }
}

// A picture stored under a name of an 8-bit code page plays like any other, and the run's
// private folder goes at the end with what it held.
TEST_F(SlideshowExecutable, APictureWithAnEightBitNamePlaysAndLeavesNoPrivateFolder) {
  headless::ProgramFolder player;
  player.make_folder("home");
  player.make_folder("tmp");
  player.copy_from_suite("AUXFILES/SOUNDMAP.PNG");
  player.write_file("show.exe", show_of(folder_.read_file("Tavrolin"),
                                        {{"caf\xe9 \xfc.png", player.path("AUXFILES/SOUNDMAP.PNG")},
                                         {"plain.png", player.path("AUXFILES/SOUNDMAP.PNG")}}));
  ASSERT_EQ(chmod(player.path("show.exe").c_str(), 0755), 0);
  player.make_folder("runtime");
  std::filesystem::permissions(player.path("runtime"), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  headless::RunOptions options = headless::tavrolin_options(player);
  options.environment["TMPDIR"] = player.path("tmp").string();
  options.environment["XDG_RUNTIME_DIR"] = player.path("runtime").string();
  const headless::Result r = player.run_script("show.exe", "", options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(r.stderr_text.find("Unable to remove"), std::string::npos) << r.stderr_text;
  EXPECT_EQ(player.list("tmp"), std::vector<std::string>{});
}

// A file list naming pictures in an 8-bit code page (Latin-1 "café ü") makes a show that stores
// each name as the file's own bytes and each picture's bytes, and the show plays them.
TEST_F(SlideshowExecutable, PicturesNamedInLatin1AreStoredUnderTheirNameBytesAndPlay) {
  const std::string bmp = "caf\xe9 \xfc.bmp", png = "caf\xe9 \xfc.png";
  folder_.write_file(bmp, fixture("tiny.bmp"));
  folder_.write_file(png, folder_.read_file("AUXFILES/SOUNDMAP.PNG"));
  folder_.write_file("latin1.lvfl", folder_.path(bmp).string() + "\r\n" + folder_.path(png).string() + "\r\n");
  const headless::Result r = create({"latin1.lvfl", "300", "0", "0", "0", "0", "latin1.exe"});
  ASSERT_FALSE(r.timed_out);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;

  slideshow::class_table table;
  ASSERT_EQ(slideshow::load_appended_slideshow(folder_.path("latin1.exe").string(), table),
            slideshow::AppendedState::present);
  const std::vector<slideshow::PictureRow> pictures = slideshow::show_pictures(table);
  ASSERT_EQ(pictures.size(), 2u);
  // A BMP is stored as it is; a PNG is converted to a JPEG and stored under that extension.
  EXPECT_EQ(pictures[0].name, bmp);
  EXPECT_EQ(pictures[1].name, "caf\xe9 \xfc.jpg");
  std::vector<uint8_t> stored(size_t(std::max<int64_t>(table.cell_length(1, 7), 0)) + 1);
  int64_t stored_size = int64_t(stored.size());
  ASSERT_EQ(table.get_cell_stream(1, 7, stored.data(), stored_size), 1);
  EXPECT_EQ(std::string(stored.begin(), stored.begin() + stored_size), fixture("tiny.bmp"));
  EXPECT_GT(table.cell_length(1, 8), 0);

  headless::ProgramFolder player;
  player.copy_program(folder_.path("latin1.exe").string());
  player.make_folder("home");
  const headless::Result played = player.run_script("latin1.exe", "", headless::tavrolin_options(player));
  EXPECT_FALSE(played.timed_out);
  EXPECT_EQ(played.exit_code, 0) << played.stderr_text;
  EXPECT_EQ(played.stderr_text.find("Could not"), std::string::npos) << played.stderr_text;
}

// Waits until the running show has written `count` private copies whose names start with
// `prefix` (each pass over a picture takes it out of the show once) into its private folder
// under tmp, or until the time is up; answers whether it saw them.
bool copies_written(const std::filesystem::path& tmp, const std::string& prefix, int count, double seconds) {
  std::filesystem::path folder;
  for (const auto& entry : std::filesystem::directory_iterator(tmp))
    if (entry.path().filename().string().rfind("tavrolin-show-", 0) == 0) folder = entry.path();
  if (folder.empty()) return false;
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CLOSE_WRITE) < 0) return false;
  int seen = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (seen < count && std::chrono::steady_clock::now() < give_up) {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    alignas(inotify_event) char buffer[4096];
    const ssize_t n = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::string(event->name).rfind(prefix, 0) == 0) ++seen;
      at += ssize_t(sizeof(inotify_event) + event->len);
    }
  }
  close(watch);
  return seen >= count;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A looping show of 50 ms a picture with a picture it cannot decode neither stops nor piles up
// boxes: it goes on past the picture, pass after pass, and tells of it once on standard error,
// under the name the show stores, never its private copy's.
TEST_F(SlideshowExecutable, ALoopingShowGoesOnPastADamagedPictureAndTellsOfItOnce) {
  headless::ProgramFolder player;
  player.make_folder("home");
  player.make_folder("tmp");
  player.write_file("good.bmp", fixture("tiny.bmp"));
  player.write_file("bad.bmp", std::string(5000, 'x'));
  player.write_file("show.exe", show_of(folder_.read_file("Tavrolin"),
                                        {{"good.bmp", player.path("good.bmp")}, {"bad.bmp", player.path("bad.bmp")}},
                                        "50", true));
  ASSERT_EQ(chmod(player.path("show.exe").c_str(), 0755), 0);
  headless::RunOptions options = headless::tavrolin_options(player);
  options.environment["TMPDIR"] = player.path("tmp").string();
  const headless::Running running = player.start_script("show.exe", "", options);
  ASSERT_GT(running.pid, 0);

  const std::string told = "Could not open 'bad.bmp'";
  const bool said = test_support::WaitUntil(
      [&] {
        std::ifstream in(running.errors);
        const std::string said_so{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return said_so.find(told) != std::string::npos;
      },
      test_support::Pause{std::chrono::milliseconds(20)});
  // Row 8 holds the damaged picture: three more passes over it.
  const bool went_on = said && copies_written(player.path("tmp"), "8", 3, 30);
  kill(running.pid, SIGTERM);
  const headless::Result r = player.finish(running);
  EXPECT_TRUE(said) << r.stderr_text;
  EXPECT_TRUE(went_on) << r.stderr_text;
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(occurrences(r.stderr_text, told), 1u) << r.stderr_text;
  EXPECT_EQ(r.stderr_text.find("tavrolin-show-"), std::string::npos) << r.stderr_text;
}

}  // namespace
