#include "exercise/runner/outside_programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/runtime.h"
#include "exercise/framed_notice.h"
#include "exercise/settings.h"
#include "toolkit/toolkit.h"

namespace {

bool ExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// A file handed to an outside program: an absolute path, so that no argument starts with "-"
// (a data folder named "-x" must not be read as an option) and the program finds the file
// whatever its own working folder.
std::string FileArgument(const std::string& path) {
  std::string native = con::native_path(path);
  if (!native.empty() && native.front() == '/') return native;
  char folder[4096];
  if (::getcwd(folder, sizeof folder) == nullptr) return "./" + native;
  std::string absolute = folder;
  if (absolute.empty() || absolute.back() != '/') absolute += '/';
  return absolute + native;
}

// Whether the program can be started: a name with a "/" is a file to run, any other name is
// looked for on the PATH.
bool Startable(const std::string& program) {
  if (program.find('/') != std::string::npos) return ExecutableFile(program);
  return ProgramOnPath(program);
}

// The student learns why nothing opens instead of waiting for a window that never comes.
void TellProgramMissing(const std::string& program) {
  const bool english = LanguageSetting == "English";
  std::string first = english ? "The program " + program + " cannot be started,"
                              : "No se puede iniciar el programa " + program + ",";
  std::string second = english ? "so this file cannot be shown."
                               : "por eso no se puede mostrar el archivo.";
  TellInAFrame(first, second);
}

}  // namespace

OutsideCommand BrowserCommand(const std::string& path) {
  return {"firefox " + path, {"firefox", FileArgument(path)}};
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
  return {"EDIT " + path, {"EDIT", FileArgument(path)}};
}

OutsideCommand SoundMapCommand() {
  return {"AUXFILES\\SOUNDMAP.EXE", {"AUXFILES/SOUNDMAP.EXE"}};
}

OutsideCommand WithOpenFallback(OutsideCommand command,
                                const std::function<bool(const std::string&)>& on_path) {
  if (command.argv.size() == 2 && (command.argv[0] == "firefox" || command.argv[0] == "EDIT") &&
      !on_path(command.argv[0])) {
    // The command text names the program really started.
    command.text = "xdg-open" + command.text.substr(command.argv[0].size());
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
    if (ExecutableFile(folder + "/" + name)) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

void RunOutsideCommand(const OutsideCommand& command) {
  OutsideCommand started = WithOpenFallback(command, ProgramOnPath);
  if (!Startable(started.argv[0])) {
    TellProgramMissing(started.argv[0]);
    return;
  }
  const int status = con::shell_wait(started.text, started.argv);
  // The opener fails when it finds nothing to open the file with (on a machine without a
  // desktop it looks for a terminal that is not there) and then shows nothing at all. The
  // browser's and the editor's own statuses say nothing about whether the file was shown.
  if (started.argv[0] == "xdg-open" && status != 0) TellProgramMissing(started.argv[0]);
}
