// Whole-program tests of unattended creation of GIF animations, SWF animations and AVI clips:
// Tavrolin runs from a program folder holding its own converters, with a file list and up to six
// values on the command line, and ends with exit code 0 (written) or 1 (failed).
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

uint32_t u32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t u16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// Red, green and blue of pixel (x, y) in the first frame of an AVI clip of 800 × 600 (24-bit
// rows of blue, green, red, bottom row first); empty, with a failure, when there is no such frame.
std::vector<int> first_frame_pixel(const std::string& avi, int x, int y) {
  const size_t frame = avi.find("00db");
  if (frame == std::string::npos || u32(avi, frame + 4) < 800u * 600u * 3u) {
    ADD_FAILURE() << "no 800 x 600 frame in the clip";
    return {};
  }
  const size_t at = frame + 8 + size_t(599 - y) * 2400 + size_t(x) * 3;
  return {uint8_t(avi[at + 2]), uint8_t(avi[at + 1]), uint8_t(avi[at])};
}

// A 24-bit BMP of one colour.
std::string bmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  const int row = (w * 3 + 3) / 4 * 4;
  std::string out = "BM";
  auto p32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i))); };
  auto p16 = [&](uint32_t v) { for (int i = 0; i < 2; ++i) out.push_back(char(v >> (8 * i))); };
  p32(uint32_t(54 + row * h)); p32(0); p32(54);
  p32(40); p32(uint32_t(w)); p32(uint32_t(h)); p16(1); p16(24); p32(0); p32(uint32_t(row * h));
  p32(2835); p32(2835); p32(0); p32(0);
  for (int y = 0; y < h; ++y) {
    std::string line(size_t(row), '\0');
    for (int x = 0; x < w; ++x) {
      line[size_t(3 * x)] = char(b);
      line[size_t(3 * x + 1)] = char(g);
      line[size_t(3 * x + 2)] = char(r);
    }
    out += line;
  }
  return out;
}

// The delays of a GIF's graphic control extensions and the number of its images, from a walk
// over its blocks.
struct GifBlocks {
  bool valid = false;
  int images = 0;
  std::vector<int> delays;
  int loop_extensions = 0;
};
GifBlocks walk_gif(const std::string& g) {
  GifBlocks out;
  if (g.size() < 13 || g.compare(0, 6, "GIF89a") != 0) return out;
  size_t at = 13;
  if (uint8_t(g[10]) & 0x80) at += 3u << ((uint8_t(g[10]) & 7) + 1);
  auto skip_sub_blocks = [&]() {
    while (at < g.size() && g[at] != 0) at += 1 + uint8_t(g[at]);
    ++at;
  };
  while (at < g.size()) {
    const uint8_t kind = uint8_t(g[at]);
    if (kind == 0x3B) {
      out.valid = true;
      break;
    }
    if (kind == 0x21) {
      const uint8_t label = uint8_t(g[at + 1]);
      if (label == 0xF9) out.delays.push_back(u16(g, at + 4));
      if (label == 0xFF && g.compare(at + 3, 11, "NETSCAPE2.0") == 0) ++out.loop_extensions;
      at += 2;
      skip_sub_blocks();
    } else if (kind == 0x2C) {
      ++out.images;
      const uint8_t flags = uint8_t(g[at + 9]);
      at += 10;
      if (flags & 0x80) at += 3u << ((flags & 7) + 1);
      ++at;  // LZW minimum code size
      skip_sub_blocks();
    } else {
      break;
    }
  }
  return out;
}

class CreatorsBatch : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Tavrolin", "jpeg2swf", "bmp2avi"}) folder_.copy_program(program);
    folder_.make_folder("home");
    folder_.make_folder("pictures");
    std::string list;
    const uint8_t colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int i = 0; i < 4; ++i) {
      const std::string name = "pictures/p" + std::to_string(i) + ".bmp";
      // The third entry names no file: it is left out.
      if (i != 2) folder_.write_file(name, bmp(40, 30, colours[i % 3][0], colours[i % 3][1], colours[i % 3][2]));
      list += folder_.path(name).string() + "\r\n";
    }
    folder_.write_file("show.lvfl", list);
  }

  headless::Result create(const std::vector<std::string>& arguments) {
    headless::RunOptions options = headless::tavrolin_options(folder_);
    options.arguments = arguments;
    return folder_.run_script("Tavrolin", "", options);
  }

  headless::ProgramFolder folder_;
};

TEST_F(CreatorsBatch, GifWithTheDisplayTimeOfTheCommandLine) {
  // The extension is compared in lower case.
  const headless::Result r = create({"show.lvfl", "2500", "255", "0", "0", "0", "show.GIF"});
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  const GifBlocks gif = walk_gif(folder_.read_file("show.GIF"));
  EXPECT_TRUE(gif.valid);
  EXPECT_EQ(gif.images, 3);
  EXPECT_EQ(gif.delays, (std::vector<int>{250, 250, 250}));
  EXPECT_EQ(gif.loop_extensions, 0);  // looping is off by default
}

// An old editor's end mark (byte 26) in a list is dropped where it stands: at the start of a
// line, inside a path, at the end of a line or alone on one, every picture still comes out.
TEST_F(CreatorsBatch, EndMarksInTheListAreDroppedWhereTheyStand) {
  const std::string p0 = folder_.path("pictures/p0.bmp").string();
  const std::string p1 = folder_.path("pictures/p1.bmp").string();
  const std::string p3 = folder_.path("pictures/p3.bmp").string();
  const std::string inside = p1.substr(0, p1.size() - 5) + "\x1A" + p1.substr(p1.size() - 5);
  folder_.write_file("marks.lvfl",
                     "\x1A" + p0 + "\r\n" + inside + "\r\n" + p3 + "\x1A\r\n\x1A\r\n\x1A");
  const headless::Result r = create({"marks.lvfl", "1000", "0", "0", "0", "0", "marks.gif"});
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  const GifBlocks gif = walk_gif(folder_.read_file("marks.gif"));
  EXPECT_TRUE(gif.valid);
  EXPECT_EQ(gif.images, 3);
}

TEST_F(CreatorsBatch, SwfWithItsPageAndNoFramesLeft) {
  const headless::Result r = create({"show.lvfl", "500", "32768", "0", "0", "0", "movie.swf"});
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string swf = folder_.read_file("movie.swf");
  ASSERT_GT(swf.size(), 30u);
  EXPECT_EQ(swf.substr(0, 3), "FWS");
  EXPECT_EQ(u32(swf, 4), swf.size());
  const size_t after_rect = 8 + (5 + 4 * (uint8_t(swf[8]) >> 3) + 7) / 8;
  EXPECT_EQ(u16(swf, after_rect), 2 * 256);  // 1000 / 500 frames a second
  EXPECT_EQ(u16(swf, after_rect + 2), 3);
  const std::string page = folder_.read_file("movie.htm");
  EXPECT_NE(page.find("<head><title>" + folder_.path("movie.swf").string() + "</title></head>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("  <PARAM NAME=\"BGCOLOR\" VALUE=\"#008000\">\r\n"), std::string::npos);
  EXPECT_NE(page.find("WIDTH=\"800\" HEIGHT=\"600\""), std::string::npos);
  // The frame files lived in the settings folder only while the converter ran.
  for (const std::string& f : folder_.list("home"))
    EXPECT_EQ(f.find(".jpg"), std::string::npos) << f;
}

TEST_F(CreatorsBatch, AviOfThreePicturesAtThreeSecondsHasNineFramesOfTheBox) {
  const headless::Result r = create({"show.lvfl", "3000", "0", "0", "0", "0", "clip.avi"});
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string avi = folder_.read_file("clip.avi");
  ASSERT_GT(avi.size(), 100u);
  EXPECT_EQ(avi.substr(0, 4), "RIFF");
  EXPECT_EQ(avi.substr(8, 4), "AVI ");
  const size_t avih = avi.find("avih");
  ASSERT_NE(avih, std::string::npos);
  EXPECT_EQ(u32(avi, avih + 8 + 16), 9u);   // frames
  EXPECT_EQ(u32(avi, avih + 8 + 32), 800u);  // every clip is scaled into 800 × 600
  EXPECT_EQ(u32(avi, avih + 8 + 36), 600u);
}

TEST_F(CreatorsBatch, OutputThatCannotBeWrittenEndsWithExitCode1) {
  const std::string output = folder_.path("no-such-folder/show.gif").string();
  const headless::Result r = create({"show.lvfl", "3000", "0", "0", "0", "0", output});
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.stderr_text.find("File error with: " + output), std::string::npos) << r.stderr_text;
}

// A converter that fails ends the unattended run with exit code 1 and the file error message;
// the earlier output stays byte for byte and no page is written for an SWF that was not made.
TEST_F(CreatorsBatch, AFailingConverterKeepsTheEarlierOutputAndWritesNoPage) {
  for (const char* program : {"jpeg2swf", "bmp2avi"}) {
    std::filesystem::remove(folder_.path(program));
    folder_.write_file(program, "#!/bin/sh\nexit 1\n");
    std::filesystem::permissions(folder_.path(program), std::filesystem::perms::owner_all);
  }
  folder_.write_file("clip.avi", "earlier clip");
  for (const char* output : {"clip.avi", "movie.swf"}) {
    const headless::Result r = create({"show.lvfl", "1000", "0", "0", "0", "0", output});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << output;
    EXPECT_NE(r.stderr_text.find("File error with: " + folder_.path(output).string()), std::string::npos)
        << r.stderr_text;
  }
  EXPECT_EQ(folder_.read_file("clip.avi"), "earlier clip");
  EXPECT_FALSE(folder_.exists("movie.swf"));
  EXPECT_FALSE(folder_.exists("movie.htm"));
}

// A 24-bit BMP of noise: its JPEG frame is large where a one-colour picture's is small.
std::string noise_bmp(int w, int h) {
  std::string out = bmp(w, h, 0, 0, 0);
  uint32_t state = 12345;
  for (size_t i = 54; i < out.size(); ++i) {
    state = state * 1103515245u + 12345u;
    out[i] = char(state >> 16);
  }
  return out;
}

// The outputs of every kind the command line makes.
const char* const kOutputs[] = {"show.gif", "show.exe", "movie.swf", "clip.avi"};

// Entries of the folder and the settings folder that no run may leave behind: anything beside
// the programs, the fixtures and the outputs with their page, and any work folder.
std::vector<std::string> LeftOvers(const headless::ProgramFolder& folder) {
  static const std::vector<std::string> kept = {"Tavrolin", "jpeg2swf", "bmp2avi", "home", "pictures",
                                                "show.lvfl", "big.lvfl", "full.lvfl", "show.gif", "show.exe",
                                                "movie.swf", "movie.htm", "clip.avi"};
  std::vector<std::string> found;
  for (const std::string& f : folder.list())
    if (std::find(kept.begin(), kept.end(), f) == kept.end()) found.push_back(f);
  const std::string settings = "home/data/Korvana/Tavrolin";
  if (folder.exists(settings))
    for (const std::string& f : folder.list(settings)) found.push_back(settings + "/" + f);
  return found;
}

// The settings folder fills while the frames are written: the three small frames fit, the large
// fourth does not (a file-size limit on the run, writes beyond it failing as on a full disk).
// Any frame or output not written fails the creation: exit code 1 with the file error, the
// earlier output and page stay byte for byte, and neither a work folder nor a temporary file is
// left. So also with SIGXFSZ at its default, as a limit set in a shell (ulimit -f) leaves it: the
// program ignores it itself.
TEST_F(CreatorsBatch, AWritePastTheFileSizeLimitFailsAndKeepsTheEarlierOutput) {
  folder_.write_file("pictures/noise.bmp", noise_bmp(600, 400));
  std::string list;
  for (const char* name : {"p0.bmp", "p1.bmp", "p3.bmp", "noise.bmp"})
    list += folder_.path(std::string("pictures/") + name).string() + "\r\n";
  folder_.write_file("full.lvfl", list);
  for (const char* output : kOutputs) {
   for (const bool signal_at_default : {false, true}) {
    const std::vector<std::string> arguments = {"full.lvfl", "1000", "0", "0", "0", "0", output};
    ASSERT_EQ(create(arguments).exit_code, 0) << output;
    const std::string earlier = folder_.read_file(output);
    const std::string earlier_page = folder_.exists("movie.htm") ? folder_.read_file("movie.htm") : "";
    const std::vector<std::string> files_before = folder_.list();

    headless::RunOptions options = headless::tavrolin_options(folder_);
    options.arguments = arguments;
    options.file_size_limit = 20000;
    options.kill_at_file_size_limit = signal_at_default;
    options.write_trace = false;
    const headless::Result r = folder_.run_script("Tavrolin", "", options);
    ASSERT_FALSE(r.timed_out) << output;
    EXPECT_EQ(r.exit_code, 1) << output << " " << signal_at_default << ": " << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("File error with: " + folder_.path(output).string()), std::string::npos)
        << r.stderr_text;
    EXPECT_TRUE(folder_.read_file(output) == earlier) << output << " was replaced";
    if (!earlier_page.empty()) {
      EXPECT_EQ(folder_.read_file("movie.htm"), earlier_page);
    }
    EXPECT_EQ(folder_.list(), files_before) << output;
    EXPECT_EQ(LeftOvers(folder_), std::vector<std::string>()) << output;
   }
  }
}

// A run killed at any point of its writing (here at each of its renames in turn, SIGKILL from
// strace; the converters are killed at their first rename too) may leave its temporaries and
// work folders; the next creation of the same output removes them all and leaves none of its own.
TEST_F(CreatorsBatch, TheNextCreationRemovesWhatAKilledOneLeft) {
  if (headless::strace_wrapper({}).empty()) GTEST_SKIP() << "strace is not installed";
  for (const char* output : kOutputs) {
    const std::vector<std::string> arguments = {"show.lvfl", "1000", "0", "0", "0", "0", output};
    int left = 0;
    // Tavrolin alone, then with the converter it starts (which counts its own renames).
    for (const char* traced : {"-q", "-f"}) {
    bool finished = false;
    for (int n = 1; n <= 20 && !finished; ++n) {
      headless::RunOptions killed = headless::tavrolin_options(folder_);
      killed.arguments = arguments;
      killed.write_trace = false;
      killed.wrapper = headless::strace_wrapper(
          {traced, "-e", "trace=rename", "-e", "inject=rename:signal=SIGKILL:when=" + std::to_string(n)});
      const headless::Result first = folder_.run_script("Tavrolin", "", killed);
      ASSERT_FALSE(first.timed_out) << output << " " << n;
      // A run with fewer renames than n was not killed: every kill point has been tried.
      finished = first.exit_code == 0;
      left += LeftOvers(folder_).empty() ? 0 : 1;

      const headless::Result next = create(arguments);
      ASSERT_FALSE(next.timed_out);
      EXPECT_EQ(next.exit_code, 0) << output << " " << n << ": " << next.stderr_text;
      EXPECT_EQ(LeftOvers(folder_), std::vector<std::string>()) << output << " killed at rename " << n << " " << traced;
    }
    EXPECT_TRUE(finished) << output;
    }
    EXPECT_GT(left, 0) << output << ": no kill left anything, so nothing was swept";
  }
}

// Ctrl+C (SIGINT) or SIGTERM while an unattended creation writes its frames (here at the rename
// of the first, from strace) stops it as STOP would: exit code 1, the earlier output and page
// as they were, nothing left.
TEST_F(CreatorsBatch, ASignalStopsAnUnattendedCreation) {
  if (headless::strace_wrapper({}).empty()) GTEST_SKIP() << "strace is not installed";
  folder_.write_file("movie.swf", "earlier");
  folder_.write_file("movie.htm", "earlier page");
  for (const char* signal_name : {"SIGINT", "SIGTERM"}) {
    headless::RunOptions options = headless::tavrolin_options(folder_);
    options.arguments = {"show.lvfl", "1000", "0", "0", "0", "0", "movie.swf"};
    options.write_trace = false;
    options.wrapper = headless::strace_wrapper(
        {"-e", "trace=rename", "-e", std::string("inject=rename:signal=") + signal_name + ":when=1"});
    const headless::Result r = folder_.run_script("Tavrolin", "", options);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << signal_name << ": " << r.stderr_text;
    EXPECT_EQ(folder_.read_file("movie.swf"), "earlier") << signal_name;
    EXPECT_EQ(folder_.read_file("movie.htm"), "earlier page") << signal_name;
    EXPECT_EQ(LeftOvers(folder_), std::vector<std::string>()) << signal_name;
  }
}

// An SWF and its page belong together: a failure at any rename or sync of the run (EIO from
// strace) ends it with exit code 1 and both earlier files byte for byte; a run that succeeds
// puts both new ones in place.
TEST_F(CreatorsBatch, AnSwfAndItsPageAreReplacedTogetherOrNotAtAll) {
  if (headless::strace_wrapper({}).empty()) GTEST_SKIP() << "strace is not installed";
  for (const char* call : {"rename", "fsync"}) {
    const headless::Result made = create({"show.lvfl", "500", "255", "0", "0", "0", "movie.swf"});
    ASSERT_EQ(made.exit_code, 0) << made.stderr_text;
    const std::string earlier = folder_.read_file("movie.swf"), earlier_page = folder_.read_file("movie.htm");
    bool finished = false;
    for (int n = 1; n <= 30 && !finished; ++n) {
      headless::RunOptions options = headless::tavrolin_options(folder_);
      options.arguments = {"show.lvfl", "1000", "32768", "0", "0", "0", "movie.swf"};
      options.write_trace = false;
      options.wrapper = headless::strace_wrapper(
          {"-f", "-e", std::string("trace=") + call, "-e", std::string("inject=") + call + ":error=EIO:when=" + std::to_string(n)});
      const headless::Result r = folder_.run_script("Tavrolin", "", options);
      ASSERT_FALSE(r.timed_out);
      finished = r.exit_code == 0;
      if (finished) {
        EXPECT_NE(folder_.read_file("movie.swf"), earlier) << call << " " << n;
        EXPECT_NE(folder_.read_file("movie.htm").find("VALUE=\"#008000\""), std::string::npos) << call << " " << n;
        break;
      }
      EXPECT_EQ(r.exit_code, 1) << call << " " << n << ": " << r.stderr_text;
      EXPECT_TRUE(folder_.read_file("movie.swf") == earlier) << call << " " << n << ": the movie was replaced";
      EXPECT_EQ(folder_.read_file("movie.htm"), earlier_page) << call << " " << n;
      EXPECT_EQ(LeftOvers(folder_), std::vector<std::string>()) << call << " " << n;
    }
    EXPECT_TRUE(finished) << call;
  }
}

// A picture that loads but whose converted copy cannot be written (EIO at the rename that puts
// the copy in place) fails the slideshow executable: it would silently lack that picture. The
// earlier show stays and nothing is left.
TEST_F(CreatorsBatch, AConvertedCopyThatCannotBeWrittenFailsTheShow) {
  if (headless::strace_wrapper({}).empty()) GTEST_SKIP() << "strace is not installed";
  folder_.write_file("show.exe", "earlier");
  // A width of 20 converts every picture: each is larger than the box.
  const std::vector<std::string> arguments = {"show.lvfl", "1000", "0", "20", "0", "0", "show.exe"};
  for (int n = 1; n <= 3; ++n) {  // the copies of the three pictures that load, in turn
    headless::RunOptions options = headless::tavrolin_options(folder_);
    options.arguments = arguments;
    options.write_trace = false;
    options.wrapper = headless::strace_wrapper(
        {"-e", "trace=rename", "-e", "inject=rename:error=EIO:when=" + std::to_string(n)});
    const headless::Result r = folder_.run_script("Tavrolin", "", options);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << "copy " << n << ": " << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("File error with: " + folder_.path("show.exe").string()), std::string::npos)
        << r.stderr_text;
    EXPECT_EQ(folder_.read_file("show.exe"), "earlier");
    EXPECT_EQ(LeftOvers(folder_), std::vector<std::string>()) << n;
  }
  const headless::Result r = create(arguments);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
}

// Two creations of the same output at once both succeed, each having put its own file in place,
// though the later file may well take the inode number of the one the earlier replaced. The
// later run is held (stopped by strace) as it opens its first picture, the earlier one runs
// whole meanwhile, then the later goes on.
TEST_F(CreatorsBatch, TwoCreationsOfTheSameOutputAtOnceBothSucceed) {
  if (headless::strace_wrapper({}).empty()) GTEST_SKIP() << "strace is not installed";
  const std::vector<std::string> arguments = {"show.lvfl", "1000", "0", "0", "0", "0", "show.gif"};
  const std::string picture = folder_.path("pictures/p0.bmp").string();
  const std::string log = folder_.path("home/strace.log").string();
  for (int round = 0; round < 3; ++round) {
    folder_.write_file("show.gif", "earlier");
    std::filesystem::remove(log);
    headless::RunOptions later = headless::tavrolin_options(folder_);
    later.arguments = arguments;
    // Only the main thread is traced (no -f): its first opening of the picture is the creation's.
    later.wrapper = {headless::strace_wrapper({}).front(), "-o", log, "-P", picture, "-e", "trace=openat",
                     "-e", "inject=openat:signal=SIGSTOP:when=1"};
    const headless::Running held = folder_.start_script("Tavrolin", "", later);
    ASSERT_GT(held.pid, 0);
    auto stopped = [&log] {
      std::ifstream in(log);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      return text.find("stopped by SIGSTOP") != std::string::npos;
    };
    for (int i = 0; i < 60000 && !stopped(); ++i) ::usleep(1000);
    ASSERT_TRUE(stopped()) << round;

    const headless::Result earlier = create(arguments);
    EXPECT_EQ(earlier.exit_code, 0) << round << ": " << earlier.stderr_text;
    // The program under strace is strace's only child.
    std::ifstream children("/proc/" + std::to_string(held.pid) + "/task/" + std::to_string(held.pid) + "/children");
    int program = 0;
    children >> program;
    ASSERT_GT(program, 0);
    ::kill(program, SIGCONT);
    const headless::Result r = folder_.finish(held);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << round << ": " << r.stderr_text;
    EXPECT_TRUE(walk_gif(folder_.read_file("show.gif")).valid) << round;
    std::filesystem::remove(log);
    EXPECT_EQ(LeftOvers(folder_), std::vector<std::string>()) << round;
  }
}

}  // namespace

// A CMYK JPEG as Adobe's programs write it (inverted samples, stored as YCCK; made with
// ImageMagick from a top half of (220, 30, 30) and a bottom half of (8, 8, 8)) keeps its colours
// in a clip, as every creator reads pictures the same way.
TEST_F(CreatorsBatch, AdobeCmykJpegKeepsItsColoursInAClip) {
  std::ifstream in(std::string(SOURCE_DIR) + "/tests/fixtures/cmyk_adobe.jpg", std::ios::binary);
  const std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(jpeg.empty());
  folder_.write_file("pictures/cmyk.jpg", jpeg);
  folder_.write_file("cmyk.lvfl", folder_.path("pictures/cmyk.jpg").string() + "\r\n");
  const headless::Result r = create({"cmyk.lvfl", "500", "0", "0", "0", "0", "cmyk.avi"});
  ASSERT_FALSE(r.timed_out);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string avi = folder_.read_file("cmyk.avi");
  const std::vector<int> top = first_frame_pixel(avi, 400, 150);
  const std::vector<int> bottom = first_frame_pixel(avi, 400, 450);
  ASSERT_EQ(top.size(), 3u);
  ASSERT_EQ(bottom.size(), 3u);
  const std::vector<int> red = {220, 30, 30}, black = {8, 8, 8};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(top[i], red[i], 8) << "channel " << i;
    EXPECT_NEAR(bottom[i], black[i], 8) << "channel " << i;
  }
}

// A list line naming a file in an 8-bit code page (Latin-1 "café ü") names that very file: the
// picture is read through its name's own bytes and comes out in every creator.
TEST_F(CreatorsBatch, APictureNamedInLatin1ComesOutInAGifAndAClip) {
  const std::string name = "pictures/caf\xe9 \xfc.bmp";
  folder_.write_file(name, bmp(40, 30, 200, 40, 90));
  folder_.write_file("latin1.lvfl", folder_.path(name).string() + "\r\n");

  ASSERT_EQ(create({"latin1.lvfl", "500", "0", "0", "0", "0", "latin1.gif"}).exit_code, 0);
  const std::string gif_bytes = folder_.read_file("latin1.gif");
  const GifBlocks gif = walk_gif(gif_bytes);
  EXPECT_TRUE(gif.valid);
  EXPECT_EQ(gif.images, 1);
  // The animation has the picture's size; the clip below shows its colour.
  EXPECT_EQ(u16(gif_bytes, 6), 40);
  EXPECT_EQ(u16(gif_bytes, 8), 30);

  const headless::Result r = create({"latin1.lvfl", "500", "0", "0", "0", "0", "latin1.avi"});
  ASSERT_FALSE(r.timed_out);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(first_frame_pixel(folder_.read_file("latin1.avi"), 400, 299),
            (std::vector<int>{200, 40, 90}));
}
