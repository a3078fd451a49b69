#include "slideshow/core/elf_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/fixture_file.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The probe is a program as the linker made it; a copy with anything after its image (a show,
// a damaged show, a single byte) is no whole program, nor is a copy cut short.
TEST(ElfImage, OnlyTheProgramAsLinkedIsWhole) {
  const std::string program = ReadAll(SLIDESHOW_PROBE);
  ASSERT_GT(program.size(), 4096u);
  EXPECT_EQ(slideshow::elf_image_end(std::string_view(program).substr(0, slideshow::kElfHeadSize)), program.size());
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("elf_image_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  struct Case {
    const char* what;
    std::string bytes;
    bool whole;
  };
  const Case cases[] = {
      {"the program", program, true},
      {"a show appended", program + "<CLASS_TABLE_XML>" + std::string(1, '\0') + std::string(24, 'x'), false},
      {"one byte appended", program + "x", false},
      {"cut short", program.substr(0, program.size() - 1), false},
      {"no ELF file", "MZ" + program.substr(2), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    const std::string path = (folder / "file").string();
    ASSERT_TRUE(fixture_file::write_whole(path, c.bytes));
    EXPECT_EQ(slideshow::is_whole_elf_file(path), c.whole) << c.what;
  }
  EXPECT_FALSE(slideshow::is_whole_elf_file((folder / "missing").string()));
  EXPECT_FALSE(slideshow::is_whole_elf_file(folder.string()));
  std::filesystem::remove_all(folder);
}

}  // namespace
