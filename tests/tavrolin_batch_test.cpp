// Whole-program tests of Tavrolin's command line: the unattended creation of an output from a
// file list (files written, exit code, no settings read or written) and the "/s" switch.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// A 24-bit BMP of w × h pixels in one colour.
std::string Bmp(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  const int row = ((w * 3) + 3) / 4 * 4;
  const int data = row * h;
  std::string out;
  auto u16 = [&out](unsigned v) { out += char(v & 0xFF); out += char((v >> 8) & 0xFF); };
  auto u32 = [&u16](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
  out += "BM";
  u32(54 + data); u16(0); u16(0); u32(54);
  u32(40); u32(w); u32(h); u16(1); u16(24); u32(0); u32(data); u32(2835); u32(2835); u32(0); u32(0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) { out += char(b); out += char(g); out += char(r); }
    out.append(row - w * 3, '\0');
  }
  return out;
}

// A 24-bit BMP of w × h pixels of noise, which no picture format packs small.
std::string NoisyBmp(int w, int h, unsigned seed) {
  std::string out = Bmp(w, h, 0, 0, 0);
  for (size_t i = 54; i < out.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    out[i] = char(seed >> 16);
  }
  return out;
}

class TavrolinBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(headless::suite_dir() / "Tavrolin")) GTEST_SKIP() << "Tavrolin is not built";
    folder.copy_program("Tavrolin");
    for (const char* tool : {"jpeg2swf", "bmp2avi"})
      if (fs::exists(headless::suite_dir() / tool)) folder.copy_program(tool);
    folder.make_folder("home");
    folder.make_folder("runtime");
    fs::permissions(folder.path("runtime"), fs::perms::owner_all, fs::perm_options::replace);
    // The child inherits these: its per-user folders live in the test's folder.
    Set("XDG_DATA_HOME", folder.path("home").string());
    Set("XDG_CONFIG_HOME", folder.path("home/config").string());
    Set("XDG_CACHE_HOME", folder.path("home/cache").string());
    Set("XDG_RUNTIME_DIR", folder.path("runtime").string());
    Set("QT_QPA_PLATFORM", "offscreen");
    folder.write_file("pics/red.bmp", Bmp(8, 6, 255, 0, 0));
    folder.write_file("pics/green.bmp", Bmp(8, 6, 0, 255, 0));
    folder.write_file("list.lvfl", folder.path("pics/red.bmp").string() + "\r\n" +
                                       folder.path("pics/missing.bmp").string() + "\r\n" +
                                       folder.path("pics/green.bmp").string() + "\r\n");
  }
  void TearDown() override {
    for (auto& [name, value] : saved) {
      if (value.has_value())
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  headless::Result Run(const std::vector<std::string>& arguments, const std::string& working = {},
                       long long file_size_limit = -1) {
    headless::RunOptions options;
    options.arguments = arguments;
    options.time_limit_seconds = 120;
    options.working_directory = working;
    options.file_size_limit = file_size_limit;
    return folder.run("Tavrolin", {}, options);
  }
  bool AnySettingsFile() const {
    for (const auto& e : fs::recursive_directory_iterator(folder.path("home")))
      if (e.path().filename() == "Tavrolin.ini") return true;
    return false;
  }

  headless::ProgramFolder folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(TavrolinBatchTest, AFileListWithItsValuesWritesTheOutputAndEnds) {
  struct Case {
    const char* output;
    const char* tool;       // converter the output needs, or ""
    std::string signature;  // the output's first bytes
  };
  const Case cases[] = {
      {"show.GIF", "", "GIF89a"},  // the extension is compared in lower case
      {"show.exe", "", "\x7F" "ELF"},
      {"show.swf", "jpeg2swf", "FWS"},
      {"clip.avi", "bmp2avi", "RIFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    if (*c.tool && !folder.exists(c.tool)) continue;
    const std::string out = folder.path(c.output).string();
    const headless::Result r =
        Run({folder.path("list.lvfl").string(), "3000", "255", "0", "0", "0", out});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    ASSERT_TRUE(folder.exists(c.output));
    const std::string bytes = folder.read_file(c.output);
    EXPECT_EQ(bytes.substr(0, c.signature.size()), c.signature);
  }
  // Unattended creation reads and writes no settings.
  EXPECT_FALSE(AnySettingsFile());
}

TEST_F(TavrolinBatchTest, TheSlideshowExecutableCarriesTheListsTimeAndColour) {
  const std::string out = folder.path("show.exe").string();
  const headless::Result r = Run({folder.path("list.lvfl").string(), "3000", "255", "0", "0", "0", out});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string bytes = folder.read_file("show.exe");
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "TAVSHOW1");
  // Both pictures that exist, each with the display time and colour given.
  EXPECT_NE(bytes.find("red.bmp"), std::string::npos);
  EXPECT_NE(bytes.find("green.bmp"), std::string::npos);
  EXPECT_EQ(bytes.find("missing.bmp"), std::string::npos);
  EXPECT_NE(bytes.find(">3000<"), std::string::npos);
  EXPECT_NE(bytes.find(">255<"), std::string::npos);
  EXPECT_TRUE((fs::status(folder.path("show.exe")).permissions() & fs::perms::owner_exec) != fs::perms::none);
}

TEST_F(TavrolinBatchTest, AnOutputThatCannotBeWrittenEndsWithExitCodeOneAndAMessage) {
  const std::string out = folder.path("no/such/folder/show.gif").string();
  const headless::Result r = Run({folder.path("list.lvfl").string(), "3000", "0", "0", "0", "0", out});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(r.stderr_text.empty());
  EXPECT_FALSE(AnySettingsFile());
}

TEST_F(TavrolinBatchTest, AFileListThatIsMissingOrCannotBeReadEndsWithExitCodeOneAndAMessage) {
  folder.make_folder("folder.lvfl");  // exists, but is no file
  for (const char* list : {"missing.lvfl", "folder.lvfl"}) {
    SCOPED_TRACE(list);
    const std::string out = folder.path("show.gif").string();
    const headless::Result r = Run({folder.path(list).string(), "3000", "0", "0", "0", "0", out});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.stderr_text.find(list), std::string::npos) << r.stderr_text;
    EXPECT_FALSE(folder.exists("show.gif"));
  }
  EXPECT_FALSE(AnySettingsFile());
}

// Relative paths are taken from the folder the program was started in, also when a portable
// settings file beside the program moves the working folder there; "/s" is no argument wherever
// it stands.
TEST_F(TavrolinBatchTest, RelativePathsAndTheSwitchInAnUnattendedCommandLine) {
  folder.make_folder("work/out");
  folder.make_folder("Settings");
  folder.write_file("work/list.lvfl", folder.path("pics/red.bmp").string() + "\r\n" +
                                         folder.path("pics/green.bmp").string() + "\r\n");
  folder.write_file("work/pic.bmp", Bmp(4, 4, 0, 0, 255));
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int exit_code;
    const char* created;  // relative to the test folder; "" for nothing
  };
  const std::vector<std::string> values = {"3000", "255", "0", "0", "0"};
  auto line = [&values](std::vector<std::string> head, std::vector<std::string> tail) {
    head.insert(head.end(), values.begin(), values.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const Case cases[] = {
      {"relative list and output", line({"list.lvfl"}, {"out/a.gif"}), 0, "work/out/a.gif"},
      {"dotted relative list", line({"./out/../list.lvfl"}, {"b.gif"}), 0, "work/b.gif"},
      {"relative picture first", line({"pic.bmp", "list.lvfl"}, {"c.gif"}), 0, "work/c.gif"},
      {"missing relative picture", line({"nopic.bmp", "list.lvfl"}, {"d.gif"}), 1, ""},
      {"switch first", line({"/s", "list.lvfl"}, {"e.gif"}), 0, "work/e.gif"},
      {"switch in the middle", line({"list.lvfl", "/S"}, {"f.gif"}), 0, "work/f.gif"},
      {"switch last", line({"list.lvfl"}, {"g.gif", "/s"}), 0, "work/g.gif"},
      {"missing relative list", line({"nolist.lvfl"}, {"h.gif"}), 1, ""},
  };
  for (const bool portable : {false, true}) {
    if (portable)
      folder.write_file("SavePath.ini", "ApplicationStorage=\"Settings\"\r\n");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (portable ? " with SavePath.ini" : ""));
      const headless::Result r = Run(c.arguments, "work");
      EXPECT_FALSE(r.timed_out);
      EXPECT_EQ(r.exit_code, c.exit_code) << r.stderr_text;
      if (*c.created) {
        EXPECT_TRUE(folder.exists(c.created));
        EXPECT_EQ(folder.read_file(c.created).substr(0, 6), "GIF89a");
        fs::remove(folder.path(c.created));
      } else {
        EXPECT_FALSE(r.stderr_text.empty());
      }
      // Nothing lands in the program folder.
      for (const char* stray : {"a.gif", "b.gif", "c.gif", "d.gif", "e.gif", "f.gif", "g.gif", "h.gif", "out"})
        EXPECT_FALSE(folder.exists(stray)) << stray;
    }
  }
  EXPECT_FALSE(AnySettingsFile());
  EXPECT_FALSE(folder.exists("Settings/Tavrolin.ini"));
}

// Standard error of an unattended run carries the program's own message and nothing else.
TEST_F(TavrolinBatchTest, StandardErrorHoldsOnlyTheProgramsMessages) {
  const std::string out = folder.path("no/such/folder/show.gif").string();
  const headless::Result r = Run({folder.path("list.lvfl").string(), "3000", "0", "0", "0", "0", out});
  EXPECT_EQ(r.exit_code, 1);
  std::vector<std::string> lines;
  std::string rest = r.stderr_text;
  for (size_t end; (end = rest.find('\n')) != std::string::npos; rest.erase(0, end + 1)) lines.push_back(rest.substr(0, end));
  ASSERT_FALSE(lines.empty());
  for (const std::string& l : lines) EXPECT_NE(l.find("show.gif"), std::string::npos) << l;
}

// An output that cannot be written whole (a file-size limit stands in for a full disk) fails
// the run and leaves the old file as it was, whatever the writer.
TEST_F(TavrolinBatchTest, AnOutputCutByAFileSizeLimitFailsAndKeepsTheOldFile) {
  // Pictures large enough that no output fits below the limit.
  std::string list;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "pics/big" + std::to_string(i) + ".bmp";
    folder.write_file(name, NoisyBmp(300, 200, unsigned(i + 1)));
    list += folder.path(name).string() + "\r\n";
  }
  folder.write_file("big.lvfl", list);
  struct Case {
    const char* output;
    const char* tool;
  };
  const Case cases[] = {{"old.gif", ""}, {"old.exe", ""}, {"old.swf", "jpeg2swf"}, {"old.avi", "bmp2avi"}};
  const long long limit = 48 * 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    if (*c.tool && !folder.exists(c.tool)) continue;
    folder.write_file(c.output, "old content");
    const headless::Result r =
        Run({folder.path("big.lvfl").string(), "3000", "0", "0", "0", "0", folder.path(c.output).string()}, {}, limit);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << r.stderr_text;
    EXPECT_FALSE(r.stderr_text.empty());
    EXPECT_TRUE(folder.read_file(c.output) == "old content");
  }
}

// The SWF's stage is the size box its page declares, whatever the pictures' shapes.
TEST_F(TavrolinBatchTest, TheSwfStageIsThePagesSizeBox) {
  if (!folder.exists("jpeg2swf")) GTEST_SKIP() << "jpeg2swf is not built";
  folder.write_file("pics/portrait.bmp", Bmp(300, 400, 0, 0, 255));
  folder.write_file("pics/landscape.bmp", Bmp(400, 300, 0, 255, 0));
  folder.write_file("shapes.lvfl", folder.path("pics/portrait.bmp").string() + "\r\n" +
                                       folder.path("pics/landscape.bmp").string() + "\r\n");
  struct Case {
    std::vector<std::string> values;  // time, colour, width, height, compression
    int width, height;
  };
  const Case cases[] = {{{"3000", "0", "640", "480", "0"}, 640, 480}, {{"3000", "0", "0", "0", "0"}, 800, 600}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {folder.path("shapes.lvfl").string()};
    args.insert(args.end(), c.values.begin(), c.values.end());
    args.push_back(folder.path("stage.swf").string());
    const headless::Result r = Run(args);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    const std::string swf = folder.read_file("stage.swf");
    ASSERT_GT(swf.size(), 17u);
    const int nbits = uint8_t(swf[8]) >> 3;
    auto field = [&](int index) {
      uint32_t v = 0;
      for (int i = 0; i < nbits; ++i) {
        const int bit = 5 + index * nbits + i;
        v = v << 1 | ((uint8_t(swf[8 + bit / 8]) >> (7 - bit % 8)) & 1);
      }
      return int(v) / 20;
    };
    EXPECT_EQ(field(1), c.width);
    EXPECT_EQ(field(3), c.height);
    const std::string page = folder.read_file("stage.htm");
    EXPECT_NE(page.find("WIDTH=\"" + std::to_string(c.width) + "\" HEIGHT=\"" + std::to_string(c.height) + "\""),
              std::string::npos);
  }
}

TEST_F(TavrolinBatchTest, TheSingleInstanceSwitchEndsASecondStartAtOnce) {
  // Another instance: it holds the per-user lock in the runtime folder.
  const std::string lock = folder.path("runtime").string() + "/Tavrolin-" + std::to_string(getuid()) + ".lock";
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_SH), 0);
  headless::RunOptions options;
  options.arguments = {"/S"};
  options.time_limit_seconds = 30;
  const headless::Result r = folder.run("Tavrolin", {}, options);
  close(fd);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(AnySettingsFile());
}

}  // namespace

namespace {

// The run's options without the fixture's environment: a fresh home of its own, no Qt platform
// chosen, and DISPLAY as the case gives it.
headless::RunOptions BareOptions(const headless::ProgramFolder& folder, const std::vector<std::string>& arguments) {
  headless::RunOptions options = headless::tavrolin_options(folder);
  options.environment.erase("QT_QPA_PLATFORM");
  options.unset_environment = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
  options.arguments = arguments;
  options.time_limit_seconds = 120;
  return options;
}

// Regular files anywhere under a folder.
std::vector<std::string> FilesUnder(const fs::path& root) {
  std::vector<std::string> found;
  if (!fs::exists(root)) return found;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (!e.is_directory()) found.push_back(fs::relative(e.path(), root).string());
  return found;
}

}  // namespace

// The unattended run needs no screen whatever DISPLAY names: none, a server that is not there,
// or nonsense. It reads and writes no settings, Qt's own file-dialog state included: a fresh
// home stays without a file.
TEST_F(TavrolinBatchTest, TheUnattendedRunNeedsNoDisplayAndLeavesTheHomeAsItWas) {
  for (const char* display : {"", ":99", "nonsense"}) {
    SCOPED_TRACE(std::string("DISPLAY=") + display);
    fs::remove_all(folder.path("fresh"));
    folder.make_folder("fresh");
    headless::RunOptions options =
        BareOptions(folder, {folder.path("list.lvfl").string(), "3000", "255", "0", "0", "0",
                             folder.path("show.gif").string()});
    options.environment["DISPLAY"] = display;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      options.environment[name] = folder.path("fresh").string();
    const headless::Result r = folder.run("Tavrolin", {}, options);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_EQ(folder.read_file("show.gif").substr(0, 6), "GIF89a");
    EXPECT_EQ(FilesUnder(folder.path("fresh")), std::vector<std::string>());
    folder.remove("show.gif");
  }
}

// A value that is no number or out of its range, and an output of another kind where no screen
// could show the window, are refused: a usage line on standard error, exit code 2, nothing made.
TEST_F(TavrolinBatchTest, BadValuesAreRefusedWithAUsageLine) {
  struct Case {
    std::vector<std::string> values;  // TIME COLOUR WIDTH HEIGHT COMPRESSION
    const char* output;
    const char* named;  // the value the message names
  };
  const Case cases[] = {
      {{"abc", "0", "0", "0", "0"}, "show.gif", "TIME"},
      {{"0", "0", "0", "0", "0"}, "show.gif", "TIME"},
      {{"-500", "0", "0", "0", "0"}, "show.exe", "TIME"},
      {{"3000", "abc", "0", "0", "0"}, "show.gif", "COLOUR"},
      {{"3000", "16777216", "0", "0", "0"}, "show.gif", "COLOUR"},
      {{"3000", "0", "abc", "0", "0"}, "show.gif", "WIDTH"},
      {{"3000", "0", "0", "1.5", "0"}, "clip.avi", "HEIGHT"},
      {{"3000", "0", "0", "0", "-10"}, "show.exe", "COMPRESSION"},
      {{"3000", "0", "0", "0", "101"}, "show.gif", "COMPRESSION"},
      {{"3000", "0", "0", "0", "0"}, "show.txt", "OUTPUT"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {folder.path("list.lvfl").string()};
    arguments.insert(arguments.end(), c.values.begin(), c.values.end());
    arguments.push_back(folder.path(c.output).string());
    SCOPED_TRACE(std::string(c.named) + " " + c.output);
    const headless::Result r = folder.run("Tavrolin", {}, BareOptions(folder, arguments));
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 2) << r.stderr_text;
    EXPECT_EQ(r.stderr_text.rfind("Usage: Tavrolin LIST.lvfl TIME COLOUR WIDTH HEIGHT COMPRESSION OUTPUT\n", 0), 0u)
        << r.stderr_text;
    EXPECT_NE(r.stderr_text.find(std::string(c.named) + " must be"), std::string::npos) << r.stderr_text;
    EXPECT_FALSE(folder.exists(c.output));
  }
  // Another output opens the window, which a display that is named but does not answer cannot
  // show either.
  for (const char* display : {":987", "nonsense"}) {
    SCOPED_TRACE(display);
    headless::RunOptions options =
        BareOptions(folder, {folder.path("list.lvfl").string(), "3000", "0", "0", "0", "0",
                             folder.path("show.txt").string()});
    options.environment["DISPLAY"] = display;
    const headless::Result r = folder.run("Tavrolin", {}, options);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 2) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("OUTPUT must be"), std::string::npos) << r.stderr_text;
  }
  // A list without its values (or with some of them) opens the window too: with no display
  // named, the usage line instead of the toolkit's abort.
  for (const std::vector<std::string>& values :
       {std::vector<std::string>{}, std::vector<std::string>{"100", "0", "0", "0", "0"}}) {
    SCOPED_TRACE(values.size());
    std::vector<std::string> arguments = {folder.path("list.lvfl").string()};
    arguments.insert(arguments.end(), values.begin(), values.end());
    const headless::Result r = folder.run("Tavrolin", {}, BareOptions(folder, arguments));
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 2) << r.stderr_text;
    EXPECT_EQ(r.stderr_text.rfind("Usage: Tavrolin LIST.lvfl TIME COLOUR WIDTH HEIGHT COMPRESSION OUTPUT\n", 0), 0u)
        << r.stderr_text;
  }
  EXPECT_FALSE(AnySettingsFile());
}

// A list that could be endless is refused at once, by its kind or by a bound on its size, with a
// message naming it and exit code 1: a link to /dev/zero (which would be read until memory runs
// out), a FIFO no one writes to (which would block the run), a line no path can be, a list
// beyond 16 MiB.
TEST_F(TavrolinBatchTest, AnEndlessOrHugeListIsRefusedAtOnce) {
  fs::create_symlink("/dev/zero", folder.path("zero.lvfl"));
  ASSERT_EQ(mkfifo(folder.path("fifo.lvfl").c_str(), 0600), 0);
  folder.write_file("long.lvfl", folder.path("pics/red.bmp").string() + "\r\n" + std::string(5000, 'a') + "\r\n");
  folder.write_file("huge.lvfl", "");
  fs::resize_file(folder.path("huge.lvfl"), (16 << 20) + 1);
  for (const char* list : {"zero.lvfl", "fifo.lvfl", "long.lvfl", "huge.lvfl"}) {
    SCOPED_TRACE(list);
    headless::RunOptions options;
    options.arguments = {folder.path(list).string(), "100", "0", "0", "0", "0", folder.path("o.gif").string()};
    options.time_limit_seconds = 60;
    const headless::Result r = folder.run("Tavrolin", {}, options);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << r.stderr_text;
    EXPECT_EQ(r.stderr_text.rfind("Cannot read the file list " + folder.path(list).string() + ": ", 0), 0u)
        << r.stderr_text;
    EXPECT_FALSE(folder.exists("o.gif"));
  }
  // A list of long paths, each as long as a path may be, is no endless one.
  const std::string deep = folder.path("pics").string() + "/" + std::string(200, 'd');
  folder.write_file("deep.lvfl", folder.path("pics/red.bmp").string() + "\r\n" + deep + std::string(3800, 'e') + "\r\n");
  const headless::Result r = Run({folder.path("deep.lvfl").string(), "100", "0", "0", "0", "0", folder.path("o.gif").string()});
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(folder.exists("o.gif"));
}
