// The activity-log writer: a run's lines gather in its record work file, and each record goes to
// the log whole at its end, moving the log aside first when it would pass 1000 lines with it.
#include "exercise/activity_log.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "console/numbered_files.h"
#include "console/runtime.h"
#include "console/text_line_reader.h"
#include "exercise/dated_log_join.h"
#include "exercise/log_busy_notice.h"
#include "exercise/read_whole_file.h"
#include "exercise/settings.h"
#include "exercise/shared_folder.h"

// "MM-DD-YY.LOG", the name of a moved log.
bool IsDatedLogName(const std::string& name) {
  if (name.size() != 12 || name.compare(8, 4, ".LOG") != 0) return false;
  for (std::size_t i = 0; i < 8; ++i) {
    const bool dash = i == 2 || i == 5;
    if (dash ? name[i] != '-' : (name[i] < '0' || name[i] > '9')) return false;
  }
  return true;
}

namespace {

constexpr int kLogFile = 3;
constexpr int16_t kMaxLogLines = 1000;
const char* const kLogName = "AUXFILES\\ACTIVITY.LOG";

bool InEnglish() { return LanguageSetting == "English"; }

// Gathers one call's record, keeping count of the characters it has put on the current line,
// which the comma zone needs. The record reaches the file in one write.
class LogWriter {
 public:
  void Text(const std::string& text) {
    bytes_ += text;
    column_ += text.size();
  }
  void Line(const std::string& text = "") {
    bytes_ += text + "\r\n";
    column_ = 0;
  }
  // One blank, then blanks until the call's characters on this line fill whole 14-column zones.
  void Zone() {
    std::size_t blanks = 1;
    while ((column_ + blanks) % 14 != 0) ++blanks;
    Text(std::string(blanks, ' '));
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t column_ = 0;
};

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

void OpeningFrame(LogWriter& log) {
  const std::size_t name_length = ExerciseFile.size();
  const std::size_t pad = name_length < 15 ? 15 - name_length : 0;
  // The frame is as wide as the English data-file line with its margins.
  const std::size_t n = std::string("   Data file: ").size() + pad + DataFolder.size() + 1 +
                        name_length + 3;
  log.Line(" " + std::string(n + 6, '_'));
  log.Line("/   " + std::string(n, ' ') + "   \\");
  log.Line(std::string(InEnglish() ? " Data file: " : " Archivo: ") + std::string(pad, ' ') +
           DataFolder + ExerciseFile);
  log.Line("\\" + std::string(n + 6, '_') + "/");
  log.Line();
  log.Text((InEnglish() ? "Date: " : "Fecha: ") + con::date_text());
  log.Zone();
  log.Line((InEnglish() ? "User: " : "Usuario: ") + UserName + "." + std::string(10, ' '));
  log.Line((InEnglish() ? "Time: " : "Hora: ") + con::time_text());
  log.Line();
}

void ColumnHeader(LogWriter& log) {
  if (InEnglish()) {
    log.Line("QUESTION / SCORE / TIME      *  Answer given   --> Correct answer");
    log.Line("_______________________     ________________       ______________");
  } else {
    log.Line("PREGUNTA / PUNTOS / HORA     *  Respuesta dada --> Respuesta correcta");
    log.Line("_______________________     __________________     __________________");
  }
  log.Line();
}

void ClosingFrame(LogWriter& log) {
  log.Line();
  if (InEnglish())
    log.Line(" \\__________  Finishing time: " + con::time_text() + "  ___________/");
  else
    log.Line(" \\____________  Hora final: " + con::time_text() + "  _____________/");
  log.Line();
  log.Line(std::string(75, '#'));
}

// A record text: a final ";" continues the line directly, a final "," after the comma zone.
void RecordText(LogWriter& log, const std::string& text) {
  if (!text.empty() && text.back() == ';') {
    log.Text(text.substr(0, text.size() - 1));
  } else if (!text.empty() && text.back() == ',') {
    log.Text(text.substr(0, text.size() - 1));
    log.Zone();
  } else {
    log.Line(text);
  }
}

// The dated name of a moved log: month, day and two-digit year, in the program folder.
std::string DatedLogName() {
  const std::string date = con::date_text();  // MM-DD-YYYY
  return date.substr(0, 6) + date.substr(date.size() >= 2 ? date.size() - 2 : 0) + ".LOG";
}

std::string AuxName(const std::string& file_name) { return "AUXFILES\\" + file_name; }

bool Exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(con::native_path(name), ec);
}

bool EndsInsideALine(const std::string& text) {
  return !text.empty() && text.back() != '\n' && text.back() != '\r';
}

// Lines as the line counter and the log viewer count them.
std::size_t CountLines(std::string_view bytes) { return con::count_text_lines(bytes); }

// Moves the log to the dated log of the day: by a rename when there is none; otherwise the log is
// set aside (one rename) and appended to the dated log in place, and a failure of the append (a
// full disk), which leaves the dated log as it was, puts the log back. A run that ends between
// the steps leaves the aside, which the next holder of the turn finishes. Returns 0 or the
// runtime error to report.
int MoveLogAside() {
  const std::string dated = DatedLogName();
  struct stat info {};
  if (::stat(con::native_path(dated).c_str(), &info) != 0)
    return con::NumberedFiles::rename(kLogName, dated);
  const std::uintmax_t length = static_cast<std::uintmax_t>(info.st_size);
  const std::string aside = JoinAsideName(dated, length);
  if (const int error = con::NumberedFiles::rename(kLogName, aside)) return error;
  const int error = FinishJoin(aside, dated, length, true);
  if (error != 0 && !Exists(kLogName) && ::stat(con::native_path(dated).c_str(), &info) == 0 &&
      static_cast<std::uintmax_t>(info.st_size) == length)
    con::NumberedFiles::rename(aside, kLogName);
  return error;
}

// Moves the log aside once it holds more than 1000 lines. Returns 0 or the runtime error.
int RotateWhenLong() {
  std::string name = kLogName;
  if (CONTARENTRADAS(name) <= kMaxLogLines) return 0;
  return MoveLogAside();
}

// Appends `bytes` to the file `name` in one write, whole or not at all; a missing file is made.
int AppendToFile(const std::string& name, std::string_view bytes) {
  con::NumberedFiles files;
  int error = files.open(name, con::FileMode::Append, kLogFile);
  if (error == 0) {
    error = files.print(kLogFile, bytes, con::PrintEnd::None);
    files.close(kLogFile);
  }
  return error;
}

std::uintmax_t LogLength() {
  std::error_code ec;
  const std::uintmax_t length = std::filesystem::file_size(con::native_path(kLogName), ec);
  return ec ? 0 : length;
}

// This run's record lines that its work file could not take (a full disk, a folder that takes no
// new file). When the file fails, the record gathered so far moves here with them and the file
// goes, so a work file never holds a record cut short in its middle; the record is this run's
// work file (when there) followed by these bytes.
std::string Unsaved;
// The line being written: a text ending in "," or ";" is continued by the next one, and the line
// waits here until its end. So the work file only ever takes whole lines, and a record that a
// killed run leaves ends at a line end.
std::string OpenLine;
// The log refused a record and has taken none since: such a spell is reported once.
bool RefusalShown = false;

// While a record work file is appended to the log it waits under a name that holds the log's
// length before the append: AUXFILES\RECORD3.TMP becomes AUXFILES\RECORD3@4096.TMP. A run that
// ends in the middle of the hand-over leaves that file, and the next holder of the turn learns
// from the log whether the append took place, so a record is neither appended twice nor lost.
std::string HandingName(const std::string& work, std::uintmax_t at) {
  return work.substr(0, work.size() - 4) + "@" + std::to_string(at) + ".TMP";
}

// The work file and the log length that a handing name (a bare name in AUXFILES) stands for.
bool ParseHandingName(const std::string& file_name, std::string& work, std::uintmax_t& at) {
  const std::size_t mark = file_name.find('@');
  if (mark == std::string::npos || file_name.size() < mark + 6 ||
      file_name.compare(file_name.size() - 4, 4, ".TMP") != 0)
    return false;
  const std::string digits = file_name.substr(mark + 1, file_name.size() - 4 - mark - 1);
  if (digits.empty() || digits.size() > 18) return false;
  at = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    at = at * 10 + static_cast<std::uintmax_t>(c - '0');
  }
  const std::string work_name = file_name.substr(0, mark) + ".TMP";
  if (!IsRecordWorkFileName(work_name)) return false;
  work = AuxName(work_name);
  return true;
}

// The log's bytes from `at` on, at most `count` of them.
std::string LogFrom(std::uintmax_t at, std::size_t count) {
  std::ifstream log(con::native_path(kLogName), std::ios::binary);
  std::string bytes(count, '\0');
  if (!log.seekg(static_cast<std::streamoff>(at))) return std::string();
  log.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(log.gcount(), 0)));
  return bytes;
}

// Ends a hand-over that a run left unfinished. Nobody has appended since (every holder of the
// turn finishes these first), so the log from `at` on is what of the waiting bytes went in. When
// none did, they wait in the work file again, in front of any gathered since; when a part did (a
// write cut short), the rest follows it now, so the record stays in one piece. Returns 0 or the runtime error to report.
int FinishHandOver(const std::string& handing, const std::string& work, std::uintmax_t at) {
  const std::optional<std::string> waiting = ReadWholeFile(handing);
  if (!waiting) return 53;
  const std::string after = LogLength() >= at ? LogFrom(at, waiting->size()) : std::string();
  const std::size_t appended =
      std::string_view(*waiting).substr(0, after.size()) == after ? after.size() : 0;
  if (appended == 0) {
    if (!Exists(work)) return con::NumberedFiles::rename(handing, work);
    const std::optional<std::string> later = ReadWholeFile(work);
    if (!later) return 53;
    if (const int error = con::NumberedFiles::replace_whole(work, *waiting + *later)) return error;
  } else if (appended < waiting->size()) {
    std::string rest = waiting->substr(appended);
    if (EndsInsideALine(rest)) rest += "\r\n";
    if (const int error = AppendToFile(kLogName, rest)) return error;
  }
  return con::NumberedFiles::kill(handing);
}

// Ends what runs that ended abruptly left half done, oldest first: moves of the log onto a dated
// log, then hand-overs of records (then the log is moved aside if what went in made it long, as
// that run would have done). The caller holds the turn. Returns 0 or the first runtime error.
int FinishLeftWork() {
  struct Join {
    std::string aside, dated;
    std::uintmax_t length = 0;
    bool has_length = false;
  };
  struct Handing {
    std::string handing, work;
    std::uintmax_t at = 0;
  };
  std::vector<Join> joins;
  std::vector<Handing> handings;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(con::native_path("AUXFILES"), ec)) {
    const std::string name = entry.path().filename().string();
    Join join;
    Handing handing;
    if (ParseJoinAsideName(name, join.dated, join.length, join.has_length)) {
      join.aside = AuxName(name);
      joins.push_back(std::move(join));
    } else if (ParseHandingName(name, handing.work, handing.at)) {
      handing.handing = AuxName(name);
      handings.push_back(std::move(handing));
    }
  }
  for (const Join& join : joins) {
    if (const int error = FinishJoin(join.aside, join.dated, join.length, join.has_length))
      return error;
  }
  if (handings.empty()) return 0;
  for (const Handing& one : handings) {
    if (const int error = FinishHandOver(one.handing, one.work, one.at)) return error;
  }
  return RotateWhenLong();
}

// Hands `record` (the record work file `work`, then lines kept in memory) to the log in one
// write. The record stays in one file: when the log would pass 1000 lines with it, the log is
// moved aside first, and a record that alone passes them is moved aside with the log it starts.
// The caller holds the turn. `logged` tells whether the log took the record: when it did not,
// the log and the work file are as they were. Returns 0 or the runtime error to report.
int HandOver(const std::string& work, const std::string& record, bool& logged) {
  logged = false;
  // What was left half done goes first: until it is, the log cannot tell what it took.
  if (const int error = FinishLeftWork()) return error;
  int error = 0;
  if (Exists(kLogName)) {
    std::string name = kLogName;
    const std::size_t log_lines = static_cast<std::size_t>(std::max<int16_t>(CONTARENTRADAS(name), 0));
    if (log_lines > 0 && log_lines + CountLines(record) > kMaxLogLines) error = MoveLogAside();
  }
  std::string handing;
  if (Exists(work)) {
    handing = HandingName(work, LogLength());
    if (const int renamed = con::NumberedFiles::rename(work, handing))
      return error != 0 ? error : renamed;
  }
  if (const int appended = AppendToFile(kLogName, record)) {
    if (!handing.empty()) con::NumberedFiles::rename(handing, work);
    return error != 0 ? error : appended;
  }
  logged = true;
  if (!handing.empty()) {
    if (const int removed = con::NumberedFiles::kill(handing); error == 0) error = removed;
  }
  // A move aside that failed just now is not tried again for the same record.
  if (error == 0) error = RotateWhenLong();
  return error;
}

// Adds whole lines to this run's record: to its work file, or, when the file cannot take them,
// to memory together with all the file held (the file then goes). Lines kept in memory go to the
// file again with the next lines, once it can take them. A line not yet ended waits in OpenLine.
void Gather(const std::string& bytes) {
  std::string text = OpenLine + bytes;
  const std::size_t last_end = text.find_last_of('\n');
  const std::size_t whole = last_end == std::string::npos ? 0 : last_end + 1;
  OpenLine = text.substr(whole);
  if (whole == 0) return;
  text.resize(whole);
  const std::string work = RecordWorkFile();
  std::string lines = Unsaved + text;
  if (AppendToFile(work, lines) == 0) {
    Unsaved.clear();
    return;
  }
  const std::optional<std::string> kept = ReadWholeFile(work);
  if (kept && con::NumberedFiles::kill(work) == 0) lines = *kept + lines;
  Unsaved = std::move(lines);
}

// Reports an error once the turn is given back, so another student's program need not wait for
// the answer to the dialog. A log that refuses records is reported once, until it takes one.
void Report(int error, bool refused, bool logged) {
  if (logged) RefusalShown = false;
  if (error == 0) return;
  if (refused) {
    if (RefusalShown) return;
    RefusalShown = true;
  }
  con::runtime_error(error);
}

enum class Handed { Logged, Kept, Busy };

// Hands this run's record to the log under the log's turn. When the log is busy (another run has
// held the turn past the wait) the student is told; when it is busy or refuses the record, the
// record stays as it is: in the work file and in memory.
Handed HandOverRecord() {
  int error = 0;
  bool logged = false;
  bool busy = false;
  {
    ActivityLogTurn turn;
    busy = !turn.ours();
    if (!busy) {
      const std::string work = RecordWorkFile();
      const std::optional<std::string> on_disk = ReadWholeFile(work);
      std::string pending = on_disk.value_or(std::string()) + Unsaved + OpenLine;
      if (pending.empty()) {
        if (on_disk) con::NumberedFiles::kill(work);
        return Handed::Logged;
      }
      if (EndsInsideALine(pending)) pending += "\r\n";
      error = HandOver(work, pending, logged);
      if (logged) {
        Unsaved.clear();
        OpenLine.clear();
      }
    }
  }
  // Errors and the notice come once the turn is given back, so another student's program need
  // not wait for the student's key.
  if (busy) {
    TellActivityLogBusy();
    return Handed::Busy;
  }
  Report(error, !logged, logged);
  return logged ? Handed::Logged : Handed::Kept;
}

template <class Write>
void Append(Write write, bool ends_record = false) {
  LogWriter log;
  write(log);
  // The lines gather in the run's own work file, so that another student's run on the same
  // folder cannot put its lines between them; the record goes to the log whole at its end.
  Gather(log.bytes());
  if (ends_record) HandOverRecord();
}

// The record a run left in its work file when it ended before handing it over: appended to the
// log whole, with a line end when it stops inside a line. The caller holds the turn.
int AdoptRecord(const std::string& work) {
  std::optional<std::string> record = ReadWholeFile(work);
  if (!record) return 0;
  if (record->empty()) return con::NumberedFiles::kill(work);
  if (EndsInsideALine(*record)) *record += "\r\n";
  bool logged = false;
  return HandOver(work, *record, logged);
}

}  // namespace

void ActivityLog(const std::string& LogEntry) {
  Append([&](LogWriter& log) {
    const std::string word = Upper(LogEntry);
    if (word == "ABRIR")
      OpeningFrame(log);
    else if (word == "TUTORIAL")
      ColumnHeader(log);
    else if (word == "CERRAR")
      ClosingFrame(log);
    else
      RecordText(log, LogEntry);
  }, Upper(LogEntry) == "CERRAR");
}

void ActivityLogText(const std::string& RecordText) {
  Append([&](LogWriter& log) { log.Line(RecordText); });
}

void AdoptInterruptedRecords() {
  std::vector<int> errors;
  bool busy = false;
  {
    ActivityLogTurn turn;
    busy = !turn.ours();
    if (!busy) {
      if (const int error = FinishLeftWork()) errors.push_back(error);
      ForEachInterruptedRecord([&](const std::string& work) {
        if (const int error = AdoptRecord(work)) errors.push_back(error);
      });
    }
  }
  for (const int error : errors) con::runtime_error(error);
  if (busy) {
    // What an earlier run left in this run's own work file waits there, in front of this run's
    // record, and goes with it; it gets its line end, so this run's lines start on their own.
    const std::string work = RecordWorkFile();
    if (const std::optional<std::string> left = ReadWholeFile(work); left && EndsInsideALine(*left))
      AppendToFile(work, "\r\n");
    TellActivityLogBusy();
  }
}

void HandOverActivityRecord() {
  if (HandOverRecord() == Handed::Logged) return;
  // The log cannot take the record now: it waits whole in the work file for a later start. When
  // the file cannot take it either, it is not kept, for a record cut short in its middle is never
  // logged.
  std::string rest = Unsaved + OpenLine;
  if (EndsInsideALine(rest)) rest += "\r\n";
  if (!rest.empty() && AppendToFile(RecordWorkFile(), rest) != 0)
    con::NumberedFiles::kill(RecordWorkFile());
  Unsaved.clear();
  OpenLine.clear();
}
