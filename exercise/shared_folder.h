// Several tulko processes may run on one program folder (students sharing a folder): each run
// takes its own set of work files, and the writers of the shared activity log take turns.
//
// Both rest on record locks in the file AUXFILES\TULKO.LCK, which the system releases when a
// process ends in any way: byte 0 is held while one process writes the log; byte 1 + n is held
// for the whole run by the process that uses work-file set n. Set 0 has the plain names
// (AUXFILES\TEXT.TMP ...), so a student who works alone sees the usual files; set n > 0 puts its
// number before the extension (AUXFILES\TEXT1.TMP ...). When the lock file cannot be made (a
// read-only folder), the run uses set 0 and writes the log without taking turns.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The work files of this run (the set is chosen at the first call).
std::string TextWorkFile();
std::string AnswersWorkFile();
std::string CommentsWorkFile();
std::string GiveUpRecordFile();
// The record work file: this run's activity-log lines that are not in the log yet. It is not a
// leftover for the exit clean-up: a run that ends without handing it to the log leaves it for
// the next start.
std::string RecordWorkFile();
// Whether `file_name` (a bare name in AUXFILES) is the record work file of a set: RECORD.TMP,
// RECORD1.TMP ...
bool IsRecordWorkFileName(const std::string& file_name);
// Calls `adopt` with the record work file of every set that no running process holds and whose
// file is there: a run that ended before it handed its lines to the log (this run's own set
// included, which an earlier run on it left). The set is held during the call.
void ForEachInterruptedRecord(const std::function<void(const std::string&)>& adopt);
// The files the exit clean-up removes, in their order: the give-up record, RANDOM.TMP, the
// answers, the text and the comments.
std::vector<std::string> LeftoverWorkFiles();

// Holds the activity log's turn from construction to destruction. Another process may hold it
// for long (a run stopped or stalled on a slow disk in the middle of its hand-over), so the wait
// is bounded: after `patience` the turn is not taken, and the caller leaves the log alone.
class ActivityLogTurn {
 public:
  // How long a hand-over waits before it tells the student that the log is busy.
  static constexpr int kPatienceMilliseconds = 3000;

  explicit ActivityLogTurn(int patience_milliseconds = kPatienceMilliseconds);
  ~ActivityLogTurn();
  ActivityLogTurn(const ActivityLogTurn&) = delete;
  ActivityLogTurn& operator=(const ActivityLogTurn&) = delete;

  // Whether the log may be written: the turn is held, or the folder has no lock file (a
  // read-only folder, where runs write without taking turns).
  bool ours() const { return held_ || !lockable_; }

 private:
  bool held_ = false;
  bool lockable_ = false;
};
