// tulko's shared settings: read from AUXFILES\TULKO.INI at every start (LanguageSetting is the
// toolkit's, declared in toolkit/toolkit.h) and the chosen exercise's file name.
#pragma once

#include <string>

#include "toolkit/toolkit.h"

extern std::string ColourSetting;  // "C": the colour scheme
extern std::string DataFolder;     // exercise folder with its trailing "\"
extern std::string UserName;       // the student's name for the activity log
extern std::string SystemName;     // "Linux" for the Linux form of outside commands
extern std::string ExerciseFile;   // chosen exercise: base name + ".TUT", or empty

// Reads the five settings from AUXFILES\TULKO.INI, writing the defaults first when the file is
// missing or empty.
void LoadSettings();
