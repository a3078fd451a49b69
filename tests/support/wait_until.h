// Waiting, in a test or a benchmark, for what another thread, another process or the event loop
// brings about: the condition is looked at again and again, with a step between two looks that
// lets the awaited thing happen, until it holds or the time is up. Nothing waits a fixed time.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace test_support {

// The step between two looks for conditions that other processes or threads bring about: a
// short sleep.
struct Pause {
  std::chrono::milliseconds length{5};
  void operator()() const { std::this_thread::sleep_for(length); }
};

// Looks at `condition` until it holds or `limit` has passed, running `step` between two looks;
// false when it never held. The last look comes after the last step, so a condition that the
// step brought about just before the time was up still counts.
template <typename Step = Pause>
bool WaitUntil(const std::function<bool()>& condition, Step step = {},
               std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    step();
  }
  return true;
}

}  // namespace test_support
