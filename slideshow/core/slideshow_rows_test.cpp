/*
 * Checks the slideshow rows end to end. A table is started from show options, a language text and
 * a music file, then extended with picture rows. It is written as table text and read back, and
 * must give the same settings, language text, music name and pictures. Further cases pin how the
 * boolean settings are read from cell text, what an empty table reads as, and when the music row
 * is stored. Each fixture test works in its own temporary directory, which TearDown removes with
 * everything in it.
 */
#include "slideshow/core/slideshow_rows.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <tuple>

namespace slideshow {
namespace {

// Writes the bytes exactly as given, NULs included, replacing any earlier content of the file.
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class ShowRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX inside the pattern's own buffer, which is why the pattern is a
    // mutable string rather than a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "rows.XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

TEST_F(ShowRows, WrittenShowReadsBackThroughTheTableText) {
  // Nine bytes with a NUL inside, so the explicit length keeps the whole picture;
  // set_cell_from_file below must report 9.
  write_file(file("chart.gif"), std::string("GIF89a\0\x01\x02", 9));
  write_file(file("song.mp3"), "ID3 music");
  ShowOptions options;
  options.window_colour = 16777215;
  options.display_time = "abc";  // stored as typed
  options.popup = false;
  options.loop = true;
  options.loop_music = true;
  options.hide_pointer = true;
  options.play_automatically = false;
  options.show_product_item = false;
  const std::string language = "[TAVROLIN_ENGLISH_MAINFORM]\r\nFrmMain.BtnOk=\"OK\"\r\n";

  class_table table;
  start_show_table(table, options, language, file("song.mp3"));
  // After start_show_table the table is 4 columns by 7 rows. Row 0 holds the window colour and
  // display time as text, row 1 the popup flag (column 0) and loop flag (column 1) as 0 or 1, and
  // row 6 the music file's name without its directory.
  EXPECT_EQ(table.column_count(), 4);
  EXPECT_EQ(table.row_count(), 7);
  EXPECT_EQ(table.cell_text(0, 0), "16777215");
  EXPECT_EQ(table.cell_text(1, 0), "abc");
  EXPECT_EQ(table.cell_text(0, 1), "0");
  EXPECT_EQ(table.cell_text(1, 1), "1");
  EXPECT_EQ(table.cell_text(0, 6), "song.mp3");
  // Two picture rows, the second without bytes (a picture that could not be read).
  table.add_rows(2);
  // Rows 7 and 8 become picture rows: column 0 the name, 2 the display time, 3 the background
  // colour; only row 7 gets bytes in column 1.
  for (const auto& [row, name, time, colour] :
       {std::tuple{7, "chart.gif", "6000", "0"}, std::tuple{8, "gone.jpg", "3000", "255"}}) {
    table.set_cell_text(0, row, name);
    table.set_cell_text(2, row, time);
    table.set_cell_text(3, row, colour);
  }
  ASSERT_EQ(table.set_cell_from_file(1, 7, file("chart.gif")), 9);

  class_table back;
  // Reading a second table from the text checks that the whole show survives the text form, not
  // just the live table.
  ASSERT_EQ(back.parse_xml(table.to_xml()), 1);
  const ShowSettings settings = read_show_settings(back);
  EXPECT_EQ(settings.window_colour, 16777215);
  // The display time "abc" is no number, so the test expects an interval of 0.
  EXPECT_EQ(settings.timer_interval, 0);
  EXPECT_FALSE(settings.popup);
  EXPECT_TRUE(settings.loop);
  EXPECT_TRUE(settings.loop_music);
  EXPECT_TRUE(settings.hide_pointer);
  EXPECT_FALSE(settings.play_automatically);
  EXPECT_FALSE(settings.show_product_item);
  // The language text, with its CR LF line ends and quotes, must come back byte for byte.
  EXPECT_EQ(show_language_text(back), language);
  EXPECT_EQ(show_music_name(back), "song.mp3");

  // Both picture rows are listed, the one without bytes included.
  const std::vector<PictureRow> pictures = show_pictures(back);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].name, "chart.gif");
  EXPECT_EQ(pictures[0].display_time, "6000");
  EXPECT_EQ(pictures[1].name, "gone.jpg");
  EXPECT_EQ(pictures[1].back_color, "255");
}

TEST(ShowRowsSettings, FlagsReadByFirstCharacterOrExactText) {
  // The two music/pointer boxes take only the exact text "1"; the other flags the first character.
  struct Case {
    const char* text;
    bool first_character, exact;
  };
  // Each text goes into columns 0 and 1 of rows 1 to 3. "10" and "1x" separate the two rules,
  // while " 1" and "true" fail both, since neither begins with '1'.
  const Case cases[] = {{"1", true, true},    {"10", true, false}, {"1x", true, false},
                        {"0", false, false},  {"", false, false},  {" 1", false, false},
                        {"true", false, false}};
  for (const Case& c : cases) {
    class_table table;
    table.set_size(4, 7);
    for (int32_t row = 1; row <= 3; ++row) {
      table.set_cell_text(0, row, c.text);
      table.set_cell_text(1, row, c.text);
    }
    const ShowSettings s = read_show_settings(table);
    EXPECT_EQ(s.popup, c.first_character) << c.text;
    EXPECT_EQ(s.loop, c.first_character) << c.text;
    EXPECT_EQ(s.play_automatically, c.first_character) << c.text;
    EXPECT_EQ(s.show_product_item, c.first_character) << c.text;
    EXPECT_EQ(s.loop_music, c.exact) << c.text;
    EXPECT_EQ(s.hide_pointer, c.exact) << c.text;
  }
}

TEST(ShowRowsSettings, EmptyTableGivesNothing) {
  // An unsized table has nothing inside its declared size, so every reader falls back to its empty
  // value.
  class_table table;
  const ShowSettings s = read_show_settings(table);
  EXPECT_EQ(s.timer_interval, 0);
  EXPECT_FALSE(s.popup);
  EXPECT_TRUE(show_pictures(table).empty());
  EXPECT_EQ(show_music_name(table), "");
}

TEST_F(ShowRows, MusicOnlyWhenTheFileExists) {
  class_table none;
  start_show_table(none, ShowOptions{}, "", file("missing.mp3"));
  // For a file that cannot be opened, the music name cell in row 6 stays unstored (length -1, not
  // 0), although row 6 lies inside the 7 declared rows.
  EXPECT_EQ(none.cell_length(0, 6), -1);
  EXPECT_EQ(none.cell_length(0, 5), 0);  // the language cell is stored even when empty
  class_table no_music;
  start_show_table(no_music, ShowOptions{}, "", "");
  EXPECT_EQ(no_music.cell_length(0, 6), -1);

  // An empty music file gives the name without bytes.
  write_file(file("silent.wav"), "");
  class_table empty;
  start_show_table(empty, ShowOptions{}, "", file("silent.wav"));
  EXPECT_EQ(empty.cell_text(0, 6), "silent.wav");
  // The name is stored but column 1 holds no byte cell, matching set_cell_from_file's refusal of a
  // file of size 0.
  EXPECT_EQ(empty.cell_length(1, 6), -1);
}

}  // namespace
}  // namespace slideshow
