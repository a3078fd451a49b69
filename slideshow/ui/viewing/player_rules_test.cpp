#include "slideshow/ui/viewing/player_rules.h"

#include <gtest/gtest.h>

namespace player_rules {
namespace {

struct ScreenCase {
  int w, h, screen_w, screen_h;
  int left, top, width, height;
  bool stretched;
};

TEST(FitToScreen, LargerPicturesShrinkWithProportionsSmallerKeepTheirSizeAllCentred) {
  const ScreenCase cases[] = {
      {400, 300, 1920, 1080, 760, 390, 400, 300, false},    // smaller: own size, centred
      {1920, 1080, 1920, 1080, 0, 0, 1920, 1080, false},   // exactly the screen
      {3000, 2000, 1920, 1080, 150, 0, 1620, 1080, true},  // height first
      {4000, 2100, 1920, 1080, 0, 36, 1920, 1008, true},   // height first, then width bound
      {6000, 1000, 1920, 1080, 0, 380, 1920, 320, true},   // width first
      {1000, 3000, 1920, 1080, 780, 0, 360, 1080, true},   // tall picture
      {801, 600, 800, 600, 0, 0, 800, 599, true},          // one pixel wider than the screen
      {0, 0, 800, 600, 400, 300, 0, 0, false},             // empty picture: nothing divided
      {500, 500, 0, 0, -250, -250, 500, 500, false},        // no screen size: nothing divided
  };
  for (const ScreenCase& c : cases) {
    const Placement p = fit_to_screen(c.w, c.h, c.screen_w, c.screen_h);
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " on " << c.screen_w << "x" << c.screen_h);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.stretched, c.stretched);
  }
}

TEST(DecodeDenominator, TheSmallestOfTheDecodersScalesThatStillCoversTheFittedSize) {
  struct Case {
    int w, h, screen_w, screen_h;
    unsigned denominator;
  };
  const Case cases[] = {
      {4000, 3000, 1024, 768, 2},   // a half is 2000 x 1500; a quarter (1000 x 750) falls short
      {4000, 3000, 1000, 750, 4},   // a quarter covers exactly
      {4000, 3000, 500, 375, 8},    // an eighth covers exactly
      {4000, 3000, 320, 240, 8},    // no scale below an eighth
      {3000, 4000, 1024, 768, 4},   // upright: fitted 576 x 768, a quarter is 750 x 1000
      {4001, 3001, 1001, 751, 4},   // rounded up by the decoder: 1001 x 751
      {1024, 768, 1024, 768, 1},    // the screen's own size: never reduced
      {800, 600, 1024, 768, 1},     // smaller than the screen
      {1100, 700, 1024, 768, 1},    // barely larger: a half (550) would fall short
      {0, 0, 1024, 768, 1},         // empty picture
      {4000, 3000, 0, 0, 1},        // no screen size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " on " << c.screen_w << "x" << c.screen_h);
    EXPECT_EQ(decode_denominator(c.w, c.h, c.screen_w, c.screen_h), c.denominator);
  }
}

TEST(FitToWindow, FitsWithProportionsOnePixelLessEachWay) {
  struct Case {
    int w, h, client_w, client_h, width, height;
  };
  const Case cases[] = {
      {1000, 500, 400, 400, 399, 199},
      {500, 1000, 400, 400, 199, 399},
      {800, 800, 400, 200, 199, 199},  // bound by the height
      {1000, 400, 300, 200, 299, 119},
      {0, 100, 400, 400, 0, 0},
      {100, 100, 0, 400, 0, 0},
  };
  for (const Case& c : cases) {
    const Size s = fit_to_window(c.w, c.h, c.client_w, c.client_h);
    EXPECT_EQ(s.width, c.width) << c.w << "x" << c.h << " in " << c.client_w << "x" << c.client_h;
    EXPECT_EQ(s.height, c.height) << c.w << "x" << c.h << " in " << c.client_w << "x" << c.client_h;
  }
}

TEST(ListKey, NavigationKeysMoveAndCountAsHandledOnlyWithoutModifiers) {
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool keypad;
    ListAction action;
    bool handled;
  };
  const Case cases[] = {
      {Qt::Key_A, Qt::ControlModifier, false, ListAction::select_all, true},
      {Qt::Key_A, none, false, ListAction::none, false},  // a letter closes the player
      {Qt::Key_Delete, none, false, ListAction::remove, false},
      {Qt::Key_6, none, true, ListAction::next, true},
      {Qt::Key_2, none, true, ListAction::next, true},
      {Qt::Key_6, Qt::ShiftModifier, true, ListAction::next, false},  // moves, then closes
      {Qt::Key_8, none, true, ListAction::previous, true},
      {Qt::Key_4, Qt::AltModifier, true, ListAction::previous, false},
      {Qt::Key_6, none, false, ListAction::none, false},  // the 6 of the main keyboard
      {Qt::Key_Backspace, none, false, ListAction::previous, true},
      {Qt::Key_PageUp, none, false, ListAction::previous, true},
      {Qt::Key_Left, none, false, ListAction::previous, true},
      {Qt::Key_Up, none, false, ListAction::previous, true},
      {Qt::Key_Space, none, false, ListAction::next, true},
      {Qt::Key_PageDown, none, false, ListAction::next, true},
      {Qt::Key_Right, none, false, ListAction::next, true},
      {Qt::Key_Down, none, false, ListAction::next, true},
      {Qt::Key_Right, Qt::ShiftModifier, false, ListAction::none, false},
      {Qt::Key_Right, Qt::ControlModifier, false, ListAction::none, true},  // Ctrl: handled
      {Qt::Key_X, Qt::ControlModifier, false, ListAction::none, true},
      {Qt::Key_End, none, false, ListAction::last, true},
      {Qt::Key_Home, none, false, ListAction::first, true},
      {Qt::Key_Right, Qt::KeypadModifier, true, ListAction::next, true},  // keypad arrows
  };
  for (const Case& c : cases) {
    const KeyOutcome outcome = list_key(c.key, c.modifiers, c.keypad);
    EXPECT_EQ(outcome.action, c.action) << "key " << c.key << " modifiers " << c.modifiers.toInt();
    EXPECT_EQ(outcome.handled, c.handled) << "key " << c.key << " modifiers " << c.modifiers.toInt();
  }
}

TEST(ButtonAction, ManualPlayMovesWithTheButtons) {
  struct Case {
    Qt::MouseButton button;
    bool popup;
    ButtonAction action;
  };
  const Case cases[] = {
      {Qt::LeftButton, false, ButtonAction::next},
      {Qt::RightButton, false, ButtonAction::previous},
      {Qt::MiddleButton, false, ButtonAction::previous},
      {Qt::LeftButton, true, ButtonAction::next},
      {Qt::MiddleButton, true, ButtonAction::previous},
      {Qt::RightButton, true, ButtonAction::none},  // the popup menu opens
  };
  for (const Case& c : cases) {
    bool shown = false;
    EXPECT_EQ(button_action(c.button, c.popup, false, shown), c.action) << c.button << " " << c.popup;
  }
  bool shown = false;
  // Automatic play without the popup menu moves like manual play.
  EXPECT_EQ(button_action(Qt::LeftButton, false, true, shown), ButtonAction::next);
}

TEST(ButtonAction, AutomaticPlayWithPopupClosesOnTheSecondPressAfterThePopup) {
  bool shown = false;
  EXPECT_EQ(button_action(Qt::LeftButton, true, true, shown), ButtonAction::close);
  EXPECT_EQ(button_action(Qt::RightButton, true, true, shown), ButtonAction::none);
  shown = true;  // the popup menu opened
  EXPECT_EQ(button_action(Qt::LeftButton, true, true, shown), ButtonAction::none);
  EXPECT_FALSE(shown);
  EXPECT_EQ(button_action(Qt::LeftButton, true, true, shown), ButtonAction::close);
}

TEST(ShowRanPastEnd, OnlyWhenTheLastItemWasSelectedBeforeTheMove) {
  EXPECT_TRUE(show_ran_past_end(2, 3));
  EXPECT_FALSE(show_ran_past_end(1, 3));
  EXPECT_FALSE(show_ran_past_end(-1, 3));
  EXPECT_TRUE(show_ran_past_end(0, 1));
}

}  // namespace
}  // namespace player_rules
