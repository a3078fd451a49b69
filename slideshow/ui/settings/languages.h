// Text helpers of the language support that need no window: the decoding of language-file
// texts, the conversion of dialog filters and the help file's language word.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace tavrolin {

// Language files are bytes in an 8-bit code page: text that is valid UTF-8 is read as UTF-8
// (files written on Linux), anything else as Windows-1252 (files written on Windows).
QString DecodeLanguageText(const std::string& bytes);

// The word between the last "_" before the first "." of a language file's name and that ".":
// "Tavrolin_Svenska.ini" gives "Svenska"; a name without both gives "".
QString HelpWordOf(const QString& languageFile);

// The text SetShortcutCaption appends: a tab, then the words with "+" and the key.
QString ShortcutText(bool ctrl, bool shift, bool alt, bool fKey, bool del, const QString& shiftWord,
                     const QString& ctrlWord, const QString& altWord, const QString& fWord,
                     const QString& deleteWord, const QString& key);

}  // namespace tavrolin
