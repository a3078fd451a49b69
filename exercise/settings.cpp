// tulko's shared settings and the settings file AUXFILES\TULKO.INI.
#include "exercise/settings.h"

#include <filesystem>
#include <system_error>

#include "console/numbered_files.h"
#include "console/runtime.h"

std::string ColourSetting;
std::string DataFolder;
std::string UserName;
std::string SystemName;
std::string ExerciseFile;

namespace {
constexpr int kSettingsFile = 1;
const char* const kSettingsName = "AUXFILES\\TULKO.INI";
const char* const kDefaults = "C\r\nEnglish\r\nDATA06\\\r\nNone\r\nLinux\r\n";
}  // namespace

void LoadSettings() {
  std::string name = kSettingsName;
  // A missing or empty file is replaced by the defaults; a file with lines is never rewritten,
  // so a setting changed during the run is not saved. The defaults are written whole to a new
  // file and renamed into place, so a kill or a full disk never leaves half a settings file.
  if (FileExists(name, "Presentacion", int16_t{0}) == 0) {
    // Something that is not a regular file in the settings file's place (a FIFO) was reported
    // by the presence test already; it stays, and the run goes on with the defaults.
    std::error_code error_code;
    const std::filesystem::path path = con::native_path(name);
    const bool not_a_file = std::filesystem::exists(path, error_code) &&
                            !std::filesystem::is_regular_file(path, error_code);
    const int error = not_a_file ? -1 : con::NumberedFiles::replace_whole(name, kDefaults);
    if (error != 0) {
      // The run goes on with the defaults it could not store; the next start tries again.
      if (error > 0) con::runtime_error(error);
      ColourSetting = "C";
      LanguageSetting = "English";
      DataFolder = "DATA06\\";
      UserName = "None";
      SystemName = "Linux";
      return;
    }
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
