// The language in use: the texts of a language file (or of a played slideshow) by key, and the
// list of languages the program folder offers.
#pragma once

#include <QString>
#include <QVector>

#include <string>

#include "slideshow/core/key_store.h"

class TLanguageStore {
 public:
  // The text for key; builtIn when the language has none (or an empty one).
  QString Translate(const QString& key, const QString& builtIn) const;
  // A language file's texts; a missing file (or none) leaves no texts. A file that exists but
  // cannot be read keeps the texts as they were.
  void LoadFile(const QString& file);
  // The texts a slideshow carries.
  void LoadText(const std::string& text);
  void Clear();
  // The texts as a language file holds them (a created slideshow carries them).
  std::string Text() const;

 private:
  // Reading a key moves the store's read position, which Translate does not care about.
  mutable slideshow::class_init store_{0};
};

// One language the list offers: its menu name and its file (relative to the program folder).
struct TLanguageChoice {
  QString Name;
  QString File;
};

// Tavrolin_Languages.ini: the default language and the name/file pairs in file order, up to the
// first pair with an empty name or file. StopName is that pair's name.
struct TLanguageList {
  bool Present = false;
  QString DefaultName;
  QVector<TLanguageChoice> Choices;
  QString StopName;
};

// The list beside the program; Present is false without one.
TLanguageList ReadLanguageList(const QString& programFolder);
