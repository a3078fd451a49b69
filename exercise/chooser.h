// The exercise chooser over the data folder's index file FILESTUT.IND.
#pragma once

#include <cstdint>
#include <string>

// Shows the index's exercises in a scrolling list and returns the chosen exercise's file name
// (name field without trailing blanks + ".TUT"), or an empty text after Esc or for an index
// without entries. The lower-case e switches LanguageSetting for the rest of the run.
std::string ChooseExercise(const std::string& index_path);

// Brings the index's line count to a multiple of six without dropping any line that holds
// text; `count` is the count before and after. Never writes fewer entries than `count` gave.
// The index is replaced by one rename of a complete copy, or left as it was when that cannot be
// written.
void RepairIndex(const std::string& index_path, int16_t& count);
