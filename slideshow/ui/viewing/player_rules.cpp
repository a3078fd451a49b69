/*
 * Turns picture, screen and window sizes, keys and mouse buttons into the full-screen player's
 * choices without touching any widget. fill_box is the shared core of fit_to_screen and
 * fit_to_window, and decode_denominator reruns fit_to_screen to learn the size a decoded picture
 * must cover. list_key and button_action map input to actions. Apart from the popup flag that
 * button_action clears, nothing keeps state, so calls may come in any order.
 */
#include "slideshow/ui/viewing/player_rules.h"

#include <algorithm>
#include <cstdint>

namespace player_rules {

namespace {

// a * b / c in 64 bits, truncated toward zero; c is never 0 here.
int scale(int a, int b, int c) {
  return static_cast<int>(static_cast<int64_t>(a) * b / c);
}

// The largest size of a w x h picture's proportions that fits the box: it takes the box's width
// when the picture is the wider of the two (compared by whole-number quotients), else its height,
// and the other side when that first choice overflows. Every size must be above 0.
Size fill_box(int w, int h, int box_w, int box_h) {
  Size size;
  // 3000 x 2000 on 1920 x 1080: 1920/1080 = 1 is not below 3000/2000 = 1, so the height leads:
  // 1080 high and 1080*3000/2000 = 1620 wide.
  if (box_w / box_h < w / h) {
    size.width = box_w;
    size.height = scale(box_w, h, w);
    if (size.height > box_h) {
      size.height = box_h;
      size.width = scale(box_h, w, h);
    }
  } else {
    size.height = box_h;
    size.width = scale(box_h, w, h);
    // 4000 x 2100 on 1920 x 1080: height first gives 1080*4000/2100 = 2057 wide, too wide, so 1920
    // wide and 1920*2100/4000 = 1008 high.
    if (size.width > box_w) {
      size.width = box_w;
      size.height = scale(box_w, h, w);
    }
  }
  return size;
}

}  // namespace

Placement fit_to_screen(int w, int h, int screen_w, int screen_h) {
  Placement place;
  place.width = w;
  place.height = h;
  // Only a picture larger than the screen is shrunk; the positive-size checks keep fill_box from
  // dividing by 0.
  if (w > 0 && h > 0 && screen_w > 0 && screen_h > 0 && (w > screen_w || h > screen_h)) {
    place.stretched = true;
    const Size size = fill_box(w, h, screen_w, screen_h);
    place.width = size.width;
    place.height = size.height;
  }
  // With no screen size the offsets go negative: 500 x 500 on 0 x 0 sits at -250, -250.
  place.top = (screen_h - place.height) / 2;
  place.left = (screen_w - place.width) / 2;
  return place;
}

unsigned decode_denominator(int w, int h, int screen_w, int screen_h) {
  const Placement fitted = fit_to_screen(w, h, screen_w, screen_h);
  if (!fitted.stretched) return 1;
  // Largest reduction first, so the first that covers wins: 4000 x 3000 fitted to 1024 x 768 fails
  // at 8 (500) and 4 (1000), then passes at 2 (2000 x 1500).
  for (const unsigned denominator : {8u, 4u, 2u}) {
    // The decoder rounds a reduced side up.
    const int d = int(denominator);
    if ((w + d - 1) / d >= fitted.width && (h + d - 1) / d >= fitted.height) return denominator;
  }
  return 1;
}

Size fit_to_window(int w, int h, int client_w, int client_h) {
  if (w <= 0 || h <= 0 || client_w <= 0 || client_h <= 0) return {};
  Size size = fill_box(w, h, client_w, client_h);
  // Clamped so a side fitted to 0 does not go negative.
  size.width = std::max(size.width - 1, 0);
  size.height = std::max(size.height - 1, 0);
  return size;
}

KeyOutcome list_key(int key, Qt::KeyboardModifiers modifiers, bool keypad) {
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  const bool plain = !ctrl && !modifiers.testFlag(Qt::ShiftModifier) &&
                     !modifiers.testFlag(Qt::AltModifier);
  KeyOutcome outcome;
  bool navigation = false;
  // Ctrl+A and Delete come before the keypad and plain-key checks, so they win for those keys.
  if (key == Qt::Key_A && ctrl) {
    outcome.action = ListAction::select_all;
  } else if (key == Qt::Key_Delete) {
    outcome.action = ListAction::remove;
  } else if (keypad && (key == Qt::Key_6 || key == Qt::Key_2)) {
    outcome.action = ListAction::next;
    navigation = true;
  } else if (keypad && (key == Qt::Key_8 || key == Qt::Key_4)) {
    outcome.action = ListAction::previous;
    navigation = true;
  } else {
    switch (key) {
      case Qt::Key_Backspace:
      case Qt::Key_PageUp:
      case Qt::Key_Left:
      case Qt::Key_Up:
        navigation = true;
        if (plain) outcome.action = ListAction::previous;
        break;
      case Qt::Key_Space:
      case Qt::Key_PageDown:
      case Qt::Key_Right:
      case Qt::Key_Down:
        navigation = true;
        if (plain) outcome.action = ListAction::next;
        break;
      case Qt::Key_End:
        navigation = true;
        if (plain) outcome.action = ListAction::last;
        break;
      case Qt::Key_Home:
        navigation = true;
        if (plain) outcome.action = ListAction::first;
        break;
      default:
        break;
    }
  }
  // A navigation key with Shift or Alt may still move (keypad 6 with Shift) yet is unhandled, so
  // the player closes; any key with Ctrl counts as handled.
  outcome.handled = (navigation && plain) || ctrl;
  return outcome;
}

ButtonAction button_action(Qt::MouseButton button, bool popup_enabled, bool play_automatically,
                           bool& popup_shown) {
  if (popup_enabled && play_automatically) {
    if (button == Qt::RightButton) return ButtonAction::none;
    // A press after the popup opened only clears the flag, so the next press closes.
    const bool close = !popup_shown;
    popup_shown = false;
    return close ? ButtonAction::close : ButtonAction::none;
  }
  switch (button) {
    case Qt::LeftButton:
      return ButtonAction::next;
    case Qt::MiddleButton:
      return ButtonAction::previous;
    case Qt::RightButton:
      return popup_enabled ? ButtonAction::none : ButtonAction::previous;
    default:
      return ButtonAction::none;
  }
}

bool show_ran_past_end(int lowest_selected_before, int count) {
  // A count of 0 is excluded, and -1 (nothing selected) can never equal count - 1.
  return count > 0 && lowest_selected_before == count - 1;
}

}  // namespace player_rules
