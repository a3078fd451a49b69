// Who may name the installed program folder for every user. The installation record
// (Installation.ini, machine-wide) tells every user's slideshow executables where the installed
// program folder is, and they load the music module from there; so the record is written only
// by an installed Tavrolin, and the folder it names is trusted only when root alone could have
// put its files there.
#pragma once

#include <QString>

namespace tavrolin {

// Whether the file at path (links followed) and the folder holding it, and the folder the path
// names it in, belong to root and nobody else may write them.
bool RootOnly(const QString& path);

// Whether the program file is an installed Tavrolin: the program as it was linked, with nothing
// appended (a slideshow executable, damaged or not, always has something), in a folder that
// belongs to root and nobody else may write.
bool InstalledProgram(const QString& programFile);

// The running program's file (/proc/self/exe), named by its own bytes.
QString RunningProgramFile();

}  // namespace tavrolin
