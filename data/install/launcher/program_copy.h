// A user's own copy of an installed program folder, for installs the user may not write: made
// at the first start and brought up to date from the install at every start.
//
// - What a run writes (activity and dated logs, settings, work files, the lock file, a
//   temporary of a replacement) is never copied from the install.
// - Tavrolin and the other programs at the top of the install besides tulko (its converters,
//   game templates and libraries) are left out: they run from the install. A copy that an
//   earlier launcher gave them loses them.
// - Programs (ELF files: tulko, AUXFILES/tulkolog, the phonetic chart's slideshow) are never the
//   user's to change: whenever the copy's differs from the install's, it is copied again.
// - Any other shipped file is copied when the copy lacks it, or when the copy still holds the
//   version shipped before and the install now ships another. A file the user changed stays.
// - A copy is read from the install once, written to a temporary beside it, read back and
//   compared, and only then renamed into place and recorded as shipped. An installed file that
//   changes while it is read (a reinstall under way) is taken again later; the copy's own
//   version stays meanwhile. A program the copy has no whole version of is waited for (a
//   bounded time, told through the notice); one that is cut short, or differs from what the
//   install recorded of it (.installed.sha256 in the install), is never copied.
// - Sizes and times are compared first; a file is read (hashed) only when they differ from the
//   record (.shipped in the copy).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace launcher {

struct CopyOutcome {
  bool ok = true;                  // false: the copy could not be made or brought up to date
  std::vector<std::string> notes;  // what to tell the user on standard error
};

// Told at once, while the start waits (for an install that is being updated).
using Notice = std::function<void(const std::string&)>;

// `installed` and `own` are absolute folder paths. Two starts at once take turns (a lock on the
// copy's folder).
// A program the copy has no whole version of is waited for up to `wait`.
CopyOutcome refresh_copy(const std::string& installed, const std::string& own,
                         const Notice& notice = {},
                         std::chrono::milliseconds wait = std::chrono::seconds(20));

// Waits until the program `relative` of the install is there and not cut short (a reinstall
// removes it and writes it anew), up to `wait`; tells the notice when it has to wait. Reads
// only the program's first bytes: cheap enough for every start.
bool wait_for_whole_program(const std::string& installed, const std::string& relative,
                            const Notice& notice, std::chrono::milliseconds wait);

// What the user is told while a start waits for an install, and when it gives up on a program.
std::string waiting_note(const std::string& installed, std::chrono::milliseconds wait);
std::string not_whole_note(const std::string& program);

// Whether `name` (a file name without folder) is one that a run of tulko writes.
bool is_run_time_file(const std::string& name);

}  // namespace launcher
