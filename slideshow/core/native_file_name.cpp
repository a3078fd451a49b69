/*
 * Converts file names between the bytes the system stores and QString text, and runs the file
 * calls the program needs on those bytes. Decode walks the bytes with SequenceLength and decodes
 * each valid UTF-8 stretch in one piece; any other byte becomes U+DC00 plus that byte. Encode
 * walks the text and undoes that. Stat and OpenForReading first ask HoldsRawBytes and hand a name
 * with no kept code points to Qt's own classes. Remove and Entries always use POSIX calls with
 * Encode's bytes.
 */
#include "slideshow/core/native_file_name.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace native_file_name {

namespace {

// Bytes below 0x80 always form a valid one-byte sequence, so only 0x80..0xFF are ever kept, and
// 0xDC00 plus such a byte lands in this range: 0xE9 becomes U+DCE9.
constexpr char16_t kFirstKept = 0xDC80;
constexpr char16_t kLastKept = 0xDCFF;

bool IsKept(QChar c) { return c.unicode() >= kFirstKept && c.unicode() <= kLastKept; }

// The length of the valid UTF-8 sequence starting at `i`, or 0 when none starts there.
int SequenceLength(const QByteArray& bytes, qsizetype i) {
  const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char b = at(i);
  if (b < 0x80) return 1;
  int length = 0;
  char32_t low = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    low = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    low = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    low = 0x10000;
  } else {
    // C0 and C1 (only ever overlong), F5..FF and a stray continuation byte 80..BF start no
    // sequence.
    return 0;
  }
  // In a sequence cut by the end of the bytes, the lead byte is kept on its own and the bytes
  // after it are looked at again.
  if (i + length > bytes.size()) return 0;
  // The lead byte keeps its low bits: for C3 A9 the mask 0x7F >> 2 = 0x1F leaves 0x03, and the
  // loop makes 0x03 << 6 | 0x29 = 0xE9, above the 0x80 floor, so the length is 2.
  char32_t code = b & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (at(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
  if (code < low || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

QString Decode(const QByteArray& bytes) {
  QString name;
  name.reserve(bytes.size());
  qsizetype run = 0;  // start of the valid run not yet decoded
  qsizetype i = 0;
  // Valid bytes are gathered from run to the current byte, so each unbroken valid stretch goes to
  // QString::fromUtf8 once.
  auto flush = [&](qsizetype end) {
    if (end > run) name += QString::fromUtf8(bytes.constData() + run, end - run);
  };
  while (i < bytes.size()) {
    const int length = SequenceLength(bytes, i);
    if (length > 0) {
      i += length;
      continue;
    }
    flush(i);
    // The run starts again after the kept byte.
    name += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[i])));
    run = ++i;
  }
  flush(i);
  // Valid UTF-8 names come out as QFile::decodeName gives them (composed).
  return HoldsRawBytes(name) ? name : QFile::decodeName(bytes);
}

QByteArray Encode(const QString& name) {
  // Text without kept code points is encoded by Qt, matching what Decode gave for it.
  if (!HoldsRawBytes(name)) return QFile::encodeName(name);
  QByteArray bytes;
  qsizetype run = 0;
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (!IsKept(name[i])) continue;
    bytes += QStringView(name).mid(run, i - run).toUtf8();
    // The text before a kept code point goes out as UTF-8, then the code point goes back to its
    // single byte: U+DCE9 becomes 0xE9.
    bytes += static_cast<char>(name[i].unicode() - 0xDC00);
    run = i + 1;
  }
  bytes += QStringView(name).mid(run).toUtf8();
  return bytes;
}

std::string Bytes(const QString& name) { return Encode(name).toStdString(); }

bool HoldsRawBytes(const QString& name) {
  for (QChar c : name)
    if (IsKept(c)) return true;
  return false;
}

QString Displayed(const QString& name) {
  if (!HoldsRawBytes(name)) return name;
  QString shown = name;
  for (QChar& c : shown)
    if (IsKept(c)) c = QChar::ReplacementCharacter;
  return shown;
}

Facts Stat(const QString& name) {
  Facts facts;
  if (!HoldsRawBytes(name)) {
    const QFileInfo info(name);
    facts.isFile = info.isFile();
    facts.isFolder = info.isDir();
    if (facts.isFile) {
      facts.size = info.size();
      facts.modified = info.lastModified();
    }
    return facts;
  }
  struct stat st {};
  // stat follows links, so a link reports what it leads to; when stat fails every fact stays false
  // or zero.
  if (::stat(Encode(name).constData(), &st) != 0) return facts;
  facts.isFolder = S_ISDIR(st.st_mode);
  // A folder is marked, but only a regular file gets a size and a time.
  if (!S_ISREG(st.st_mode)) return facts;
  facts.isFile = true;
  facts.size = st.st_size;
  // Seconds and nanoseconds become milliseconds with the rest cut off: 10 s and 999999999 ns give
  // 10999 ms.
  facts.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
  return facts;
}

bool OpenForReading(QFile& file, const QString& name) {
  if (!HoldsRawBytes(name)) {
    file.setFileName(name);
    return file.open(QIODevice::ReadOnly);
  }
  const int fd = ::open(Encode(name).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Once the QFile has taken the descriptor, it closes the descriptor with the file; when it
  // refuses it, the descriptor is closed here.
  if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
  ::close(fd);
  return false;
}

bool ReadAll(const QString& name, QByteArray& bytes) {
  QFile file;
  if (!OpenForReading(file, name)) return false;
  bytes = file.readAll();
  // readAll reports no failure of its own, so the file's error after reading tells whether the
  // contents are whole.
  return file.error() == QFileDevice::NoError;
}

// Every name goes to unlink with its own bytes, whether it holds kept bytes or not.
bool Remove(const QString& name) { return ::unlink(Encode(name).constData()) == 0; }

QStringList Entries(const QString& folder, Kind kind, int most) {
  QStringList names;
  // An empty folder name or a limit of 0 gives an empty list without opening anything.
  if (folder.isEmpty() || most == 0) return names;
  const QByteArray base = Encode(folder);
  // closedir runs on every return.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(base.constData()), &::closedir);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const QByteArray bytes(entry->d_name);
    if (bytes == "." || bytes == "..") continue;
    if (kind == Kind::files && bytes.startsWith('.')) continue;
    // Links and file systems that do not tell the type are asked about what the name leads to.
    unsigned char type = entry->d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
      struct stat st {};
      // A broken link, or a name stat cannot reach, is skipped.
      if (::stat((base + '/' + bytes).constData(), &st) != 0) continue;
      type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
    }
    if (type == (kind == Kind::files ? DT_REG : DT_DIR)) names << Decode(bytes);
    // A negative most, as with the default -1, sets no limit.
    if (most > 0 && names.size() >= most) break;
  }
  return names;
}

}  // namespace native_file_name
