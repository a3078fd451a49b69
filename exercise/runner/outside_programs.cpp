#include "exercise/runner/outside_programs.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "console/runtime.h"

OutsideCommand BrowserCommand(const std::string& path) {
  return {"firefox " + path, {"firefox", con::native_path(path)}};
}

OutsideCommand DataFileBrowserCommand(const std::string& data_folder, const std::string& file_name,
                                      bool linux_system) {
  std::string folder = data_folder.empty() ? "" : data_folder.substr(0, data_folder.size() - 1);
  return BrowserCommand(folder + (linux_system ? "/" : "\\") + file_name);
}

OutsideCommand AuxPictureBrowserCommand(const std::string& file_name, bool linux_system) {
  return BrowserCommand(std::string("AUXFILES") + (linux_system ? "/" : "\\") + file_name);
}

OutsideCommand EditCommand(const std::string& data_folder, const std::string& exercise_file) {
  std::string path = data_folder + exercise_file;
  return {"EDIT " + path, {"EDIT", con::native_path(path)}};
}

OutsideCommand SoundMapCommand() {
  return {"AUXFILES\\SOUNDMAP.EXE", {"AUXFILES/SOUNDMAP.EXE"}};
}

OutsideCommand WithOpenFallback(OutsideCommand command,
                                const std::function<bool(const std::string&)>& on_path) {
  if (command.argv.size() == 2 && (command.argv[0] == "firefox" || command.argv[0] == "EDIT") &&
      !on_path(command.argv[0])) {
    command.argv[0] = "xdg-open";
  }
  return command;
}

bool ProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || name.empty()) return false;
  std::string_view rest = path;
  while (true) {
    std::size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    if (folder.empty()) folder = ".";
    std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

void RunOutsideCommand(const OutsideCommand& command) {
  OutsideCommand started = WithOpenFallback(command, ProgramOnPath);
  con::shell_wait(started.text, started.argv);
}
