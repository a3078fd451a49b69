// Harness for whole-program tests: runs a built text program through the headless backend in a
// temporary program folder and returns what it showed and did.
//
//   headless::ProgramFolder folder;            // a fresh temporary folder, removed afterwards
//   folder.copy_program("tulko");              // from the suite's program folder
//   folder.copy_from_suite("AUXFILES");        // files or whole folders
//   folder.write_file("AUXFILES/TULKO.INI", "C\r\nEnglish\r\n...");
//   headless::Result r = folder.run("tulko", {"Enter", "text:abc", "snap", "Esc"});
//   EXPECT_EQ(r.exit_code, 3);
//   EXPECT_TRUE(r.last().contains("Press any key"));
//   EXPECT_EQ(r.last().row(25).substr(0, 5), "Press");
//   std::string log = folder.read_file("AUXFILES/ACTIVITY.LOG");
//
// Paths given to the folder are relative to it and use "/".
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace headless {

// The suite's program folder (build/suite) that programs and data are copied from.
std::filesystem::path suite_dir();

struct Snapshot {
  std::vector<std::string> rows;     // 25 rows of 80 characters, UTF-8
  std::vector<std::string> colours;  // 25 rows of 80 three-character cells
  int cursor_row = 0;
  int cursor_column = 0;
  bool cursor_on = false;

  // Row 1-25 as UTF-8 (an empty text outside 1-25).
  const std::string& row(int number) const;
  // Row 1-25 without its trailing blanks.
  std::string trimmed_row(int number) const;
  // The whole screen, rows joined by "\n".
  std::string text() const;
  bool contains(std::string_view text) const;
  // The 1-based row holding `text`, or 0.
  int find_row(std::string_view text) const;
  // Colours of the cell at row, column (1-based).
  int foreground(int row, int column) const;
  int background(int row, int column) const;
  bool blinking(int row, int column) const;
};

struct Event {
  std::string line;               // "tone 100 0.5", "shell ...", "error 53 File not found", "end"
  size_t snapshots_before = 0;    // how many snapshots the trace held before this event
};

struct Result {
  int exit_code = -1;       // -1: killed after the time limit
  bool timed_out = false;
  std::vector<Snapshot> snapshots;
  std::vector<Event> events;
  std::string trace;        // the raw trace text
  std::string stderr_text;  // what the program wrote to standard error
  long peak_kilobytes = 0;  // the program's (or its wrapper's) highest resident memory

  // The last snapshot (the final one when the script ran out); an empty screen when none.
  const Snapshot& last() const;
  // Events of one kind ("tone", "shell", "error", "end"): the text after the kind and a blank
  // ("end" gives an empty text).
  std::vector<std::string> events_of(std::string_view kind) const;
  bool ended() const { return !events_of("end").empty(); }
};

struct RunOptions {
  std::string clock = "01-15-2026 10:30:00";  // TEXTCON_CLOCK; empty: the real clock
  bool end_on_error = false;                  // TEXTCON_ON_ERROR=end
  std::vector<std::string> arguments;
  std::map<std::string, std::string> environment;  // extra variables (replacing ours)
  std::vector<std::string> unset_environment;      // variables of ours the run does without
  // A command the program runs under, its name or path and arguments first (strace with its
  // options, injecting a fault at a system call); a bare name is looked for on the PATH. The
  // program's own path and arguments follow, and the process id is the wrapper's own.
  std::vector<std::string> wrapper;
  double time_limit_seconds = 60;
  std::string working_directory;  // empty: the program folder; else a folder relative to it
  long long file_size_limit = -1;  // RLIMIT_FSIZE of the child in bytes (SIGXFSZ ignored); -1 none
  // With file_size_limit: SIGXFSZ keeps its default and ends the child at the first write beyond
  // the limit (a kill at a chosen write) instead of making that write fail (a full disk).
  bool kill_at_file_size_limit = false;
  bool write_trace = true;  // TEXTCON_TRACE; a trace needs room under a small file-size limit
  // Called with the child's process id once it has started, before the run is waited for
  // (to send it a signal, for instance).
  std::function<void(int pid)> on_start;
};

// A program started by ProgramFolder::start and not yet waited for.
struct Running {
  int pid = -1;  // -1: it could not be started
  std::filesystem::path executable, trace, errors;
  double time_limit_seconds = 60;
};

class ProgramFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path path(std::string_view relative) const;

  // Copies a built program from the suite's program folder (or from any absolute path).
  void copy_program(const std::string& name_or_path);
  // Copies a file or a whole folder from the suite's program folder, to the same relative place.
  void copy_from_suite(const std::string& relative);
  // Writes the file whole (a temporary beside it, renamed over it); a failed write throws.
  void write_file(std::string_view relative, std::string_view bytes);
  void make_folder(std::string_view relative);
  std::string read_file(std::string_view relative) const;
  // The file's lines split at CR LF (or a lone LF or CR); no empty last line for a final end.
  std::vector<std::string> read_lines(std::string_view relative) const;
  bool exists(std::string_view relative) const;
  void remove(std::string_view relative);
  // Names of the entries of a sub-folder ("" for the folder itself), sorted.
  std::vector<std::string> list(std::string_view relative = "") const;

  // Runs the program (copied before) with the key script, one item per element.
  Result run(const std::string& program, const std::vector<std::string>& keys,
             const RunOptions& options = {});
  // The same with the script text as it stands.
  Result run_script(const std::string& program, const std::string& script,
                    const RunOptions& options = {});
  // The same in two steps, so that several programs can run at once: start returns as soon as
  // the program runs; finish waits for it (within the time limit) and reads what it left.
  Running start(const std::string& program, const std::vector<std::string>& keys,
                const RunOptions& options = {});
  Running start_script(const std::string& program, const std::string& script,
                       const RunOptions& options = {});
  Result finish(const Running& running) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path work_;  // script, trace and stderr live beside the program folder
  int runs_ = 0;
};

// Options for a run of Tavrolin: Qt's offscreen platform, the real clock, and the per-user and
// all-users folders (HOME, XDG config, data and data dirs) inside the folder's "home", so that no
// run reads or writes the settings of whoever runs the tests, nor the system's; with the check on
// that ends a run at a widget made off the user-interface thread. Callers add to the environment
// as they need.
RunOptions tavrolin_options(const ProgramFolder& folder);

// For RunOptions::on_start: waits until ready() holds (checked every few milliseconds, for at
// most give_up_seconds), then sends the program SIGTERM. `came`, when given, is set to whether
// ready() held before the give-up, so that a test can fail when its readiness sign never comes.
std::function<void(int pid)> terminate_when(std::function<bool()> ready,
                                            std::shared_ptr<bool> came = nullptr,
                                            double give_up_seconds = 30);

// The same for any signal (SIGINT, SIGKILL ...).
std::function<void(int pid)> signal_when(int signal_number, std::function<bool()> ready,
                                         std::shared_ptr<bool> came = nullptr, double give_up_seconds = 30);

// strace as a wrapper, with its own output dropped, followed by the given options
// ("-f", "-e", "inject=rename:signal=SIGKILL:when=2"; with "-f" the programs the program starts
// are traced too, each counting its own calls); empty when strace is not installed.
std::vector<std::string> strace_wrapper(const std::vector<std::string>& options);

// Parses trace text into snapshots and events (exposed for the harness's own tests).
void parse_trace(const std::string& trace, Result& result);

}  // namespace headless
