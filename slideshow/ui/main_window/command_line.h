// Rules of Tavrolin's command line that need no window: which arguments are the single-instance
// switch, which outputs the unattended creation makes, and whether a command line asks for an
// unattended creation at all.
#pragma once

#include <QString>
#include <QStringList>

namespace tavrolin {

// The extension of a path's file name in lower case, dot included ("" when it has none).
QString LowerSuffix(const QString& path);

// "/s" in any case: the single-instance switch, never a file.
bool IsInstanceSwitch(const QString& argument);

// The outputs an unattended creation makes: ".avi", ".gif", ".swf", ".exe", ".scr" (any case).
bool IsCreatorOutput(const QString& path);

// The index of the file list of an unattended creation (a ".lvfl" argument followed by six
// values, the last an output of a kind the program makes), examined as the main window does:
// pictures may come first, a folder ends the examination. -1 when the command line asks for no
// unattended creation.
int UnattendedListIndex(const QStringList& arguments);

}  // namespace tavrolin
