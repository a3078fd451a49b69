#include "slideshow/ui/main_window/command_line.h"

#include "slideshow/core/file_extension.h"

#include <QDir>
#include <QFileInfo>

namespace tavrolin {

bool IsInstanceSwitch(const QString& argument) { return argument.compare("/s", Qt::CaseInsensitive) == 0; }

bool IsCreatorOutput(const QString& path) {
  const QString ext = file_extension::LowerOf(path);
  return ext == ".avi" || ext == ".gif" || ext == ".swf" || ext == ".exe" || ext == ".scr";
}

int ListWithOutputIndex(const QStringList& arguments) {
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (file_extension::LowerOf(arg) == ".lvfl") return i + 6 < arguments.size() ? i : -1;
    if (IsInstanceSwitch(arg)) continue;
    if (QFileInfo(arg).isDir()) return -1;
  }
  return -1;
}

int UnattendedListIndex(const QStringList& arguments) {
  const int i = ListWithOutputIndex(arguments);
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
    const QString path = arg.isEmpty() ? arg : QDir::cleanPath(start.absoluteFilePath(arg));
    prepared << path;
    if (file_extension::LowerOf(path) == ".lvfl") values_left = 5;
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
