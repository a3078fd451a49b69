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

// The command line as the main window examines it: every "/s" taken out wherever it stands,
// and every path made absolute against start_folder (the working folder the program was
// started in), so that a later change of the working folder cannot move what it names. The
// five values that follow a file list are numbers and stay as they are; the output after them
// is a path again.
QStringList PrepareArguments(const QStringList& arguments, const QString& start_folder);

}  // namespace tavrolin
