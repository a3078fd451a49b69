// A converter's temporary output file that goes with the converter: when SIGTERM, SIGINT, SIGHUP
// or SIGXFSZ (a write beyond the file-size limit) ends the converter while the file is armed, the
// handler removes it before the signal takes its usual course, so a killed converter leaves
// nothing beside its output. One file at a time.
#pragma once

#include <string>

#include "slideshow/core/replacing_file.h"

namespace removed_on_signal {

// Opens out's temporary file beside target (as ReplacingFile::open does) and arms it; the
// signals are held back meanwhile, so none can come between the file's making and its arming.
bool open(slideshow::ReplacingFile& out, const std::string& target);

// Disarms: the file is committed or abandoned and no longer the converter's to remove.
void forget();

}  // namespace removed_on_signal
