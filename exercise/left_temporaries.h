// The new files that replacements of tulko's files leave behind when a run is killed in the
// middle of one.
#pragma once

#include <string>

// Removes the new files ("NAME.XXXXXX") of replacements of the dated logs (in the program
// folder), of the settings file and the record work files (in AUXFILES) and of the index of
// `data_folder`, under the activity log's turn. A replacement under way in another run keeps
// its file. While another run holds the log's turn, nothing is removed.
void RemoveLeftTemporaries(const std::string& data_folder);
