#include "console/window/tone_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace con::window {
namespace {

TEST(ToneSamples, SineWithRampsAndSilenceOutsideTheAudibleRange) {
  auto s = tone_samples(441, 4410, 0, 4410, 44100);  // 0.1 s, 100 samples a period
  ASSERT_EQ(s.size(), 4410u);
  EXPECT_EQ(s.front(), 0);
  EXPECT_LT(std::abs(s.back()), 200);  // ramps down to nothing at the end
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
  EXPECT_GT(peak, 9000);
  // Away from the ramps a quarter period after a zero crossing is a peak.
  EXPECT_NEAR(s[1000 + 25], peak, 50);

  for (double hz : {0.0, -5.0, 22050.0, 40000.0}) {
    auto quiet = tone_samples(hz, 1000, 0, 1000, 44100);
    EXPECT_EQ(quiet.size(), 1000u);
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](int16_t v) { return v == 0; })) << hz;
  }
}

TEST(ToneSamples, PiecesJoinIntoTheWholeTone) {
  auto whole = tone_samples(523.25, 3000, 0, 3000, 44100);
  std::vector<int16_t> joined;
  for (size_t first = 0; first < 3000; first += 700) {
    auto piece = tone_samples(523.25, 3000, first, 700, 44100);
    joined.insert(joined.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(joined, whole);
  EXPECT_TRUE(tone_samples(440, 3000, 3000, 10, 44100).empty());
}

TEST(TonePlayer, WaitsAboutAsLongAsTheToneAndNeverFails) {
  // Whether or not this machine has a sound device, the call takes the tone's time.
  TonePlayer player;
  auto start = std::chrono::steady_clock::now();
  player.play(800, 3.64);  // 0.2 s
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.19);
  EXPECT_LT(seconds, 1.5);
  start = std::chrono::steady_clock::now();
  player.play(800, 0);
  player.play(800, -4);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 0.05);
}

}  // namespace
}  // namespace con::window
