#include "toolkit/key_input.h"

#include "console/runtime.h"

void FlushTypeAhead() {
  while (!con::key_poll().empty()) {
  }
}

void FlushForPrompt() {
  con::key_ignore_held();
  FlushTypeAhead();
}

std::string PollForKey() {
  // The runtime waits inside key_poll once it has found the buffer empty twice in a row, so
  // this loop does not spin a core.
  for (;;) {
    std::string key = con::key_poll();
    if (!key.empty()) return key;
  }
}
