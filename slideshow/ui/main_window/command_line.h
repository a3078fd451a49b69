// Rules of Tavrolin's command line that need no window: which arguments are the single-instance
// switch, which outputs the unattended creation makes, and whether a command line asks for an
// unattended creation at all.
#pragma once

#include <QString>
#include <QStringList>

namespace tavrolin {

// "/s" in any case: the single-instance switch, never a file.
bool IsInstanceSwitch(const QString& argument);

// The outputs an unattended creation makes: ".avi", ".gif", ".swf", ".exe", ".scr" (any case).
bool IsCreatorOutput(const QString& path);

// The index of the file list of an unattended creation (a ".lvfl" argument followed by six
// values, the last an output of a kind the program makes), examined as the main window does:
// pictures may come first, a folder ends the examination. -1 when the command line asks for no
// unattended creation.
int UnattendedListIndex(const QStringList& arguments);
// The same examination for a file list followed by six values whatever the output: the index of
// the list, or -1.
int ListWithOutputIndex(const QStringList& arguments);

// The command line as the main window examines it: every "/s" taken out wherever it stands,
// and every path made absolute against start_folder (the working folder the program was
// started in), so that a later change of the working folder cannot move what it names. The
// five values that follow a file list are numbers and stay as they are; the output after them
// is a path again.
QStringList PrepareArguments(const QStringList& arguments, const QString& start_folder);

// The usage line of the unattended creation.
extern const char kUsage[];

// Checks the five values after the file list of an unattended creation (index: the list's, as
// UnattendedListIndex gives it): TIME a whole number of milliseconds from 1, COLOUR a decimal
// colour value from 0 to 16777215, WIDTH and HEIGHT whole numbers from 0 to 32767, COMPRESSION a
// percentage from 0 to 100. Empty when all hold, else what is wrong ("TIME must be ...").
QString UnattendedValuesProblem(const QStringList& arguments, int index);

}  // namespace tavrolin
