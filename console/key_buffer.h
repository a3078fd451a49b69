// The key buffer between the keyboard (a backend's thread) and the program: at most 15 waiting
// keys, each a key text (one byte, or byte 0 and a scan code). Thread-safe; the backends do the
// waiting for a key, each in its own way (the window backend sleeps until its keyboard thread
// pushes one, the headless backend takes the next item of its script).
#pragma once

#include <deque>
#include <mutex>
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

 private:
  mutable std::mutex mutex_;
  std::deque<std::string> keys_;
};

}  // namespace con
