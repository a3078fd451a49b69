/*
 * Holds the command-line rules that need no window: an output's kind is read from its extension,
 * the arguments are walked until a file list or a folder ends them, and the values after a list
 * become typed options. ExamineArguments is the one walk that ListWithOutputIndex and
 * UnattendedListIndex build on. PrepareArguments makes paths absolute before that walk, and
 * UnattendedValuesProblem checks the five numbers before an unattended creation starts.
 */
#include "slideshow/ui/main_window/command_line.h"

#include "slideshow/core/file_extension.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/browser/file_list_format.h"

#include <QDir>
#include <QFileInfo>

namespace tavrolin {

bool IsInstanceSwitch(const QString& argument) { return argument.compare("/s", Qt::CaseInsensitive) == 0; }

CreatorOutput CreatorOutputOf(const QString& path) {
  const QString ext = file_extension::LowerOf(path);
  if (ext == ".exe" || ext == ".scr") return CreatorOutput::executable;
  if (ext == ".gif") return CreatorOutput::gif;
  if (ext == ".swf") return CreatorOutput::swf;
  if (ext == ".avi") return CreatorOutput::avi;
  return CreatorOutput::none;
}

bool IsCreatorOutput(const QString& path) { return CreatorOutputOf(path) != CreatorOutput::none; }

// Any argument that is neither a file list nor an existing folder becomes a picture, even a path
// that does not exist. For example, "/s" followed by "a.jpg" gives a.jpg with first false, because
// the flag follows the index and not the count of pictures taken.
ExaminedArguments ExamineArguments(const QStringList& arguments) {
  ExaminedArguments examined;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (file_list_format::is_file_list_name(arg)) {
      examined.list = i;
      // Takes up to six values; a shorter command line gives fewer, which ListWithOutputIndex then
      // rejects.
      examined.values = arguments.mid(i + 1, 6);
      return examined;
    }
    if (IsInstanceSwitch(arg)) continue;
    if (native_file_name::Stat(arg).isFolder) {
      examined.folder = arg;
      return examined;
    }
    examined.pictures.push_back({arg, i == 0});
  }
  return examined;
}

FileListValues FileListValuesOf(const QStringList& values) {
  FileListValues taken;
  auto given = [&values](int k) -> std::optional<QString> {
    if (k < values.size()) return values[k];
    return std::nullopt;
  };
  auto givenNotZero = [&given](int k) -> std::optional<QString> {
    std::optional<QString> v = given(k);
    return v && *v != "0" ? v : std::nullopt;
  };
  taken.time = given(0);
  if (const std::optional<QString> colour = given(1)) {
    bool ok = false;
    // A colour that is not a decimal number, such as "red", becomes 0; "-1" passes and is cast to
    // 4294967295.
    const qlonglong c = colour->trimmed().toLongLong(&ok);
    taken.colour = ok ? uint32_t(c) : 0;
  }
  taken.width = givenNotZero(2);
  taken.height = givenNotZero(3);
  taken.compression = givenNotZero(4);
  if (const std::optional<QString> output = given(5)) {
    taken.creates = CreatorOutputOf(*output);
    // The output is left empty unless it is one the program makes, so a caller tests creates, not
    // output.
    if (taken.creates != CreatorOutput::none) taken.output = QFileInfo(*output).absoluteFilePath();
  }
  return taken;
}

int ListWithOutputIndex(const QStringList& arguments) {
  const ExaminedArguments examined = ExamineArguments(arguments);
  return examined.list >= 0 && examined.values.size() == 6 ? examined.list : -1;
}

int UnattendedListIndex(const QStringList& arguments) {
  const int i = ListWithOutputIndex(arguments);
  // ListWithOutputIndex has already required six values, so arguments[i + 6], the output, is
  // always in range here.
  return i >= 0 && IsCreatorOutput(arguments[i + 6]) ? i : -1;
}

QStringList PrepareArguments(const QStringList& arguments, const QString& start_folder) {
  const QDir start(start_folder);
  QStringList prepared;
  int values_left = 0;  // file-list values still to come
  for (const QString& arg : arguments) {
    if (IsInstanceSwitch(arg)) continue;
    if (values_left > 0) {
      --values_left;
      prepared << arg;
      continue;
    }
    // An empty argument stays empty, because absoluteFilePath would turn it into the start folder
    // itself; "../b.jpg" from /home/u becomes /home/b.jpg.
    const QString path = arg.isEmpty() ? arg : QDir::cleanPath(start.absoluteFilePath(arg));
    prepared << path;
    // Only five values are skipped: the sixth, the output, goes through the path branch. For
    // example, "x.lvfl 3000 0 0 0 0 out.gif" keeps the five numbers as given and makes out.gif
    // absolute.
    if (file_list_format::is_file_list_name(path)) values_left = 5;
  }
  return prepared;
}

const char kUsage[] = "Usage: Tavrolin LIST.lvfl TIME COLOUR WIDTH HEIGHT COMPRESSION OUTPUT";

QString UnattendedValuesProblem(const QStringList& arguments, int index) {
  struct Value {
    const char* name;
    qlonglong low, high;
    const char* what;
  };
  // A value taken with a silent default would make something other than what was asked for.
  static const Value kValues[] = {
      {"TIME", 1, 2147483647, "a whole number of milliseconds from 1 to 2147483647"},
      {"COLOUR", 0, 16777215, "a decimal colour value from 0 to 16777215"},
      {"WIDTH", 0, 32767, "a whole number of pixels from 0 to 32767"},
      {"HEIGHT", 0, 32767, "a whole number of pixels from 0 to 32767"},
      {"COMPRESSION", 0, 100, "a percentage from 0 to 100"},
  };
  // Accepts digits only, so "-5", "+5" and " 5" all fail. A missing value is read as empty and
  // fails too. A number of digits too long for toLongLong leaves ok false; a TIME of "0" falls
  // below 1 and gives "TIME must be a whole number of milliseconds from 1 to 2147483647, not "0"".
  for (int k = 0; k < 5; ++k) {
    const QString text = index + 1 + k < arguments.size() ? arguments[index + 1 + k] : QString();
    bool digits = !text.isEmpty();
    for (QChar c : text) digits = digits && c >= '0' && c <= '9';
    bool ok = false;
    const qlonglong value = digits ? text.toLongLong(&ok) : 0;
    const Value& v = kValues[k];
    if (!ok || value < v.low || value > v.high)
      return QString("%1 must be %2, not \"%3\"").arg(v.name, v.what, text);
  }
  return QString();
}

}  // namespace tavrolin
