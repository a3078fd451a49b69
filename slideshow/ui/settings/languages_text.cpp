/*
 * Turns language-file bytes into text, takes the help word from a language file's name and builds
 * shortcut captions. Each function works on its arguments alone, with no shared state and no
 * window.
 */
#include "slideshow/ui/settings/languages.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace tavrolin {

namespace {

// Windows-1252's characters 0x80-0x9F; the rest of the code page is Latin-1.
const char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

}  // namespace

QString DecodeLanguageText(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  // Stateless decoding lets hasError report any invalid sequence in the whole input. On an error,
  // everything is decoded again, byte by byte, as Windows-1252.
  if (!utf8.hasError()) return text;
  text.clear();
  text.reserve(qsizetype(bytes.size()));
  for (unsigned char c : bytes) {
    // Bytes 0x80 to 0x9F are looked up in the table; every other byte maps to the same code point.
    if (c >= 0x80 && c < 0xA0)
      text.append(QChar(kCp1252High[c - 0x80]));
    else
      text.append(QChar(c));
  }
  return text;
}

QString HelpWordOf(const QString& languageFile) {
  if (languageFile.isEmpty()) return QString();
  const QString n = QFileInfo(languageFile).fileName();
  int start = -1;
  int end = -1;
  for (int i = 0; i < n.size(); ++i) {
    // start follows each "_" until the first "." stops the loop. So "a_b_c.ini" gives start 4, end
    // 5 and the word "c".
    if (n[i] == '_') start = i + 1;
    if (n[i] == '.') {
      end = i;
      break;
    }
  }
  if (start < 0 || end < 0 || end < start) return QString();
  return n.mid(start, end - start);
}

QString ShortcutText(bool ctrl, bool shift, bool alt, bool fKey, bool del, const QString& shiftWord,
                     const QString& ctrlWord, const QString& altWord, const QString& fWord,
                     const QString& deleteWord, const QString& key) {
  QString text = "\t";
  if (ctrl) text += ctrlWord + "+";
  if (shift) text += shiftWord + "+";
  if (alt) text += altWord + "+";
  if (fKey) text += fWord;
  if (del) text += deleteWord;
  return text + key;
}

}  // namespace tavrolin
