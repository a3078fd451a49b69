// The activity-log writer: every call opens the log for append, writes one record, closes it
// and moves the log aside once it has grown past 1000 lines.
#include "exercise/activity_log.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "console/numbered_files.h"
#include "console/runtime.h"
#include "exercise/file_ends.h"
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

// Moves the log aside once it holds more than 1000 lines. When a dated log of the same day is
// already there, the log is added to its end so that neither loses a line; a dated log that ends
// inside a line (a run summary cut by the move) gets its line end first, so no two records share
// a line. The joined file replaces the dated log in one step and only then is the log removed,
// so a failure (a full disk) leaves both files as they were and the next call tries again.
// Returns 0 or the runtime error to report.
int RotateWhenLong() {
  std::string name = kLogName;
  if (CONTARENTRADAS(name) <= kMaxLogLines) return 0;
  const std::string dated = DatedLogName();
  std::error_code ec;
  if (!std::filesystem::exists(dated, ec)) return con::NumberedFiles::rename(name, dated);
  const std::optional<std::string> log = ReadWholeFile(kLogName);
  std::optional<std::string> joined = ReadWholeFile(dated);
  if (!log || !joined) return 53;
  if (!joined->empty() && joined->back() != '\n' && joined->back() != '\r') *joined += "\r\n";
  *joined += *log;
  if (const int error = con::NumberedFiles::replace_whole(dated, *joined)) return error;
  std::filesystem::remove(con::native_path(kLogName), ec);
  return 0;
}

template <class Write>
void Append(Write write) {
  LogWriter log;
  write(log);
  int error = 0;
  {
    // Another tulko on the same folder waits until this record and a rotation are complete.
    ActivityLogTurn turn;
    con::NumberedFiles files;
    error = files.open(kLogName, con::FileMode::Append, kLogFile);
    if (error == 0) {
      error = files.print(kLogFile, log.bytes(), con::PrintEnd::None);
      files.close(kLogFile);
    }
    if (error == 0) error = RotateWhenLong();
  }
  // Reported once the turn is given back, so another student's program need not wait for the
  // answer to this dialog.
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
  });
}

void ActivityLogText(const std::string& RecordText) {
  Append([&](LogWriter& log) { log.Line(RecordText); });
}
