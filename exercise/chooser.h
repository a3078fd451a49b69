// The exercise chooser over the data folder's index file FILESTUT.IND.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Shows the index's exercises in a scrolling list and returns the chosen exercise's file name
// (name field without trailing blanks + ".TUT"), or an empty text after Esc or for an index
// without entries. The lower-case e switches LanguageSetting for the rest of the run.
std::string ChooseExercise(const std::string& index_path);

// Brings the index's lines to a multiple of six without dropping any line that holds text;
// `count` is the index's line count. Returns the repaired lines, which the chooser shows whether
// or not they could be stored, or nothing when the index needs no repair (or cannot be read
// again). The index is replaced by one rename of a complete copy; when that cannot be written
// (a read-only or full folder) the index stays as it was, and the failure is reported once a run.
std::optional<std::vector<std::string>> RepairIndex(const std::string& index_path, int16_t count);
