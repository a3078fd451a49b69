// The activity-log writer: every call opens the log for append, writes one record, closes it
// and moves the log aside once it has grown past 1000 lines.
#include "exercise/activity_log.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "console/numbered_files.h"
#include "console/runtime.h"
#include "console/text_line_reader.h"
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

// A log on its way onto a dated log of the same name keeps that name, in AUXFILES.
std::string AsideName(const std::string& dated) { return std::string("AUXFILES\\") + dated; }

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool EndsInsideALine(const std::string& text) {
  return !text.empty() && text.back() != '\n' && text.back() != '\r';
}

// Lines as the line counter and the log viewer count them.
std::size_t CountLines(std::string_view bytes) { return con::count_text_lines(bytes); }

// Finishes the move of a log set aside onto the dated log `dated`: joins it on unless the dated
// log already ends with it (a run that ended between the join and the removal of the aside),
// then removes it. Repeating it after an end at any step adds nothing twice. Returns 0 or the
// runtime error to report; on an error both files stay for the next try.
int FinishJoin(const std::string& aside, const std::string& dated) {
  const std::optional<std::string> moved = ReadWholeFile(aside);
  if (!moved) return 0;
  std::error_code ec;
  if (!std::filesystem::exists(con::native_path(dated), ec))
    return con::NumberedFiles::rename(aside, dated);
  std::optional<std::string> joined = ReadWholeFile(dated);
  if (!joined) return 53;
  if (!EndsWith(*joined, *moved)) {
    // A dated log that ends inside a line gets its line end first, so no two records share it.
    if (EndsInsideALine(*joined)) *joined += "\r\n";
    *joined += *moved;
    if (const int error = con::NumberedFiles::replace_whole(dated, *joined)) return error;
  }
  std::filesystem::remove(con::native_path(aside), ec);
  return 0;
}

// Moves the log aside once it holds more than 1000 lines. When a dated log of the same day is
// already there, the log is first renamed aside (one step) and then joined onto the dated log,
// which is replaced whole; a failure of the join (a full disk) puts the log back. A run that
// ends between the steps leaves the aside, which the next start or rotation finishes.
// Returns 0 or the runtime error to report.
int RotateWhenLong() {
  const std::string dated = DatedLogName();
  const std::string aside = AsideName(dated);
  if (const int error = FinishJoin(aside, dated)) return error;
  std::string name = kLogName;
  if (CONTARENTRADAS(name) <= kMaxLogLines) return 0;
  std::error_code ec;
  if (!std::filesystem::exists(con::native_path(dated), ec))
    return con::NumberedFiles::rename(name, dated);
  if (const int error = con::NumberedFiles::rename(name, aside)) return error;
  const int error = FinishJoin(aside, dated);
  if (error != 0 && !std::filesystem::exists(con::native_path(kLogName), ec))
    con::NumberedFiles::rename(aside, kLogName);
  return error;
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

bool Exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(con::native_path(name), ec);
}

// This run's record lines that its work file could not take (a full disk, a folder that takes no
// new file). When the file fails, the record gathered so far moves here with them and the file
// goes, so a work file never holds a record cut short in its middle; the record is this run's
// work file (when there) followed by these bytes.
std::string Unsaved;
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
  work = std::string("AUXFILES\\") + work_name;
  return true;
}

// Ends a hand-over that a run left unfinished. Nobody has appended since (every holder of the
// turn finishes these first), so the log from `at` on is what of the waiting bytes went in; what
// did not goes back in front of the work file, unless the run that owns it still runs (then it
// has them) or they are there already. Returns 0 or the runtime error to report.
int FinishHandOver(const std::string& handing, const std::string& work, std::uintmax_t at) {
  const std::optional<std::string> waiting = ReadWholeFile(handing);
  if (!waiting) return 53;
  const std::string log = ReadWholeFile(kLogName).value_or(std::string());
  std::size_t appended = 0;
  if (log.size() >= at) {
    const std::string_view after = std::string_view(log).substr(at);
    const std::size_t common = std::min(after.size(), waiting->size());
    if (after.substr(0, common) == std::string_view(*waiting).substr(0, common)) appended = common;
  }
  if (appended == 0) {
    // Nothing went in: the bytes wait in the work file again, before any gathered since.
    if (!Exists(work)) return con::NumberedFiles::rename(handing, work);
    const std::optional<std::string> later = ReadWholeFile(work);
    if (!later) return 53;
    if (const int error = con::NumberedFiles::replace_whole(work, *waiting + *later)) return error;
  } else if (appended < waiting->size() && !Exists(work) && !RecordWorkFileInUse(work)) {
    // The lines up to the rotation point went in; the rest had not been put back yet.
    const std::string_view rest = std::string_view(*waiting).substr(appended);
    if (const int error = con::NumberedFiles::replace_whole(work, rest)) return error;
  }
  return con::NumberedFiles::kill(handing);
}

// Ends every hand-over that a run left unfinished, and then moves the log aside if what went in
// made it long, as that run would have done. The caller holds the turn. Returns 0 or the first
// runtime error.
int FinishHandOvers() {
  struct Left {
    std::string handing, work;
    std::uintmax_t at = 0;
  };
  std::vector<Left> left;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(con::native_path("AUXFILES"), ec)) {
    Left one;
    if (ParseHandingName(entry.path().filename().string(), one.work, one.at)) {
      one.handing = "AUXFILES\\" + entry.path().filename().string();
      left.push_back(std::move(one));
    }
  }
  if (left.empty()) return 0;
  for (const Left& one : left) {
    if (const int error = FinishHandOver(one.handing, one.work, one.at)) return error;
  }
  return RotateWhenLong();
}

// Hands the first `length` bytes of `pending` (the record work file `work`, then the bytes kept
// in memory) to the log in one write, then rotates the log if it has grown long. The caller
// holds the turn. `logged` tells whether the log took the bytes: when it did not, the log, the
// work file and `pending` are as they were. When it did, the bytes left behind are in the work
// file, or, when the file cannot take them, in `rest`. Returns 0 or the runtime error to report.
int HandOver(const std::string& work, const std::string& pending, std::size_t length,
             std::string& rest, bool& logged) {
  logged = false;
  rest.clear();
  // A hand-over left unfinished goes first: until it is, the log cannot tell what it took.
  if (const int error = FinishHandOvers()) return error;
  std::string handing;
  if (Exists(work)) {
    handing = HandingName(work, LogLength());
    if (const int error = con::NumberedFiles::rename(work, handing)) return error;
  }
  if (const int error = AppendToFile(kLogName, std::string_view(pending).substr(0, length))) {
    if (!handing.empty()) con::NumberedFiles::rename(handing, work);
    return error;
  }
  logged = true;
  if (length < pending.size()) {
    const std::string_view left = std::string_view(pending).substr(length);
    if (con::NumberedFiles::replace_whole(work, left) != 0) rest.assign(left);
  }
  int error = handing.empty() ? 0 : con::NumberedFiles::kill(handing);
  if (const int rotation = RotateWhenLong(); error == 0) error = rotation;
  return error;
}

// Adds lines to this run's record: to its work file, or, when the file cannot take them, to
// memory together with all the file held (the file then goes). Lines kept in memory go to the
// file again with the next lines, once it can take them.
void Gather(const std::string& bytes) {
  const std::string work = RecordWorkFile();
  std::string lines = Unsaved + bytes;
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

template <class Write>
void Append(Write write, bool ends_record = false) {
  LogWriter log;
  write(log);
  // The lines gather in the run's own work file, so that another student's run on the same
  // folder cannot put its lines between them.
  Gather(log.bytes());
  int error = 0;
  bool tried = false;
  bool logged = false;
  {
    // The look at the log and the hand-over share one turn, so a log that another run moved
    // aside meanwhile is never taken for the long one.
    ActivityLogTurn turn;
    const std::string work = RecordWorkFile();
    const std::string pending = ReadWholeFile(work).value_or(std::string()) + Unsaved;
    // The record goes to the log at its end, and before the log would pass 1000 lines with it,
    // so that a rotation falls where it would have fallen with every line written at once.
    // Only whole lines go: a continued line stays until its end.
    const std::size_t last_end = pending.find_last_of('\n');
    const std::size_t whole_lines = last_end == std::string::npos ? 0 : last_end + 1;
    std::size_t hand_over = ends_record ? pending.size() : 0;
    if (!ends_record && whole_lines > 0) {
      const std::optional<std::string> current = ReadWholeFile(kLogName);
      const std::size_t log_lines = current ? CountLines(*current) : 0;
      if (log_lines + CountLines(std::string_view(pending).substr(0, whole_lines)) > kMaxLogLines)
        hand_over = whole_lines;
    }
    if (hand_over > 0) {
      tried = true;
      std::string rest;
      error = HandOver(work, pending, hand_over, rest, logged);
      if (logged) Unsaved = std::move(rest);
    }
  }
  Report(error, tried && !logged, logged);
}

// The record a run left in its work file when it ended before handing it over: appended to the
// log whole, with a line end when it stops inside a line. The caller holds the turn.
int AdoptRecord(const std::string& work) {
  std::optional<std::string> record = ReadWholeFile(work);
  if (!record) return 0;
  if (record->empty()) return con::NumberedFiles::kill(work);
  if (EndsInsideALine(*record)) *record += "\r\n";
  std::string rest;
  bool logged = false;
  return HandOver(work, *record, record->size(), rest, logged);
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
  {
    ActivityLogTurn turn;
    if (const int error = FinishHandOvers()) errors.push_back(error);
    // A move of the log onto a dated log that a run left half done is finished next: its lines
    // are older than anything a run left in its work file.
    std::vector<std::string> asides;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(con::native_path("AUXFILES"), ec)) {
      const std::string name = entry.path().filename().string();
      if (IsDatedLogName(name)) asides.push_back(name);
    }
    for (const std::string& dated : asides) {
      if (const int error = FinishJoin(AsideName(dated), dated)) errors.push_back(error);
    }
    ForEachInterruptedRecord([&](const std::string& work) {
      if (const int error = AdoptRecord(work)) errors.push_back(error);
    });
  }
  for (const int error : errors) con::runtime_error(error);
}

void HandOverActivityRecord() {
  int error = 0;
  bool tried = false;
  bool logged = false;
  {
    ActivityLogTurn turn;
    const std::string work = RecordWorkFile();
    const std::optional<std::string> on_disk = ReadWholeFile(work);
    std::string pending = on_disk.value_or(std::string()) + Unsaved;
    if (pending.empty()) {
      if (on_disk) con::NumberedFiles::kill(work);
      return;
    }
    if (EndsInsideALine(pending)) pending += "\r\n";
    tried = true;
    std::string rest;
    error = HandOver(work, pending, pending.size(), rest, logged);
    if (!logged && !Unsaved.empty()) {
      // The log cannot take the record now: it waits whole in the work file for a later start.
      // When the file cannot take it either, it is not kept, for a record cut short in its
      // middle is never logged.
      if (AppendToFile(work, Unsaved) != 0) con::NumberedFiles::kill(work);
    }
    Unsaved.clear();
  }
  Report(error, tried && !logged, logged);
}
