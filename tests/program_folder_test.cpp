// The program folder as it ships: one log viewer, beside the log it shows; programs without
// debug information; the slideshow of the phonetic chart as the suite describes it.
#include <elf.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/slideshow_rows.h"
#include "slideshow/core/table.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes. A file that cannot be opened inserts nothing and gives an empty
// string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Names of the ELF file's sections.
std::vector<std::string> SectionNames(const std::string& file) {
  std::vector<std::string> names;
  // Input shorter than a 64-bit ELF header, or without the ELF magic, gives no names. The test
  // below treats that as a failure.
  if (file.size() < sizeof(Elf64_Ehdr) || file.compare(0, 4, ELFMAG) != 0) return names;
  Elf64_Ehdr header;
  // The header is copied out of the string rather than cast in place, so the alignment of the
  // string's buffer does not matter.
  file.copy(reinterpret_cast<char*>(&header), sizeof header);
  // A missing section table, a name-table index out of range, or a table running past the end of
  // the file all give no names. The size sum is done in 64 bits.
  if (header.e_shoff == 0 || header.e_shstrndx >= header.e_shnum ||
      header.e_shoff + uint64_t{header.e_shnum} * sizeof(Elf64_Shdr) > file.size())
    return names;
  auto section = [&](size_t i) {
    Elf64_Shdr s;
    file.copy(reinterpret_cast<char*>(&s), sizeof s, header.e_shoff + i * sizeof(Elf64_Shdr));
    return s;
  };
  const Elf64_Shdr strings = section(header.e_shstrndx);
  for (size_t i = 0; i < header.e_shnum; ++i) {
    // Each name is an offset into the section-name string table. A name is read up to its NUL
    // byte, and a std::string's buffer always ends in one. Offsets past the end of the file are
    // skipped.
    const size_t at = strings.sh_offset + section(i).sh_name;
    if (at < file.size()) names.emplace_back(file.c_str() + at);
  }
  return names;
}

TEST(ProgramFolder, HoldsOneLogViewerBesideTheLog) {
  const fs::path suite = headless::suite_dir();
  // The log viewer must sit inside AUXFILES and not also at the top of the suite folder.
  EXPECT_TRUE(fs::is_regular_file(suite / "AUXFILES" / "tulkolog"));
  EXPECT_FALSE(fs::exists(suite / "tulkolog"));
}

TEST(ProgramFolder, ProgramsShipWithoutDebugInformation) {
  const fs::path suite = headless::suite_dir();
  for (const char* program : {"tulko", "AUXFILES/tulkolog", "Tavrolin", "jpeg2swf", "bmp2avi",
                              "puzzle_game", "quembit_game", "snakes_game"}) {
    SCOPED_TRACE(program);
    const std::vector<std::string> names = SectionNames(ReadFile(suite / program));
    // An empty list would let the loop below pass with nothing checked, so this program's checks
    // stop here instead.
    ASSERT_FALSE(names.empty());
    // rfind(".debug", 0) returns 0 only for names that start with .debug, such as .debug_info.
    for (const std::string& name : names) EXPECT_NE(name.rfind(".debug", 0), 0u) << name;
  }
}

TEST(ProgramFolder, ThePhoneticChartShowCarriesTheGifAndTheEnglishTexts) {
  const fs::path suite = headless::suite_dir();
  const std::string show_path = (suite / "AUXFILES" / "SOUNDMAP.EXE").string();
  slideshow::class_table table;
  // The show is a program with a slideshow table appended. The table must be found before any
  // setting or row is read from it.
  ASSERT_EQ(slideshow::load_appended_slideshow(show_path, table), slideshow::AppendedState::present);

  const std::string show = ReadFile(show_path);
  const std::string program = ReadFile(suite / "Tavrolin");
  // The show's leading bytes must match the program file byte for byte, so everything past them is
  // the appended data.
  EXPECT_EQ(show.compare(0, program.size(), program), 0) << "the program part is the shipped Tavrolin";

  const slideshow::ShowSettings settings = slideshow::read_show_settings(table);
  EXPECT_EQ(settings.window_colour, 0);
  EXPECT_EQ(settings.timer_interval, 6000);
  EXPECT_TRUE(settings.popup);
  EXPECT_FALSE(settings.loop);
  EXPECT_TRUE(settings.loop_music);
  EXPECT_FALSE(settings.hide_pointer);
  EXPECT_TRUE(settings.play_automatically);
  EXPECT_TRUE(settings.show_product_item);

  const std::string language = slideshow::show_language_text(table);
  for (const char* section : {"[TAVROLIN_ENGLISH_MAINFORM]", "[TAVROLIN_ENGLISH_PRINTFORM]",
                              "[TAVROLIN_ENGLISH_INFOFORM]"})
    EXPECT_NE(language.find(section), std::string::npos) << section;
  EXPECT_NE(language.find("FrmMain.MenSlideshow=\"Slideshow\""), std::string::npos);
  EXPECT_TRUE(slideshow::show_music_name(table).empty());

  // The table must hold exactly one picture row. Its display time and back colour are compared as
  // the strings stored in the table.
  const std::vector<slideshow::PictureRow> pictures = slideshow::show_pictures(table);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].name, "SOUNDMAP.GIF");
  EXPECT_EQ(pictures[0].display_time, "6000");
  EXPECT_EQ(pictures[0].back_color, "0");
  // The picture's bytes as a playing show writes them out of its table.
  const fs::path out = fs::temp_directory_path() / ("soundmap_" + std::to_string(::getpid()));
  fs::create_directories(out);
  EXPECT_EQ(table.write_cell_to_file(1, slideshow::kFirstPictureRow, (out / "7.gif").string()), 1);
  const std::string gif = ReadFile(out / "7.gif");
  fs::remove_all(out);
  // Every GIF89a image begins with these six signature bytes.
  EXPECT_EQ(gif.substr(0, 6), "GIF89a");
}

}  // namespace
