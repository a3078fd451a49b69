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

namespace native_file_name {

QString Decode(const QByteArray& bytes);
QByteArray Encode(const QString& name);
// Whether a name holds bytes kept by Decode (so Qt's own file classes cannot open it).
bool HoldsRawBytes(const QString& name);
// The name for showing: every kept byte shown as U+FFFD.
QString Displayed(const QString& name);

// What the list needs to know of a file, asked of the system with the name's own bytes.
struct Facts {
  bool isFile = false;
  qint64 size = 0;
  QDateTime modified;
};
Facts Stat(const QString& name);

}  // namespace native_file_name
