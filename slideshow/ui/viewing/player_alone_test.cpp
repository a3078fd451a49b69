// The full-screen player alone, in front of a stand-in for the main window: where a show starts,
// the keys that move it, how it ends, and its timer.
#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/support/ui_test_events.h"
#include "slideshow/ui/viewing/frm_fullscreen.h"
#include "slideshow/ui/viewing/player_host_fake.h"

namespace {

class PlayerAlone : public ::testing::Test {
 protected:
  // A player over a list of three pictures 10, 20 and 30 pixels wide.
  void SetUp() override { player = std::make_unique<TFrmFullscreen>(fake.Window(), fake.Hosts()); }

  // Shows the player modally with these options until it closes; steps run inside its loop once
  // it is up (and, when active is set, the window in front, which its shortcut keys need). A
  // show still open after the limit is closed, marked as not ended by the player.
  void Play(TPlayerOptions options, std::function<void()> steps, bool active = false) {
    player->SetOptions(options);
    if (options.PlayAutomatically)
      player->StartTimer();
    else
      player->StopTimer();
    TFrmFullscreen* shown = player.get();
    ui_test::WhenReady(
        shown, [shown, active] { return shown->isVisible() && (!active || shown->isActiveWindow()); },
        std::move(steps));
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, shown, [this, shown] {
      if (!shown->isVisible()) return;
      closed_at_limit = true;
      shown->Close();
    });
    limit.start(30000);
    player->Run();
  }

  static TPlayerOptions ByHand() {
    TPlayerOptions options;
    options.PlayAutomatically = false;
    return options;
  }

  TPlayerHostFake fake{{10, 20, 30}};
  std::unique_ptr<TFrmFullscreen> player;
  bool closed_at_limit = false;
};

TEST_F(PlayerAlone, TheShowStartsAtTheFirstSelectedPicture) {
  fake.Select(1);
  int width = 0;
  QString caption;
  Play(ByHand(), [&] {
    width = player->Picture.width();
    caption = player->MenFileName->text();
    player->Close();
  });
  EXPECT_EQ(width, 20);
  EXPECT_EQ(caption, "p1.png (2/3)");
  EXPECT_TRUE(fake.visited.empty());  // showing it moved nothing
}

// Each key goes to the list; the player shows the picture the list moved to, and a key the list
// has no use for closes the player.
TEST_F(PlayerAlone, KeysStepThroughTheListAndAnOtherKeyCloses) {
  const struct {
    Qt::Key key;
    int row;  // the list's row after the key
  } cases[] = {{Qt::Key_Right, 1}, {Qt::Key_Space, 2}, {Qt::Key_PageDown, 0}, {Qt::Key_Left, 2},
               {Qt::Key_Home, 0},  {Qt::Key_End, 2},   {Qt::Key_Up, 1}};
  fake.Select(0);
  std::vector<int> rows, widths;
  bool open_after_steps = false, open_after_letter = true;
  Play(ByHand(), [&] {
    for (const auto& c : cases) {
      QTest::keyClick(player.get(), c.key);
      rows.push_back(fake.selected);
      widths.push_back(player->Picture.width());
    }
    open_after_steps = player->isVisible();
    QTest::keyClick(player.get(), Qt::Key_Q);
    open_after_letter = player->isVisible();
  });
  std::vector<int> expected_rows, expected_widths;
  for (const auto& c : cases) {
    expected_rows.push_back(c.row);
    expected_widths.push_back(10 * (c.row + 1));
  }
  EXPECT_EQ(rows, expected_rows);
  EXPECT_EQ(widths, expected_widths);
  EXPECT_TRUE(open_after_steps);
  EXPECT_FALSE(open_after_letter);
  EXPECT_FALSE(closed_at_limit);
}

// Esc closes the player and gives Allow multiple back; a played appended slideshow then ends the
// run, or hands over to the editor when the player's Tavrolin item closed it.
TEST_F(PlayerAlone, EscEndsTheShowThroughTheHost) {
  const struct {
    const char* name;
    bool appended;
    bool by_product_item;
    bool window_closed;
    bool to_editor;
  } cases[] = {{"the editor's show", false, false, false, false},
               {"an appended show", true, false, true, false},
               {"an appended show left for the editor", true, true, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.playing_appended = c.appended;
    fake.window_closed = fake.switched_to_editor = false;
    fake.allow_multiple = true;
    fake.Select(0);
    bool multiple_while_open = true;
    Play(
        ByHand(),
        [&] {
          multiple_while_open = fake.allow_multiple;
          if (c.by_product_item)
            player->MenTavrolinClick();
          else
            QTest::keyClick(player.get(), Qt::Key_Escape);
        },
        true);
    EXPECT_FALSE(player->isVisible());
    EXPECT_FALSE(closed_at_limit);
    EXPECT_FALSE(multiple_while_open);
    EXPECT_TRUE(fake.allow_multiple);
    EXPECT_EQ(fake.window_closed, c.window_closed);
    EXPECT_EQ(fake.switched_to_editor, c.to_editor);
  }
}

// Played by itself, the show moves on every display time; past the last picture it ends unless
// it loops, and the end of an appended show ends the run.
TEST_F(PlayerAlone, TheTimerMovesTheShowAndItsEndFollowsTheLoopOption) {
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "not looping");
    fake.playing_appended = true;
    fake.window_closed = false;
    fake.visited.clear();
    fake.Select(0);
    player->SetDisplayTime(20);
    TPlayerOptions options;
    options.LoopShow = loop;
    bool timer_ran = false;
    Play(options, [&] {
      timer_ran = player->TimerRunning();
      // A looping show is ended by the user once it has gone round to its second picture again.
      if (loop) ui_test::WhenReady(player.get(), [&] { return fake.visited.size() >= 4; }, [&] { player->Close(); });
    });
    EXPECT_TRUE(timer_ran);
    EXPECT_EQ(player->DisplayTime(), 20);
    EXPECT_FALSE(player->TimerRunning());
    EXPECT_FALSE(closed_at_limit);
    ASSERT_GE(fake.visited.size(), 3u);
    EXPECT_EQ(std::vector<int>(fake.visited.begin(), fake.visited.begin() + 3), (std::vector<int>{1, 2, 0}));
    if (loop) {
      EXPECT_EQ(fake.visited[3], 1);
    } else {
      EXPECT_EQ(fake.visited.size(), 3u);  // ended as it ran past the last picture
    }
    EXPECT_TRUE(fake.window_closed);
  }
}

}  // namespace
