// Whole-program tests of slideshow executables: Tavrolin's unattended creation writes one from a
// file list, and the written file plays its slideshow at start and ends by itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/headless_run.h"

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

}  // namespace
