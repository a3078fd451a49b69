#include "slideshow/ui/main_window/command_line.h"

#include <QDir>
#include <QFileInfo>

namespace tavrolin {

QString LowerSuffix(const QString& path) {
  const int slash = path.lastIndexOf('/');
  const int dot = path.lastIndexOf('.');
  if (dot < 0 || dot < slash) return QString();
  return path.mid(dot).toLower();
}

bool IsInstanceSwitch(const QString& argument) { return argument.compare("/s", Qt::CaseInsensitive) == 0; }

bool IsCreatorOutput(const QString& path) {
  const QString ext = LowerSuffix(path);
  return ext == ".avi" || ext == ".gif" || ext == ".swf" || ext == ".exe" || ext == ".scr";
}

int UnattendedListIndex(const QStringList& arguments) {
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (LowerSuffix(arg) == ".lvfl") return i + 6 < arguments.size() && IsCreatorOutput(arguments[i + 6]) ? i : -1;
    if (IsInstanceSwitch(arg)) continue;
    if (QFileInfo(arg).isDir()) return -1;
  }
  return -1;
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
    if (LowerSuffix(path) == ".lvfl") values_left = 5;
  }
  return prepared;
}

}  // namespace tavrolin
