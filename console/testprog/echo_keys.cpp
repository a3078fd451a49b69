// A small text program for the headless backend's whole-program tests. It discards keys typed
// ahead, then reads keys one at a time and writes each key's byte values to KEYS.TXT and the
// screen. Some keys act: "e" opens a missing file (error 53), "t" sounds a tone, "s" records a
// shell command, "p" pauses two seconds and shows the clock, "w" reads the next key with
// key_wait instead, "q" runs off the end, Esc ends with program_end.
#include <string>

#include "console/app.h"
#include "console/runtime.h"

namespace {

std::string codes(const std::string& key) {
  std::string text;
  for (char c : key) text += con::number_text(static_cast<unsigned char>(c));
  return text;
}

std::string read_key() {
  while (!con::key_poll().empty()) {
  }
  std::string key;
  do {
    key = con::key_poll();
  } while (key.empty());
  return key;
}

void echo_keys() {
  con::screen_print("echo " + con::date_text() + " " + con::time_text());
  con::file_open("KEYS.TXT", con::FileMode::Output, 1);
  for (;;) {
    std::string key = read_key();
    if (key == "w") key = "w" + con::key_wait();
    con::file_print(1, codes(key));
    con::screen_print(codes(key));
    if (key == "\x1b") break;
    if (key == "q") return;
    if (key == "e") con::file_open("MISSING.TXT", con::FileMode::Input, 2);
    if (key == "t") con::sound_tone(100, 0.5);
    if (key == "s") con::shell_wait("EDIT DATA\\X.TUT", {"EDIT", "DATA/X.TUT"});
    if (key == "p") {
      con::pause_seconds(2);
      con::screen_print(con::time_text());
    }
  }
  con::file_close(1);
  con::program_end();
}

}  // namespace

int main(int argc, char** argv) { return con::run_program(argc, argv, echo_keys); }
