/*
 * Writes a slideshow's settings, language text and music into the fixed cells of a table and reads
 * them back. start_show_table fills rows 0 to 6 for a new table, and the readers take the same
 * cells, so the writer and readers must agree on each position.
 */
#include "slideshow/core/slideshow_rows.h"

#include <filesystem>
#include <system_error>

namespace slideshow {

namespace {

// Flags are stored as the text "1" or "0".
std::string flag(bool value) { return value ? "1" : "0"; }

// An empty path counts as no file, and the error_code overload gives false rather than throwing
// for a missing or unreadable path.
bool is_regular_file(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

void start_show_table(class_table& table, const ShowOptions& options,
                      const std::string& language_text, const std::string& music_path) {
  // The table has no picture rows yet, and row 4 is never set.
  table.set_size(kShowColumns, kFirstPictureRow);
  table.set_cell_text(0, 0, std::to_string(options.window_colour));
  table.set_cell_text(1, 0, options.display_time);
  table.set_cell_text(0, 1, flag(options.popup));
  table.set_cell_text(1, 1, flag(options.loop));
  table.set_cell_text(0, 2, flag(options.loop_music));
  table.set_cell_text(1, 2, flag(options.hide_pointer));
  table.set_cell_text(0, 3, flag(options.play_automatically));
  table.set_cell_text(1, 3, flag(options.show_product_item));
  table.set_cell_text(0, 5, language_text);
  // Without an existing regular file, the cells of the music row are not set here.
  if (is_regular_file(music_path)) {
    table.set_cell_text(0, kMusicRow, std::filesystem::path(music_path).filename().string());
    table.set_cell_from_file(1, kMusicRow, music_path);
  }
}

ShowSettings read_show_settings(const class_table& table) {
  ShowSettings settings;
  settings.window_colour = table.get_int(0, 0);
  settings.timer_interval = table.get_int(1, 0);
  settings.popup = table.get_bool(0, 1) == 1;
  settings.loop = table.get_bool(1, 1) == 1;
  settings.show_product_item = table.get_bool(1, 3) == 1;
  settings.loop_music = table.cell_text(0, 2) == "1";
  settings.hide_pointer = table.cell_text(1, 2) == "1";
  settings.play_automatically = table.get_bool(0, 3) == 1;
  return settings;
}

std::string show_language_text(const class_table& table) { return table.cell_text(0, 5); }

std::string show_music_name(const class_table& table) { return table.cell_text(0, kMusicRow); }

std::vector<PictureRow> show_pictures(const class_table& table) {
  std::vector<PictureRow> pictures;
  // Column 1, the picture bytes, is skipped. With 10 rows this gives 3 entries (rows 7 to 9), and
  // with 7 rows or fewer it gives none.
  for (int32_t row = kFirstPictureRow; row < table.row_count(); ++row) {
    pictures.push_back({table.cell_text(0, row), table.cell_text(2, row), table.cell_text(3, row)});
  }
  return pictures;
}

}  // namespace slideshow
