#include "slideshow/ui/main_window/plugin_folders.h"

#include <QCoreApplication>
#include <QStringList>

#include <string>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/native_file_name.h"

namespace tavrolin {

void KeepPluginsOutOfTheProgramFolder() {
  const std::string program = slideshow::running_executable_path();
  const std::string::size_type slash = program.find_last_of('/');
  if (slash == std::string::npos) return;
  const std::string own = program.substr(0, slash == 0 ? 1 : slash);
  // The application object adds its folder to the plugin folders while it is made, then replays
  // on top of that whatever the program took out of the folders it had before. So the folder is
  // put among the earlier folders (through the variable Qt takes them from, by its own bytes) and
  // taken out again: the application object then takes it out of its own list too. A folder
  // whose name Qt cannot keep (not UTF-8) is one Qt cannot open either, and no entry names it.
  const bool had = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
  const QByteArray given = qgetenv("QT_PLUGIN_PATH");
  qputenv("QT_PLUGIN_PATH", QByteArray::fromStdString(own) + (given.isEmpty() ? QByteArray() : ":" + given));
  QStringList folders = QCoreApplication::libraryPaths();
  if (had)
    qputenv("QT_PLUGIN_PATH", given);
  else
    qunsetenv("QT_PLUGIN_PATH");
  folders.removeIf([&own](const QString& folder) { return native_file_name::Bytes(folder) == own; });
  QCoreApplication::setLibraryPaths(folders);
}

}  // namespace tavrolin
