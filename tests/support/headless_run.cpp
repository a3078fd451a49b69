/*
 * Runs a built program in a throwaway folder and turns what it leaves into a Result. ProgramFolder
 * makes a temporary work folder holding a "program" subfolder. start_script writes the key script,
 * builds the child's environment and arguments, and spawns it with standard input from /dev/null
 * and standard error sent to a numbered file. finish polls for the end, kills the child past the
 * time limit and reads back its trace and stderr. parse_trace splits the trace into 25-row screen
 * snapshots and one-line events, which Snapshot and Result query by 1-based row and column.
 */
#include "tests/support/headless_run.h"

#include "tests/support/fixture_file.h"
#include "tests/support/wait_until.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace headless {
namespace fs = std::filesystem;

fs::path suite_dir() {
#ifdef SUITE_DIR
  return fs::path(SUITE_DIR);
#else
  // A SUITE_DIR fixed at build time wins; otherwise the SUITE_DIR variable is used, then a path
  // relative to the current directory.
  if (const char* dir = std::getenv("SUITE_DIR")) return fs::path(dir);
  return fs::path("build/suite");
#endif
}

namespace {

// A limit given in seconds, as the waits take it.
std::chrono::milliseconds milliseconds_of(double seconds) {
  using namespace std::chrono;
  // Going through a double duration keeps fractions, so 0.5 gives 500 ms; the cast truncates, so
  // anything below a millisecond becomes zero.
  return duration_cast<milliseconds>(duration<double>(seconds));
}

// Reads the file as raw bytes; a file that cannot be opened inserts nothing and gives an empty
// text, which is what finish gets for a run that wrote no trace.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string& empty_row() {
  // One shared empty string, so row() can return a reference even for a row outside the screen.
  static const std::string row;
  return row;
}

// The three-character cell at row, column of a colours row.
std::string_view cell_code(const Snapshot& s, int row, int column) {
  // Rows or columns out of range, or a colours row too short for the column, give an empty view,
  // which each caller turns into its own fallback; column 3 covers bytes 6 to 8 of the row.
  if (row < 1 || row > static_cast<int>(s.colours.size()) || column < 1 || column > 80) return {};
  const std::string& line = s.colours[row - 1];
  if (line.size() < static_cast<size_t>(column) * 3) return {};
  return std::string_view(line).substr((column - 1) * 3, 3);
}

// Writes `bytes` to a temporary beside `target` and renames it over the target once it is whole,
// so a fixture or key script is never seen half written; a write that fails (a full disk) throws,
// which fails the test that asked for it instead of running the program on a cut file.
void write_whole_file(const fs::path& target, std::string_view bytes) {
  if (!fixture_file::write_whole(target, bytes)) throw std::runtime_error("cannot write " + target.string());
}

}  // namespace

const std::string& Snapshot::row(int number) const {
  if (number < 1 || number > static_cast<int>(rows.size())) return empty_row();
  return rows[number - 1];
}

std::string Snapshot::trimmed_row(int number) const {
  // Only trailing spaces are stripped; leading blanks and other whitespace stay.
  std::string r = row(number);
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

std::string Snapshot::text() const {
  std::string t;
  for (size_t i = 0; i < rows.size(); ++i) {
    // No newline follows the last row, so 25 rows give 24 separators.
    if (i) t += '\n';
    t += rows[i];
  }
  return t;
}

bool Snapshot::contains(std::string_view needle) const { return find_row(needle) != 0; }

int Snapshot::find_row(std::string_view needle) const {
  for (size_t i = 0; i < rows.size(); ++i) {
    // The first matching row wins, and since 0 means "not found", no valid 1-based row is mistaken
    // for a miss; an empty needle matches row 1 whenever any row exists.
    if (rows[i].find(needle) != std::string::npos) return static_cast<int>(i) + 1;
  }
  return 0;
}

int Snapshot::foreground(int row, int column) const {
  auto c = cell_code(*this, row, column);
  if (c.empty()) return -1;
  // The first character of a cell is read as one hex digit, giving 0 to 15; a character that is no
  // hex digit makes stoi throw.
  return std::stoi(std::string(1, c[0]), nullptr, 16);
}

int Snapshot::background(int row, int column) const {
  auto c = cell_code(*this, row, column);
  if (c.empty()) return -1;
  // The third character is taken as one decimal digit; the blank screen's "7.0" cells read as
  // foreground 7, background 0, not blinking.
  return c[2] - '0';
}

bool Snapshot::blinking(int row, int column) const {
  auto c = cell_code(*this, row, column);
  // Outside the screen this answers false, not -1 as the colour queries do.
  return !c.empty() && c[1] == '*';
}

const Snapshot& Result::last() const {
  // Built once on first use: 25 rows of 80 blanks with every cell "7.0", so checks on a run that
  // produced no snapshot see an ordinary empty screen.
  static const Snapshot blank = [] {
    Snapshot s;
    s.rows.assign(25, std::string(80, ' '));
    s.colours.assign(25, [] {
      std::string r;
      for (int i = 0; i < 80; ++i) r += "7.0";
      return r;
    }());
    return s;
  }();
  return snapshots.empty() ? blank : snapshots.back();
}

std::vector<std::string> Result::events_of(std::string_view kind) const {
  std::vector<std::string> out;
  for (const auto& e : events) {
    std::string_view line = e.line;
    // A line equal to the kind is an event with empty text. A line starting with the kind and a
    // blank gives the rest, so for "tone", "tone 100 0.5" yields "100 0.5", while "tones 1" does
    // not match.
    if (line == kind) {
      out.emplace_back();
    } else if (line.size() > kind.size() && line.substr(0, kind.size()) == kind &&
               line[kind.size()] == ' ') {
      out.emplace_back(line.substr(kind.size() + 1));
    }
  }
  return out;
}

void parse_trace(const std::string& trace, Result& result) {
  std::vector<std::string> lines;
  {
    size_t start = 0;
    // Splits at '\n' only: a final line without a newline is kept, a trailing newline adds no
    // empty line, and any '\r' stays in its line.
    while (start < trace.size()) {
      size_t nl = trace.find('\n', start);
      if (nl == std::string::npos) nl = trace.size();
      lines.push_back(trace.substr(start, nl - start));
      start = nl + 1;
    }
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    // A snapshot block is 53 lines: "screen", 25 text rows, "colours", 25 colour rows and a cursor
    // line. The size check makes sure the cursor line at i + 52 exists before anything is read. A
    // "screen" line without a complete block falls through and is kept as an event.
    if (lines[i] == "screen" && i + 52 < lines.size() && lines[i + 26] == "colours") {
      Snapshot s;
      s.rows.assign(lines.begin() + i + 1, lines.begin() + i + 26);
      s.colours.assign(lines.begin() + i + 27, lines.begin() + i + 52);
      std::istringstream cursor(lines[i + 52]);
      std::string word, state;
      // The cursor line is a word followed by row, column and state; a short line leaves row and
      // column at 0 and the cursor off.
      cursor >> word >> s.cursor_row >> s.cursor_column >> state;
      s.cursor_on = state == "on";
      result.snapshots.push_back(std::move(s));
      // With the loop's own ++i, scanning resumes at the line after the cursor line.
      i += 52;
      continue;
    }
    if (lines[i].empty()) continue;
    // Each event records how many snapshots came before it, so a test can tie an event to the
    // screen shown just before.
    result.events.push_back({lines[i], result.snapshots.size()});
  }
}

ProgramFolder::ProgramFolder() {
  std::string pattern = (fs::temp_directory_path() / "headless-XXXXXX").string();
  // mkdtemp replaces the six X's with a unique suffix and creates the folder. The run files live
  // in this parent, outside the program subfolder.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  work_ = pattern;
  root_ = work_ / "program";
  fs::create_directories(root_);
}

ProgramFolder::~ProgramFolder() {
  std::error_code ec;
  // With HEADLESS_KEEP set, the whole work folder is left for inspection; removal errors are
  // reported through the error code and ignored.
  if (!std::getenv("HEADLESS_KEEP")) fs::remove_all(work_, ec);
}

fs::path ProgramFolder::path(std::string_view relative) const { return root_ / relative; }

void ProgramFolder::copy_program(const std::string& name_or_path) {
  // An absolute path is copied as given; any other name is looked up under suite_dir. Either way
  // the copy lands under its bare file name at the program folder's root, replacing an earlier
  // copy.
  fs::path from = fs::path(name_or_path).is_absolute() ? fs::path(name_or_path)
                                                        : suite_dir() / name_or_path;
  fs::copy_file(from, root_ / from.filename(), fs::copy_options::overwrite_existing);
}

void ProgramFolder::copy_from_suite(const std::string& relative) {
  fs::path from = suite_dir() / relative;
  fs::path to = root_ / relative;
  fs::create_directories(to.parent_path());
  // The same call copies one file or a whole tree, overwriting files already there.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void ProgramFolder::write_file(std::string_view relative, std::string_view bytes) {
  fs::path p = path(relative);
  // Parent folders are made first because the temporary is created beside the target.
  fs::create_directories(p.parent_path());
  write_whole_file(p, bytes);
}

void ProgramFolder::make_folder(std::string_view relative) { fs::create_directories(path(relative)); }

std::string ProgramFolder::read_file(std::string_view relative) const { return slurp(path(relative)); }

std::vector<std::string> ProgramFolder::read_lines(std::string_view relative) const {
  std::string text = read_file(relative);
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // CR LF counts as one break, and a lone CR or LF as one too, so "a\r\nb\rc\n" gives a, b and
    // c.
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // A last line without a terminator is kept; an empty file gives no lines.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool ProgramFolder::exists(std::string_view relative) const { return fs::exists(path(relative)); }

void ProgramFolder::remove(std::string_view relative) {
  std::error_code ec;
  // A missing entry is no error.
  fs::remove_all(path(relative), ec);
}

std::vector<std::string> ProgramFolder::list(std::string_view relative) const {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing or unreadable folder gives an empty list instead of throwing; sorting makes the
  // order independent of the file system.
  for (const auto& entry : fs::directory_iterator(path(relative), ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

Result ProgramFolder::run(const std::string& program, const std::vector<std::string>& keys,
                          const RunOptions& options) {
  return finish(start(program, keys, options));
}

Result ProgramFolder::run_script(const std::string& program, const std::string& script,
                                 const RunOptions& options) {
  return finish(start_script(program, script, options));
}

Running ProgramFolder::start(const std::string& program, const std::vector<std::string>& keys,
                             const RunOptions& options) {
  std::string script;
  // Each key becomes one newline-ended script line; an empty key list gives an empty script.
  for (const auto& k : keys) script += k + "\n";
  return start_script(program, script, options);
}

Running ProgramFolder::start_script(const std::string& program, const std::string& script_text,
                                    const RunOptions& options) {
  // The counter gives each run its own files, so runs started from one folder never share them:
  // the third run uses keys3.txt, trace3.txt and stderr3.txt.
  ++runs_;
  std::string n = std::to_string(runs_);
  fs::path script = work_ / ("keys" + n + ".txt");
  Running running;
  running.trace = work_ / ("trace" + n + ".txt");
  running.errors = work_ / ("stderr" + n + ".txt");
  running.time_limit_seconds = options.time_limit_seconds;
  // The script is on disk in full before the child exists.
  write_whole_file(script, script_text);
  // Only the file name of `program` counts, matching where copy_program put it.
  fs::path exe = root_ / fs::path(program).filename();
  running.executable = exe;

  // The child's environment: ours without any TEXTCON setting or variable the run sets itself,
  // then the run's own.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    const bool unset = std::find(options.unset_environment.begin(), options.unset_environment.end(),
                                 std::string(name)) != options.unset_environment.end();
    // Inherited variables starting with TEXTCON are dropped so that the test's own environment
    // cannot steer the run. Names that the options set or unset are dropped too, so an option's
    // value is the only one the child sees.
    if (entry.substr(0, 7) != "TEXTCON" && !options.environment.count(std::string(name)) && !unset)
      env.emplace_back(entry);
  }
  // Appended after the filtering, so these always take effect; trace, clock and end-on-error are
  // added only when the options ask for them.
  env.push_back("TEXTCON=headless");
  env.push_back("TEXTCON_KEYS=" + script.string());
  if (options.write_trace) env.push_back("TEXTCON_TRACE=" + running.trace.string());
  if (!options.clock.empty()) env.push_back("TEXTCON_CLOCK=" + options.clock);
  if (options.end_on_error) env.push_back("TEXTCON_ON_ERROR=end");
  for (const auto& [k, v] : options.environment) env.push_back(k + "=" + v);
  if (!options.wrapper.empty()) {
    // A program under strace is traced, and the sanitizers' leak check cannot run under a
    // tracer: it would end the run with an error of its own.
    auto asan = std::find_if(env.begin(), env.end(),
                             [](const std::string& e) { return e.rfind("ASAN_OPTIONS=", 0) == 0; });
    // An existing ASAN_OPTIONS keeps its settings, with the leak switch appended after a colon.
    if (asan == env.end())
      env.push_back("ASAN_OPTIONS=detect_leaks=0");
    else
      *asan += ":detect_leaks=0";
  }
  std::vector<char*> envp;
  // envp and argv point into env and args, which must stay alive until the spawn below.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The wrapper's words come first, so the child's argv[0] is the wrapper and the program's path
  // is one of its arguments.
  std::vector<std::string> args = options.wrapper;
  args.push_back(exe.string());
  args.insert(args.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is /dev/null, so a program that reads it gets end of file at once; standard
  // output is left as the test's own.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, running.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  const fs::path working = options.working_directory.empty() ? root_ : root_ / options.working_directory;
  // The child's working folder is set per run without changing the test process's own current
  // directory.
  posix_spawn_file_actions_addchdir_np(&actions, working.c_str());

  // A file-size limit is inherited at the start, with SIGXFSZ ignored (writes beyond it fail) or
  // at its default (the first such write ends the child); both are put back here at once.
  struct rlimit saved_limit {};
  struct sigaction saved_action {};
  // A negative limit means no limit, and the test process's settings are left alone.
  const bool limited = options.file_size_limit >= 0;
  if (limited) {
    struct sigaction child_action {};
    child_action.sa_handler = options.kill_at_file_size_limit ? SIG_DFL : SIG_IGN;
    sigaction(SIGXFSZ, &child_action, &saved_action);
    // Only the soft limit is lowered and the hard limit is kept, which is what lets the old value
    // be put back afterwards.
    getrlimit(RLIMIT_FSIZE, &saved_limit);
    struct rlimit child_limit = saved_limit;
    child_limit.rlim_cur = rlim_t(options.file_size_limit);
    setrlimit(RLIMIT_FSIZE, &child_limit);
  }
  pid_t pid = -1;
  // posix_spawn runs the program by its path; posix_spawnp searches PATH, so a wrapper may be a
  // bare name.
  int rc = options.wrapper.empty()
               ? posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data())
               : posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (limited) {
    // Restored right after spawning, whether or not it worked; the limit and signal disposition
    // were changed in the test process itself and would otherwise cut its own writes.
    setrlimit(RLIMIT_FSIZE, &saved_limit);
    sigaction(SIGXFSZ, &saved_action, nullptr);
  }
  // A failed spawn leaves pid at -1, which finish reports as "cannot start".
  if (rc != 0) return running;
  running.pid = int(pid);
  // on_start runs on this thread before start returns, so a callback that waits, such as the one
  // signal_when makes, delays start by that long.
  if (options.on_start) options.on_start(running.pid);
  return running;
}

Result ProgramFolder::finish(const Running& running) const {
  Result result;
  if (running.pid < 0) {
    result.stderr_text = "cannot start " + running.executable.string();
    return result;
  }
  int status = 0;
  struct rusage usage {};
  // Polls wait4 without blocking every 2 ms until it reports this child; the wait that sees the
  // end also fills in the resource usage.
  const bool ended = test_support::WaitUntil(
      [&] { return ::wait4(running.pid, &status, WNOHANG, &usage) == running.pid; },
      test_support::Pause{std::chrono::milliseconds(2)},
      milliseconds_of(running.time_limit_seconds));
  // Past the limit the child is killed and reaped, so no zombie is left, and the exit code stays
  // -1.
  if (!ended) {
    ::kill(running.pid, SIGKILL);
    ::waitpid(running.pid, &status, 0);
    result.timed_out = true;
  }
  // On Linux ru_maxrss is counted in kilobytes.
  result.peak_kilobytes = usage.ru_maxrss;
  if (!result.timed_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  // A death by signal follows the shell's convention: SIGKILL gives 128 + 9 = 137.
  if (!result.timed_out && WIFSIGNALED(status)) result.exit_code = 128 + WTERMSIG(status);
  // A run without a trace file reads as an empty trace, and so has no snapshots or events.
  result.trace = slurp(running.trace);
  result.stderr_text = slurp(running.errors);
  parse_trace(result.trace, result);
  return result;
}

std::function<void(int pid)> signal_when(int signal_number, std::function<bool()> ready,
                                         std::shared_ptr<bool> came, double give_up_seconds) {
  // The callback holds its own copies of ready and came, so it stays usable after the caller's
  // locals are gone. The signal is sent whether ready() held or the wait gave up.
  return [signal_number, ready, came, give_up_seconds](int pid) {
    const bool held =
        test_support::WaitUntil(ready, test_support::Pause{}, milliseconds_of(give_up_seconds));
    // came is set before the signal is sent, so a test that reads it after finish sees the final
    // answer.
    if (came) *came = held;
    ::kill(pid, signal_number);
  };
}

std::function<void(int pid)> terminate_when(std::function<bool()> ready, std::shared_ptr<bool> came,
                                            double give_up_seconds) {
  return signal_when(SIGTERM, std::move(ready), std::move(came), give_up_seconds);
}

std::vector<std::string> strace_wrapper(const std::vector<std::string>& options) {
  // Only these two fixed paths are tried; if neither is executable, the result is empty, which
  // start_script treats as no wrapper.
  for (const char* path : {"/usr/bin/strace", "/bin/strace"}) {
    if (::access(path, X_OK) != 0) continue;
    // -qq and -o /dev/null keep strace's own messages and its trace out of the run's files.
    std::vector<std::string> wrapper = {path, "-qq", "-o", "/dev/null"};
    wrapper.insert(wrapper.end(), options.begin(), options.end());
    return wrapper;
  }
  return {};
}

RunOptions tavrolin_options(const ProgramFolder& folder) {
  RunOptions options;
  // The default fixed clock is cleared, so TEXTCON_CLOCK is not set and the program sees the real
  // time.
  options.clock.clear();
  options.environment = {{"QT_QPA_PLATFORM", "offscreen"},
                         {"HOME", folder.path("home").string()},
                         {"XDG_CONFIG_HOME", folder.path("home/config").string()},
                         {"XDG_DATA_HOME", folder.path("home/data").string()},
                         // The all-users record of the installation goes there too, not into
                         // the system's folders (the tests may run as root).
                         {"XDG_DATA_DIRS", folder.path("home/system").string()},
                         // A widget made off the user-interface thread ends the run at once.
                         {"TAVROLIN_UI_THREAD_CHECK", "1"}};
  return options;
}

}  // namespace headless
