// The activity-log writer: every call opens the log for append, writes one record, closes it
// and moves the log aside once it has grown past 1000 lines.
#include "exercise/activity_log.h"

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

// "MM-DD-YY.LOG", the name DatedLogName gives.
bool IsDatedLogName(const std::string& name) {
  if (name.size() != 12 || name.compare(8, 4, ".LOG") != 0) return false;
  for (std::size_t i = 0; i < 8; ++i) {
    const bool dash = i == 2 || i == 5;
    if (dash ? name[i] != '-' : (name[i] < '0' || name[i] > '9')) return false;
  }
  return true;
}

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

// Appends `bytes` to the log in one write, whole or not at all. The caller holds the turn.
int AppendToLog(std::string_view bytes) {
  con::NumberedFiles files;
  int error = files.open(kLogName, con::FileMode::Append, kLogFile);
  if (error == 0) {
    error = files.print(kLogFile, bytes, con::PrintEnd::None);
    files.close(kLogFile);
  }
  return error;
}

// Hands the first `length` bytes of the run's gathered lines (`pending`, the bytes of its
// record work file) to the log in one locked write, then rotates the log if it has grown long.
// The bytes leave the work file only once the log has them. Returns 0 or the runtime error to
// report.
int HandOver(const std::string& pending, std::size_t length) {
  ActivityLogTurn turn;
  if (const int error = AppendToLog(std::string_view(pending).substr(0, length))) return error;
  const std::string work = RecordWorkFile();
  if (length == pending.size())
    con::NumberedFiles::kill(work);
  else
    con::NumberedFiles::replace_whole(work, std::string_view(pending).substr(length));
  return RotateWhenLong();
}

template <class Write>
void Append(Write write, bool ends_record = false) {
  LogWriter log;
  write(log);
  // The lines gather in the run's own work file, so that another student's run on the same
  // folder cannot put its lines between them.
  int error = 0;
  bool gathered = false;
  {
    con::NumberedFiles files;
    gathered = files.open(RecordWorkFile(), con::FileMode::Append, kLogFile) == 0;
    if (gathered) {
      error = files.print(kLogFile, log.bytes(), con::PrintEnd::None);
      files.close(kLogFile);
    }
  }
  if (!gathered) {
    // No work file can be made (a folder that takes no new file): the lines go to the log at
    // once, in turn with other runs.
    error = HandOver(log.bytes(), log.bytes().size());
  } else if (error == 0) {
    // The record goes to the log at its end, and before the log would pass 1000 lines with it,
    // so that a rotation falls where it would have fallen with every line written at once. Only
    // whole lines go: a continued line stays until its end.
    const std::string pending = ReadWholeFile(RecordWorkFile()).value_or(log.bytes());
    const std::size_t last_end = pending.find_last_of('\n');
    const std::size_t whole_lines = last_end == std::string::npos ? 0 : last_end + 1;
    std::size_t hand_over = ends_record ? pending.size() : 0;
    if (!ends_record && whole_lines > 0) {
      const std::optional<std::string> current = ReadWholeFile(kLogName);
      const std::size_t log_lines = current ? CountLines(*current) : 0;
      if (log_lines + CountLines(std::string_view(pending).substr(0, whole_lines)) > kMaxLogLines)
        hand_over = whole_lines;
    }
    if (hand_over > 0) error = HandOver(pending, hand_over);
  }
  // Reported once the turn is given back, so another student's program need not wait for the
  // answer to this dialog.
  if (error != 0) con::runtime_error(error);
}

// The record a run left in its work file when it ended before handing it over: appended to the
// log whole, with a line end when it stops inside a line, and then removed.
void AdoptRecord(const std::string& work) {
  std::optional<std::string> record = ReadWholeFile(work);
  if (!record) return;
  int error = 0;
  if (!record->empty()) {
    if (EndsInsideALine(*record)) *record += "\r\n";
    ActivityLogTurn turn;
    error = AppendToLog(*record);
    if (error == 0) {
      con::NumberedFiles::kill(work);
      error = RotateWhenLong();
    }
  } else {
    con::NumberedFiles::kill(work);
  }
  if (error != 0) con::runtime_error(error);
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
  // A move of the log onto a dated log that a run left half done is finished first: its lines
  // are older than anything a run left in its work file.
  std::vector<std::string> asides;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(con::native_path("AUXFILES"), ec)) {
    const std::string name = entry.path().filename().string();
    if (IsDatedLogName(name)) asides.push_back(name);
  }
  for (const std::string& dated : asides) {
    int error = 0;
    {
      ActivityLogTurn turn;
      error = FinishJoin(AsideName(dated), dated);
    }
    if (error != 0) con::runtime_error(error);
  }
  ForEachInterruptedRecord(AdoptRecord);
}

void HandOverActivityRecord() {
  std::error_code ec;
  if (!std::filesystem::exists(con::native_path(RecordWorkFile()), ec)) return;
  AdoptRecord(RecordWorkFile());
}
