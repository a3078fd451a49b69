// File names as the bytes the system keeps. Qt turns names into text as UTF-8, and a name in an
// 8-bit code page (a file list or a folder from an older system: "caf\xe9.png") does not survive
// that: its bytes become U+FFFD and the text no longer names the file. Here every byte that is no
// part of valid UTF-8 is kept in the text as one of the code points U+DC80..U+DCFF, which valid
// UTF-8 never yields, and turned back into that byte when the name goes to the system, so such a
// name round-trips byte for byte. Names in valid UTF-8 come out exactly as QFile::decodeName
// gives them.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <string>

class QFile;

namespace native_file_name {

QString Decode(const QByteArray& bytes);
QByteArray Encode(const QString& name);
// Encode as the data side's file calls take a name (QFile::encodeName would turn every kept byte
// into "?" and name another file).
std::string Bytes(const QString& name);
// Whether a name holds bytes kept by Decode (so Qt's own file classes cannot open it).
bool HoldsRawBytes(const QString& name);
// The name for showing: every kept byte shown as U+FFFD.
QString Displayed(const QString& name);

// What the list needs to know of a file, asked of the system with the name's own bytes.
struct Facts {
  bool isFile = false;
  bool isFolder = false;
  qint64 size = 0;
  QDateTime modified;
};
Facts Stat(const QString& name);

// Opens `file` for reading the file the name's own bytes name; every picture file is read
// through here, so a name kept from an 8-bit code page opens like any other. The QFile has no
// file name afterwards when the name holds kept bytes: a reader that guesses a format from the
// name must be told the format.
bool OpenForReading(QFile& file, const QString& name);
// The file's whole contents; false when it cannot be read whole.
bool ReadAll(const QString& name, QByteArray& bytes);
bool Remove(const QString& name);

// The names in a folder, read with their own bytes (Qt's listing turns a name that is not UTF-8
// into one that no longer names the file). Files: regular files and links to them, hidden ones
// (a leading dot) left out, as QDir::Files lists them. Folders: every sub-folder, hidden ones
// too, without "." and "..". In the order the system gives them. With `most` given, the reading
// stops once that many are found (whether a folder of thousands of files holds any sub-folder).
enum class Kind { files, folders };
QStringList Entries(const QString& folder, Kind kind, int most = -1);

}  // namespace native_file_name
