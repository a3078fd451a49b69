// Starts a program of the tulko suite from its installed program folder (lib/tulko beside the
// bin folder of this launcher). Installed as bin/tulko, bin/tulkolog and bin/Tavrolin; the name
// it is started by tells which.
//
// tulko and tulkolog keep their settings, activity log and work files beside themselves, so
// they run from a program folder the user may write:
// - an install that does not belong to root and that the user (not root) may write, a personal
//   install or a classroom folder shared by a group, runs where it is, so its runs share its log;
// - any other install, above all an install for all users (root's), is never written by a run:
//   each user, root too, runs an own copy in $XDG_DATA_HOME/tulko (~/.local/share/tulko), made
//   at the first start and brought up to date at every start (program_copy.h).
// A user who ran an install in place and now may not write it (a reinstall reset its modes) is
// told once that the runs go to an own copy: its records no longer reach the shared log.
// Tavrolin keeps its settings in the user's own folders and runs from the installed folder.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/install/launcher/program_copy.h"

namespace {

std::string base_name(const char* path) {
  const std::string p = path ? path : "";
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The installed program folder: found from this launcher's own file, never from the name it
// was started by (a relative name, a name starting with "-").
std::string installed_folder() {
  const std::string self = real_path("/proc/self/exe");
  const size_t slash = self.rfind('/');
  if (slash == std::string::npos) return "";
  return real_path(self.substr(0, slash) + "/../lib/tulko");
}

std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  const passwd* user = ::getpwuid(::getuid());
  return user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : "";
}

// An XDG base folder: the variable when it holds an absolute path (a relative one is ignored,
// as the XDG rules say), else the default under the home folder.
std::string xdg_folder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  const std::string home = home_folder();
  return home.empty() ? "" : home + "/" + fallback;
}

bool runs_in_place(const std::string& installed) {
  struct stat st {};
  return ::getuid() != 0 && ::stat(installed.c_str(), &st) == 0 && st.st_uid != 0 &&
         ::access(installed.c_str(), W_OK) == 0 &&
         ::access((installed + "/AUXFILES").c_str(), W_OK) == 0;
}

// The installs this user has run in place, one path a line, in the user's state folder.
std::string in_place_list() {
  const std::string state = xdg_folder("XDG_STATE_HOME", ".local/state");
  return state.empty() ? "" : state + "/tulko/in-place";
}

std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t n;
    while ((n = ::getline(&line, &capacity, f)) > 0) {
      lines.emplace_back(line, static_cast<size_t>(n) - (line[n - 1] == '\n' ? 1 : 0));
    }
    std::free(line);
    std::fclose(f);
  }
  return lines;
}

void write_lines(const std::string& path, const std::vector<std::string>& lines) {
  const size_t slash = path.rfind('/');
  for (size_t at = 1; at <= slash && slash != std::string::npos; ++at) {
    if (path[at] == '/') ::mkdir(path.substr(0, at).c_str(), 0700);
  }
  const std::string scratch = path + ".new";
  if (FILE* f = std::fopen(scratch.c_str(), "wb")) {
    for (const std::string& line : lines) std::fprintf(f, "%s\n", line.c_str());
    // Only a list written whole replaces the old one; a cut one (a full disk) goes.
    const bool whole = !std::ferror(f);
    if (std::fclose(f) != 0 || !whole || std::rename(scratch.c_str(), path.c_str()) != 0)
      std::remove(scratch.c_str());
  }
}

// Runs `program` with the launcher's arguments (argv[1] on), in place of the launcher.
[[noreturn]] void start(const std::string& program, int argc, char** argv) {
  std::vector<char*> arguments{const_cast<char*>(program.c_str())};
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  ::execv(program.c_str(), arguments.data());
  std::fprintf(stderr, "%s: cannot start %s: %s\n", base_name(program.c_str()).c_str(),
               program.c_str(), std::strerror(errno));
  std::exit(127);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = base_name(argc > 0 ? argv[0] : nullptr);
  const std::string installed = installed_folder();
  if (installed.empty()) {
    std::fprintf(stderr, "%s: the program folder lib/tulko beside this launcher's bin folder "
                 "is missing\n", name.c_str());
    return 127;
  }
  if (name == "Tavrolin") start(installed + "/Tavrolin", argc, argv);
  const std::string program = name == "tulkolog" ? "AUXFILES/tulkolog" : "tulko";
  // A reinstall removes each program and writes it anew: a start that needs the installed one
  // meanwhile waits (a bounded time, and says so once) and never runs or copies it cut short.
  constexpr auto kInstallWait = std::chrono::seconds(20);
  const auto give_up = std::chrono::steady_clock::now() + kInstallWait;
  bool told = false;
  const launcher::Notice notice = [&name, &told](const std::string& text) {
    if (!told) std::fprintf(stderr, "%s: %s\n", name.c_str(), text.c_str());
    told = true;
  };
  const auto installed_program_whole = [&] {
    if (launcher::wait_for_whole_program(installed, program, notice, kInstallWait)) return true;
    std::fprintf(stderr, "%s: %s\n", name.c_str(),
                 launcher::not_whole_note(installed + "/" + program).c_str());
    return false;
  };

  const std::string list = in_place_list();
  std::vector<std::string> in_place = list.empty() ? std::vector<std::string>{} : read_lines(list);
  bool listed = false;
  for (auto it = in_place.begin(); it != in_place.end(); ++it) {
    if (*it == installed) {
      listed = true;
      if (!runs_in_place(installed)) in_place.erase(it);
      break;
    }
  }
  if (runs_in_place(installed)) {
    if (!listed && !list.empty()) {
      in_place.push_back(installed);
      write_lines(list, in_place);
    }
    if (!installed_program_whole()) return 1;
    start(installed + "/" + program, argc, argv);
  }

  const std::string data = xdg_folder("XDG_DATA_HOME", ".local/share");
  if (data.empty()) {
    std::fprintf(stderr, "%s: no home folder to keep an own program folder in\n", name.c_str());
    return 1;
  }
  const std::string own = data + "/tulko";
  if (listed) {
    write_lines(list, in_place);
    std::fprintf(stderr,
                 "%s: you may no longer write %s: this run and the later ones use your own copy "
                 "in %s, and their records stay there, out of that folder's activity log, until "
                 "you may write the folder again (README, \"Installing\").\n",
                 name.c_str(), installed.c_str(), own.c_str());
  }
  // A whole program in the copy serves while the install is being updated.
  const bool own_whole = launcher::wait_for_whole_program(own, program, {}, {});
  if (!own_whole && !installed_program_whole()) return 1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      give_up - std::chrono::steady_clock::now());
  const launcher::CopyOutcome outcome =
      launcher::refresh_copy(installed, own, notice, std::max(left, std::chrono::milliseconds(0)));
  for (const std::string& note : outcome.notes) std::fprintf(stderr, "%s: %s\n", name.c_str(), note.c_str());
  if (!outcome.ok) return 1;
  start(own + "/" + program, argc, argv);
}
