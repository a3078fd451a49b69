// Where the program keeps what it remembers: the settings folder (per user, or a folder named in
// SavePath.ini beside the program), Tavrolin.ini in it, and the all-users installation record.
#pragma once

#include <QString>

#include <string>

#include "slideshow/core/key_store.h"

namespace tavrolin {

// Texts of the settings files are bytes in the system's 8-bit encoding.
std::string IniBytes(const QString& text);
QString IniText(const std::string& bytes);

struct SettingsFolderChoice {
  QString Folder;  // ends with "/"
  bool Portable = false;  // named by SavePath.ini: no installation record is written
};

// SavePath.ini's ApplicationStorage when it names an existing folder (a relative one is taken
// from the program folder, which becomes the working folder); else the per-user data folder,
// created when missing.
SettingsFolderChoice ChooseSettingsFolder(const QString& programFolder);

// The all-users data folder holding Installation.ini (ends with "/"); created when missing.
QString InstallationFolder();

// Installation.ini records the program folder and the version; a record of this version stays.
// Written only when the running program is an installed Tavrolin (installed_program.h).
void WriteInstallationInfo(const QString& programFolder);
// The program folder the installation record names (as written, ending with "/"), or empty when
// there is no record; nothing is created.
QString RecordedProgramFolder();

// Tavrolin.ini of the settings folder; a missing file leaves the store empty.
void ReadSettingsFile(const QString& settingsFolder, slideshow::class_init& ini);
// Written whole: the old file is replaced only once the new one is complete.
bool WriteSettingsFile(const QString& settingsFolder, const slideshow::class_init& ini);

}  // namespace tavrolin
