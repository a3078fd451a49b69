#include "slideshow/ui/main_window/plugin_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace tavrolin {

void KeepPluginsOutOfTheProgramFolder() {
  const QString own = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
  if (own.isEmpty()) return;
  // The application object adds its folder to the plugin folders while it is made, then replays
  // on top of that whatever the program took out of the folders it had before. So the folder is
  // put among the earlier folders (through the variable Qt takes them from) and taken out again:
  // the application object then takes it out of its own list too.
  const bool had = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
  const QByteArray given = qgetenv("QT_PLUGIN_PATH");
  qputenv("QT_PLUGIN_PATH", QFile::encodeName(own) + (given.isEmpty() ? QByteArray() : ":" + given));
  QStringList folders = QCoreApplication::libraryPaths();
  if (had)
    qputenv("QT_PLUGIN_PATH", given);
  else
    qunsetenv("QT_PLUGIN_PATH");
  folders.removeAll(own);
  folders.removeAll(QDir(own).canonicalPath());
  QCoreApplication::setLibraryPaths(folders);
}

}  // namespace tavrolin
