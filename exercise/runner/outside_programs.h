// Commands for the outside programs the runner starts (browser, text editor, phonetic-chart
// slideshow). Each command keeps two forms: the command line as a shell would have been given it
// (what the trace records) and the argument list that is actually started, without a shell, so
// blanks, quotes, ";" or "$(...)" in a folder or file name stay part of one argument.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct OutsideCommand {
  std::string text;
  std::vector<std::string> argv;
};

// "firefox " + path. The argument list carries the file as an absolute path.
OutsideCommand BrowserCommand(const std::string& path);
// The browser on a file of the data folder: the folder without its last character, then "/"
// on Linux or "\" on other systems, then the file name.
OutsideCommand DataFileBrowserCommand(const std::string& data_folder, const std::string& file_name,
                                      bool linux_system);
// The browser on a picture of AUXFILES, with the separator of the system.
OutsideCommand AuxPictureBrowserCommand(const std::string& file_name, bool linux_system);
// "EDIT " + data folder + exercise file.
OutsideCommand EditCommand(const std::string& data_folder, const std::string& exercise_file);
// The phonetic-chart slideshow of other systems, started without arguments.
OutsideCommand SoundMapCommand();

// When the browser or the editor is not on the PATH, the file goes to xdg-open instead; the
// command text then names xdg-open too.
OutsideCommand WithOpenFallback(OutsideCommand command,
                                const std::function<bool(const std::string&)>& on_path);
// Whether a program name is found as an executable file in a folder of $PATH.
bool ProgramOnPath(const std::string& name);

// Starts the command (with the fallback above) and waits for it. When the program to start is
// not there at all, or it is the opener (xdg-open) and reports failure, a framed message says so
// and waits for a key; the status of the browser and the editor themselves is not checked.
void RunOutsideCommand(const OutsideCommand& command);
