// Tones through ALSA. A worker thread plays them; the caller waits as long as the tone lasts.
// Without a sound device the tones are silent and the waits stay the same.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace con::window {

inline constexpr double kTicksPerSecond = 18.2;

// Samples [first, first + count) of a sine tone `total` samples long (signed 16-bit, mono), with
// short ramps at both ends against clicks. A frequency of 0 or less, or at or above half the
// sample rate, gives silence. Long tones are made piece by piece.
std::vector<int16_t> tone_samples(double hertz, size_t total, size_t first, size_t count,
                                  unsigned sample_rate);

class TonePlayer {
 public:
  TonePlayer();
  ~TonePlayer();
  TonePlayer(const TonePlayer&) = delete;
  TonePlayer& operator=(const TonePlayer&) = delete;

  // Starts the tone and returns when its time (ticks / 18.2 s) has passed.
  void play(double hertz, double ticks);

 private:
  struct Request {
    double hertz, seconds;
  };
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> queue_;
  std::atomic<bool> stopping_ = false;
  std::thread worker_;
};

}  // namespace con::window
