// Program entry for the text programs: the executable's folder becomes the working folder, then
// the backend chosen by TEXTCON runs the program.
#include "console/app.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "console/headless_backend.h"

#if CONSOLE_HAS_WINDOW
#include "console/window/window_backend.h"
#endif

namespace con {
namespace {

void enter_program_folder() {
  char path[4096];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return;
  path[n] = '\0';
  std::string folder(path);
  size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return;
  folder.resize(slash == 0 ? 1 : slash);
  if (::chdir(folder.c_str()) != 0) {
    std::cerr << "cannot change to the program folder " << folder << ": " << std::strerror(errno)
              << "\n";
  }
}

}  // namespace

int run_program(int /*argc*/, char** /*argv*/, void (*program)()) {
  enter_program_folder();
  const char* choice = std::getenv("TEXTCON");
  if (choice && std::string(choice) == "headless") return run_headless_program(program);
#if CONSOLE_HAS_WINDOW
  return run_window_program(program);
#else
  std::cerr << "This build has no window backend; run with TEXTCON=headless.\n";
  return 2;
#endif
}

}  // namespace con
