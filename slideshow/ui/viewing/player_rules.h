// The decisions of the full-screen player and the picture windows that need no widgets: how a
// picture is fitted to the screen or to a window, what a key or a button press on the player
// does, and where the selection moves.
#pragma once

#include <Qt>

namespace player_rules {

struct Placement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool stretched = false;  // the picture is scaled to width x height instead of its own size
};

// A picture of w x h on a screen of screen_w x screen_h: a larger picture is shrunk to the
// largest size that fits with its proportions kept (integer arithmetic), a smaller one keeps its
// own size; either is centred. Sizes of 0 are never divided by.
Placement fit_to_screen(int w, int h, int screen_w, int screen_h);

struct Size {
  int width = 0;
  int height = 0;
};

// The JPEG decoder's scale (the denominator 1, 2, 4 or 8) for a picture of w x h (as it stands
// upright) shown on a screen of screen_w x screen_h: the smallest picture whose every side still
// covers the size it is fitted to there, so the show looks the same as from the full picture.
// A picture the screen holds at its own size is decoded whole (1).
unsigned decode_denominator(int w, int h, int screen_w, int screen_h);

// The size a picture window gives a picture of w x h fitted into its client area of
// client_w x client_h: the largest size with the picture's proportions that fits, one pixel
// less each way. Empty (0 x 0) when either size is 0.
Size fit_to_window(int w, int h, int client_w, int client_h);

// What the picture list's key handler does with a key.
enum class ListAction { none, select_all, remove, next, previous, first, last };

struct KeyOutcome {
  ListAction action = ListAction::none;
  bool handled = false;  // the player keeps running; otherwise an unhandled key closes it
};

// key is a Qt key code; keypad is set for keys of the numeric keypad. Only Shift, Alt and Ctrl
// of the modifiers count.
KeyOutcome list_key(int key, Qt::KeyboardModifiers modifiers, bool keypad);

enum class ButtonAction { none, close, next, previous };

// A mouse button pressed on the player. popup_shown is the player's flag that the popup menu
// has opened since the last press; it is cleared here when automatic play with the popup
// menu consumes the press.
ButtonAction button_action(Qt::MouseButton button, bool popup_enabled, bool play_automatically,
                           bool& popup_shown);

// After the timer moved the selection: the show has run past its last picture when an item was
// selected before the move and it was the last one.
bool show_ran_past_end(int lowest_selected_before, int count);

}  // namespace player_rules
