// A small program for the window smoke test: it shows a prompt, waits for one key with key_wait,
// then polls for keys until Esc, and writes each key text as hexadecimal bytes, one key a line,
// to the file named by WINDOW_SMOKE_OUT. Then it raises a runtime error, whose dialog the test
// answers with C, and writes "continued" once the dialog let it go on.
// With WINDOW_SMOKE_READER set it only reads keys as the key reader does until Esc, with a
// blinking cursor: first it throws away the keys waiting, then writes "waiting" and polls for
// the next key.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/app.h"
#include "console/runtime.h"

namespace {

std::FILE* out = nullptr;

void record(const std::string& key) {
  for (unsigned char c : key) std::fprintf(out, "%02x", c);
  std::fputc('\n', out);
  std::fflush(out);
}

std::string poll_for_key() {
  for (;;) {
    std::string key = con::key_poll();
    if (!key.empty()) return key;
  }
}

void read_like_the_key_reader() {
  for (std::string key; key != "\x1b";) {
    while (!con::key_poll().empty()) {
    }
    std::fputs("waiting\n", out);
    std::fflush(out);
    record(key = poll_for_key());
  }
}

void program() {
  const char* path = std::getenv("WINDOW_SMOKE_OUT");
  out = std::fopen(path ? path : "/dev/null", "w");
  if (!out) return;
  if (std::getenv("WINDOW_SMOKE_READER")) {
    // As in an answer field: the key reader's polling with a blinking cursor.
    con::screen_locate(std::nullopt, std::nullopt, true, 6, 8);
    std::fputs("ready\n", out);
    read_like_the_key_reader();
    std::fclose(out);
    return;
  }
  con::screen_color(14, 1);
  con::screen_clear();
  con::screen_print("Window smoke test: press keys");
  con::screen_locate(std::nullopt, std::nullopt, true, 6, 8);
  std::fputs("ready\n", out);
  std::fflush(out);
  record(con::key_wait());
  for (std::string key; key != "\x1b";) record(key = poll_for_key());
  con::sound_tone(880, 1);
  con::file_close(99);  // not open: error 52 and its dialog
  std::fputs("continued\n", out);
  std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) { return con::run_program(argc, argv, program); }
