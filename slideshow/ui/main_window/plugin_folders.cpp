#include "slideshow/ui/main_window/plugin_folders.h"

#include <QCoreApplication>
#include <QStringList>

#include <sys/stat.h>

#include <string>

#include "slideshow/core/executable_layout.h"

namespace tavrolin {

void KeepPluginsOutOfTheProgramFolder() {
  const std::string program = slideshow::running_executable_path();
  const std::string::size_type slash = program.find_last_of('/');
  if (slash == std::string::npos) return;
  const QByteArray own = QByteArray::fromStdString(program.substr(0, slash == 0 ? 1 : slash));
  // A folder that is gone holds no plugin, and Qt would leave it out of its list.
  struct stat info {};
  if (::stat(own.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  // The application object adds its folder to the plugin folders while it is made, then replays
  // on top of that whatever the program took out of the folders it had before. So the folder is
  // put among the earlier folders (through the variable Qt takes them from, first, by its own
  // bytes) and taken out again: the application object then takes it out of its own list too.
  // Qt's text for the folder is the one it made of those bytes, the first of its list, whatever
  // code page the folder is named in.
  const bool had = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
  const QByteArray given = qgetenv("QT_PLUGIN_PATH");
  qputenv("QT_PLUGIN_PATH", own + (given.isEmpty() ? QByteArray() : ":" + given));
  QStringList folders = QCoreApplication::libraryPaths();
  if (had)
    qputenv("QT_PLUGIN_PATH", given);
  else
    qunsetenv("QT_PLUGIN_PATH");
  if (folders.isEmpty()) return;
  folders.removeAll(folders.first());
  QCoreApplication::setLibraryPaths(folders);
}

}  // namespace tavrolin
