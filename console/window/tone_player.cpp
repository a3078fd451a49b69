/*
 * Makes sine-tone samples a piece at a time and plays queued tones through ALSA's default device
 * on a worker thread. play() queues a request, wakes the worker and then sleeps for the tone's
 * length itself. The worker opens the device on the first tone, writes pieces of a tenth of a
 * second and drains once the queue is empty. The destructor stops the worker and joins it.
 */
#include "console/window/tone_player.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace con::window {
namespace {

constexpr unsigned kSampleRate = 44100;

// ALSA reports configuration trouble (no card, no server) on standard error; a missing sound
// device is normal here, so say nothing.
void quiet_alsa_errors(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::vector<int16_t> tone_samples(double hertz, size_t total, size_t first, size_t count,
                                  unsigned sample_rate) {
  if (first >= total) return {};
  count = std::min(count, total - first);
  std::vector<int16_t> samples(count, 0);
  // !(hertz > 0) also catches NaN; the silent result still has count samples.
  if (!(hertz > 0) || hertz >= sample_rate / 2.0) return samples;
  const double amplitude = 0.3 * 32767;
  // 44100 / 200 = 220 samples. The cap at half the tone keeps the two ramps from overlapping: a
  // 100-sample tone ramps over 50.
  const size_t ramp = std::min<size_t>(sample_rate / 200, total / 2);  // 5 ms
  for (size_t k = 0; k < count; ++k) {
    size_t i = first + k;
    double gain = 1.0;
    if (i < ramp) gain = double(i) / ramp;
    else if (total - 1 - i < ramp) gain = double(total - 1 - i) / ramp;
    // The phase is taken modulo one period so that long tones keep their precision.
    double cycles = std::fmod(hertz * double(i) / sample_rate, 1.0);
    samples[k] = int16_t(std::lround(amplitude * gain * std::sin(2 * std::numbers::pi * cycles)));
  }
  return samples;
}

// The thread starts here and uses mutex_, wake_, queue_ and stopping_, so worker_ must stay
// declared after them.
TonePlayer::TonePlayer() : worker_([this] { run(); }) {}

TonePlayer::~TonePlayer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void TonePlayer::play(double hertz, double ticks) {
  double seconds = ticks / kTicksPerSecond;
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({hertz, seconds});
  }
  wake_.notify_one();
  // Sleeps outside the lock, so the wait is the same with or without a device.
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void TonePlayer::run() {
  snd_pcm_t* pcm = nullptr;
  bool unavailable = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    Request request = queue_.front();
    queue_.pop_front();
    // The lock is released while opening and writing, so play() can queue more meanwhile.
    lock.unlock();
    if (!pcm && !unavailable) {
      // Opened once, on the first tone, and kept: opening can take a while on sound servers.
      snd_lib_error_set_handler(quiet_alsa_errors);
      if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0 ||
          snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                             kSampleRate, 1, 50000) < 0) {
        // After one failed open the worker stops trying, and later tones are taken off the queue
        // without sound.
        if (pcm) snd_pcm_close(pcm);
        pcm = nullptr;
        unavailable = true;
      }
    }
    if (pcm) {
      // Rounded to whole samples: 0.2 s gives 8820, written in pieces of 4410, so stopping_ is
      // seen within a tenth of a second.
      const size_t total = size_t(request.seconds * kSampleRate + 0.5);
      const size_t piece = kSampleRate / 10;
      bool failed = false;
      for (size_t first = 0; first < total && !failed && !stopping_; first += piece) {
        std::vector<int16_t> samples = tone_samples(request.hertz, total, first, piece, kSampleRate);
        size_t done = 0;
        while (done < samples.size()) {
          snd_pcm_sframes_t n = snd_pcm_writei(pcm, samples.data() + done, samples.size() - done);
          if (n < 0) n = snd_pcm_recover(pcm, int(n), 1);
          if (n < 0) {  // the device went away; the rest of this tone stays silent
            failed = true;
            break;
          }
          done += size_t(n);
        }
      }
      lock.lock();
      bool more = !queue_.empty();
      lock.unlock();
      // Draining only when nothing waits lets tones played back to back follow without a gap;
      // prepare makes the stream writable again after the drain.
      if (!more) {
        snd_pcm_drain(pcm);
        snd_pcm_prepare(pcm);
      }
    }
    lock.lock();
  }
  lock.unlock();
  if (pcm) snd_pcm_close(pcm);
}

}  // namespace con::window
