#include "console/key_buffer.h"

#include <chrono>

namespace con {

bool KeyBuffer::push(const std::string& key_text) {
  if (key_text.empty()) return false;
  {
    std::lock_guard lock(mutex_);
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(key_text);
  }
  arrived_.notify_all();
  return true;
}

std::string KeyBuffer::take() {
  std::lock_guard lock(mutex_);
  if (keys_.empty()) return {};
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

bool KeyBuffer::waiting() const {
  std::lock_guard lock(mutex_);
  return !keys_.empty();
}

void KeyBuffer::clear() {
  std::lock_guard lock(mutex_);
  keys_.clear();
}

bool KeyBuffer::wait(std::optional<double> seconds) {
  std::unique_lock lock(mutex_);
  auto ready = [this] { return !keys_.empty(); };
  if (!seconds) {
    arrived_.wait(lock, ready);
    return true;
  }
  auto span = std::chrono::duration<double>(*seconds < 0 ? 0 : *seconds);
  return arrived_.wait_for(lock, std::chrono::duration_cast<std::chrono::nanoseconds>(span),
                           ready);
}

}  // namespace con
