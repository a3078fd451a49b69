// Moving the picture list's selection one picture on or back, as the slideshow commands and the
// list's keys do.
#pragma once

namespace list_stepping {

// The index the selection moves to from the lowest selected index (-1 when nothing is selected)
// in a list of count items. forward: next, else previous. Without a sender (from_start) the move
// goes to the first item (forward) or the last (backward). Nothing selected gives item 0 either
// way. -1 for an empty list.
int move_index(int lowest_selected, int count, bool forward, bool from_start);

}  // namespace list_stepping
