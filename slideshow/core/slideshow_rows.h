// Which cell of a slideshow table holds what.
//
// 4 columns. Rows 0-3 hold the player's settings, row 4 is empty, (0,5) the language text,
// (0,6)/(1,6) the music file's name and bytes; from row 7 one picture a row: name, bytes, display
// time, background colour. The declared size is 4 x (7 + number of pictures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "slideshow/core/table.h"

namespace slideshow {

inline constexpr int32_t kShowColumns = 4;
inline constexpr int32_t kMusicRow = 6;
inline constexpr int32_t kFirstPictureRow = 7;

// The options a slideshow executable stores, as the writer takes them from the window.
struct ShowOptions {
  int32_t window_colour = 0;          // the player window's colour
  std::string display_time = "6000";  // the display-time box's text as typed
  bool popup = true;                  // popup menu on the right button
  bool loop = false;                  // the show starts again after the last picture
  bool loop_music = false;            // the music starts again when it ends
  bool hide_pointer = false;
  bool play_automatically = true;
  bool show_product_item = true;      // the product item in the player's popup menu
};

// The settings a reader takes from a slideshow table.
struct ShowSettings {
  int32_t window_colour = 0;
  int32_t timer_interval = 0;  // milliseconds
  bool popup = false;
  bool loop = false;
  bool loop_music = false;     // only the exact text "1" sets it
  bool hide_pointer = false;   // only the exact text "1" sets it
  bool play_automatically = false;
  bool show_product_item = false;
};

struct PictureRow {
  std::string name;          // the stored file's name, without folder: the list item's caption
  std::string display_time;  // text, unchanged
  std::string back_color;    // text, unchanged
};

// Writer side. start_show_table sizes a new table 4 x 7 and fills the settings rows, the language
// text and, when music_path names an existing file, the music (name without folder and bytes).
// The picture rows follow as the creation writes them (ExecutableWriter::add_row).
void start_show_table(class_table& table, const ShowOptions& options,
                      const std::string& language_text, const std::string& music_path);

// Reader side.
ShowSettings read_show_settings(const class_table& table);
std::string show_language_text(const class_table& table);
std::string show_music_name(const class_table& table);
// One entry per row from row 7 to the declared rows.
std::vector<PictureRow> show_pictures(const class_table& table);

}  // namespace slideshow
