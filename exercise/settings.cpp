// tulko's shared settings and the settings file AUXFILES\TULKO.INI.
#include "exercise/settings.h"

#include "console/runtime.h"

std::string ColourSetting;
std::string DataFolder;
std::string UserName;
std::string SystemName;
std::string ExerciseFile;

namespace {
constexpr int kSettingsFile = 1;
const char* const kSettingsName = "AUXFILES\\TULKO.INI";
}  // namespace

void LoadSettings() {
  std::string name = kSettingsName;
  // A missing or empty file is replaced by the defaults; a file with lines is never rewritten,
  // so a setting changed during the run is not saved.
  if (FileExists(name, "Presentacion", int16_t{0}) == 0) {
    con::file_open(name, con::FileMode::Output, kSettingsFile);
    con::file_print(kSettingsFile, "C");
    con::file_print(kSettingsFile, "English");
    con::file_print(kSettingsFile, "DATA06\\");
    con::file_print(kSettingsFile, "None");
    con::file_print(kSettingsFile, "Linux");
    con::file_close(kSettingsFile);
  }
  // Each line is taken whole; a missing line raises the runtime's end-of-file error and is empty.
  con::file_open(name, con::FileMode::Input, kSettingsFile);
  ColourSetting = con::file_line_input(kSettingsFile);
  LanguageSetting = con::file_line_input(kSettingsFile);
  DataFolder = con::file_line_input(kSettingsFile);
  UserName = con::file_line_input(kSettingsFile);
  SystemName = con::file_line_input(kSettingsFile);
  con::file_close(kSettingsFile);
}
