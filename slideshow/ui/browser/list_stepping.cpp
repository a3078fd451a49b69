/*
 * Picks the row that the picture list's selection steps to, wrapping past either end.
 */
#include "slideshow/ui/browser/list_stepping.h"

namespace list_stepping {

int move_index(int lowest_selected, int count, bool forward, bool from_start) {
  if (count <= 0) return -1;
  // Any index outside the list, -1 included, gives item 0.
  if (lowest_selected < 0 || lowest_selected >= count) return 0;
  if (forward) {
    const int j = lowest_selected + 1;
    return (j >= count || from_start) ? 0 : j;
  }
  const int j = lowest_selected - 1;
  return (j < 0 || from_start) ? count - 1 : j;
}

}  // namespace list_stepping
