// Rules of Tavrolin's command line that need no window: which arguments are the single-instance
// switch and file lists, which outputs the unattended creation makes, what the main window takes
// from the arguments, and whether a command line asks for an unattended creation at all.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <optional>

namespace tavrolin {

// "/s" in any case: the single-instance switch, never a file.
bool IsInstanceSwitch(const QString& argument);

// What an output's extension (any case) makes: ".exe" and ".scr" a slideshow executable,
// ".gif", ".swf" and ".avi" an animation; anything else nothing.
enum class CreatorOutput { none, executable, gif, swf, avi };
CreatorOutput CreatorOutputOf(const QString& path);
// The outputs an unattended creation makes: ".avi", ".gif", ".swf", ".exe", ".scr" (any case).
bool IsCreatorOutput(const QString& path);

// The command line as the main window examines it, argument by argument: the pictures, each
// shown as it comes, until a file list or a folder ends the examination; "/s" is passed over
// wherever it stands, and what follows the end is ignored.
struct ExaminedArguments {
  struct Picture {
    QString path;
    bool first = false;  // the first argument: it needs no picture window of its own
  };
  QVector<Picture> pictures;
  // The folder that ended the examination, or empty.
  QString folder;
  // The file list that ended it (-1 when none) and the values given after it, at most six.
  int list = -1;
  QStringList values;
};
ExaminedArguments ExamineArguments(const QStringList& arguments);

// The values after a file list as the window applies them, each absent when not given: TIME as
// given; COLOUR a decimal number, 0 when it is none; WIDTH, HEIGHT and COMPRESSION also absent
// when "0" (the option stays as it is); the output (made absolute) only when it is one that an
// unattended creation makes.
struct FileListValues {
  std::optional<QString> time;
  std::optional<uint32_t> colour;
  std::optional<QString> width, height, compression;
  CreatorOutput creates = CreatorOutput::none;
  QString output;
};
FileListValues FileListValuesOf(const QStringList& values);

// The index of the file list of an unattended creation (a file list followed by six values, the
// last an output of a kind the program makes), as ExamineArguments finds it. -1 when the command
// line asks for no unattended creation.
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
