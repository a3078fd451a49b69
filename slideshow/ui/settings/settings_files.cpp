#include "slideshow/ui/settings/settings_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "slideshow/ui/settings/installed_program.h"
#include "slideshow/ui/shared/folder_path.h"
#include "slideshow/ui/shared/write_whole_file.h"

namespace tavrolin {

namespace {

const char kVersionText[] = "Version 2.090 (07.11.2016)";

// The old file is replaced only once the new one is complete.
bool SaveStore(const slideshow::class_init& store, const QString& path) {
  return WriteWholeFile(path, store.get_text());
}

}  // namespace

std::string IniBytes(const QString& text) { return text.toLocal8Bit().toStdString(); }

QString IniText(const std::string& bytes) { return QString::fromLocal8Bit(bytes.data(), qsizetype(bytes.size())); }

SettingsFolderChoice ChooseSettingsFolder(const QString& programFolder) {
  slideshow::class_init portable(0);
  if (portable.load_from_file(IniBytes(programFolder + "SavePath.ini")) != 0) {
    QString value = IniText(portable.read_string("ApplicationStorage", ""));
    value.replace('\\', '/');  // files written on Windows use "\"
    // A relative folder is taken from the program folder, which stays the working folder.
    QDir::setCurrent(programFolder);
    if (!value.isEmpty() && QFileInfo(value).isDir())
      return {WithTrailingSlash(QFileInfo(value).absoluteFilePath()), true};
  }
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
  const QString folder = WithTrailingSlash(base) + "Korvana/Tavrolin/";
  QDir().mkpath(folder);
  return {folder, false};
}

namespace {

// The all-users data folder: the first system folder of XDG_DATA_DIRS.
QString InstallationFolderPath() {
  const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  QString base = all.size() > 1 ? all[1] : QString("/usr/local/share");
  return WithTrailingSlash(base) + "Korvana/Tavrolin/";
}

}  // namespace

QString InstallationFolder() {
  const QString folder = InstallationFolderPath();
  QDir().mkpath(folder);
  return folder;
}

QString RecordedProgramFolder() {
  const QString path = InstallationFolderPath() + "Installation.ini";
  if (!QFileInfo(path).isFile()) return QString();
  slideshow::class_init store(0);
  if (store.load_from_file(IniBytes(path)) == 0) return QString();
  return IniText(store.read_string("InstallationDirectory", ""));
}

void WriteInstallationInfo(const QString& programFolder) {
  // Every user's slideshow executables take the music module from the folder the record names:
  // only an installed Tavrolin names one, never a slideshow executable (damaged or not) nor a
  // copy that someone besides root could have changed.
  if (!InstalledProgram(RunningProgramFile())) return;
  const QString path = InstallationFolder() + "Installation.ini";
  slideshow::class_init store(0);
  if (QFileInfo(path).isFile()) {
    store.load_from_file(IniBytes(path));
    if (store.read_string("Version", "") == kVersionText) return;
  }
  store.clear();
  store.write_string("InstallationDirectory", IniBytes(programFolder));
  store.write_string("LanguageFile", "Tavrolin_Languages.ini");
  store.write_string("IniFile", "Tavrolin.ini");
  store.write_string("Version", kVersionText);
  store.write_string("InstallDate", IniBytes(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")));
  SaveStore(store, path);
}

void ReadSettingsFile(const QString& settingsFolder, slideshow::class_init& ini) {
  ini.load_from_file(IniBytes(settingsFolder + "Tavrolin.ini"));
}

bool WriteSettingsFile(const QString& settingsFolder, const slideshow::class_init& ini) {
  QDir().mkpath(settingsFolder);
  return SaveStore(ini, settingsFolder + "Tavrolin.ini");
}

}  // namespace tavrolin
