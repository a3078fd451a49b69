/*
 * Checks that PDF bytes end as a writer finishes them: the start mark, then the end mark,
 * startxref offset and the section at that offset, all found from the last kilobyte.
 */
#include "slideshow/ui/print/whole_pdf.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include "slideshow/core/native_file_name.h"

namespace whole_pdf {

bool IsWholePdf(QIODevice& bytes) {
  const qint64 size = bytes.size();
  if (!bytes.seek(0) || bytes.read(5) != "%PDF-") return false;
  // The trailer lies within the last kilobyte; blanks and line ends may follow "%%EOF".
  const qint64 from = std::max<qint64>(0, size - 1024);
  if (!bytes.seek(from)) return false;
  const QByteArray tail = bytes.read(size - from).trimmed();
  if (!tail.endsWith("%%EOF")) return false;
  const qsizetype at = tail.lastIndexOf("startxref");
  if (at < 0) return false;
  bool ok = false;
  // The number lies between "startxref" (9 bytes) and the closing "%%EOF" (5 bytes): for the tail
  // "startxref\n29\n%%EOF" (18 bytes, at 0) this reads mid(9, 4) = "\n29\n", giving 29.
  const qint64 offset = tail.mid(at + 9, tail.size() - 5 - (at + 9)).trimmed().toLongLong(&ok);
  if (!ok || offset <= 0 || offset >= size || !bytes.seek(offset)) return false;
  const QByteArray section = bytes.read(32);
  if (section.startsWith("xref")) return true;
  const QList<QByteArray> words = section.simplified().split(' ');
  // A cross-reference stream begins with "N G obj", so the third word must start with "obj".
  return words.size() >= 3 && words[2].startsWith("obj");
}

bool IsWholePdfFile(const QString& path) {
  QFile file;
  return native_file_name::OpenForReading(file, path) && IsWholePdf(file);
}

}  // namespace whole_pdf
