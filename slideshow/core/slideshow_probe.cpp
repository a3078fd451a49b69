// Reads the slideshow appended to its own executable and prints what it found. The tests append
// slideshows to copies of this program and run them, to show that a slideshow executable still
// runs and reads its own slideshow back.
#include <cstdio>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/slideshow_rows.h"

int main() {
  slideshow::class_table table;
  const auto state =
      slideshow::load_appended_slideshow(slideshow::running_executable_path(), table);
  if (state == slideshow::AppendedState::unreadable) {
    std::puts("unreadable");
    return 1;
  }
  if (state == slideshow::AppendedState::none) {
    std::puts("no slideshow");
    return 0;
  }
  const auto settings = slideshow::read_show_settings(table);
  std::printf("slideshow %dx%d interval %d\n", table.column_count(), table.row_count(),
              settings.timer_interval);
  for (const auto& picture : slideshow::show_pictures(table)) {
    std::printf("picture %s %s\n", picture.name.c_str(), picture.display_time.c_str());
  }
  return 0;
}
