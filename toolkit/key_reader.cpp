// TECLA: the key reader of both text programs.
#include "console/runtime.h"
#include "toolkit/key_input.h"
#include "toolkit/key_names.h"
#include "toolkit/toolkit.h"

namespace {

bool dead_key_step = false;

// The log viewer's dead keys: an acute accent (byte 180) or a caret is echoed and joined with
// the next key, so "^" then "u" reads as u-umlaut and byte 180 then "a" as a-acute.
std::string JoinDeadKeys(std::string key) {
  if (key == "\xB4") {
    con::screen_print("`", false);
    key = "`" + con::key_wait();
  }
  if (key == "^") {
    con::screen_print("^", false);
    key = "^" + con::key_wait();
  }
  return key;
}

}  // namespace

void SetDeadKeyStep(bool on) { dead_key_step = on; }

std::string TECLA(Ref<std::string> prompt) {
  const int row = con::cursor_row();
  if (prompt.get() == "Para continuar") {
    std::string text = "Press the SPACE BAR to continue, or ESC to exit";
    int16_t box_row = 24;
    MENSAJE(text, box_row, int16_t{1}, int16_t{1});
    con::key_ignore_held();
  }
  con::screen_locate(row);
  FlushTypeAhead();
  std::string key = PollForKey();
  if (dead_key_step) key = JoinDeadKeys(key);
  return KeyName(key);
}
