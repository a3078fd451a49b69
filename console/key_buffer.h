// The key buffer between the keyboard (a backend's thread) and the program: at most 15 waiting
// keys, each a key text (one byte, or byte 0 and a scan code). Thread-safe; waiting for a key
// sleeps on a condition variable, never spins.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace con {

class KeyBuffer {
 public:
  static constexpr size_t kCapacity = 15;

  // False when the buffer is full (the key is dropped).
  bool push(const std::string& key_text);
  // The oldest key, or the empty text.
  std::string take();
  bool waiting() const;
  void clear();
  // Until a key is waiting or `seconds` have passed (no value: no limit); true when a key waits.
  bool wait(std::optional<double> seconds);

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::string> keys_;
};

}  // namespace con
