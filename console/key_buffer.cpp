/*
 * Every call takes the one mutex, so pushes from a keyboard thread and takes by the program never
 * interleave within an operation.
 */
#include "console/key_buffer.h"

namespace con {

bool KeyBuffer::push(const std::string& key_text) {
  if (key_text.empty()) return false;
  std::lock_guard lock(mutex_);
  // With 15 keys waiting, a 16th is refused and the buffer is left as it was.
  if (keys_.size() >= kCapacity) return false;
  keys_.push_back(key_text);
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

}  // namespace con
