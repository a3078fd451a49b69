/*
 * Holds the active language's texts in a key store and reads the program folder's language list
 * into a TLanguageList. Every text read from either is passed through DecodeLanguageText, so UTF-8
 * and Windows-1252 files both come out as QString.
 */
#include "slideshow/ui/settings/language_store.h"

#include <QFileInfo>

#include "slideshow/ui/settings/languages.h"

QString TLanguageStore::Translate(const QString& key, const QString& builtIn) const {
  const std::string value = store_.read_string(key.toStdString(), std::string());
  // The empty default makes a missing key and a key with an empty value alike return builtIn.
  if (value.empty()) return builtIn;
  return tavrolin::DecodeLanguageText(value);
}

void TLanguageStore::LoadFile(const QString& file) {
  if (file.isEmpty() || !QFileInfo(file).isFile())
    store_.clear();
  else
    store_.load_from_file(file.toStdString());
}

void TLanguageStore::LoadText(const std::string& text) { store_.load_from_text(text); }

void TLanguageStore::Clear() { store_.clear(); }

std::string TLanguageStore::Text() const { return store_.get_text(); }

TLanguageList ReadLanguageList(const QString& programFolder) {
  TLanguageList result;
  const QString listPath = programFolder + "Tavrolin_Languages.ini";
  if (!QFileInfo(listPath).isFile()) return result;
  result.Present = true;
  slideshow::class_init list(0);
  list.load_from_file(listPath.toStdString());
  result.DefaultName = tavrolin::DecodeLanguageText(list.read_string("LanguageDefault", ""));
  QString name = tavrolin::DecodeLanguageText(list.read_string("LanguageName", ""));
  QString file = tavrolin::DecodeLanguageText(list.read_string("LanguageFile", ""));
  // Names and files are read in step with read_next. The first pair with an empty name or file
  // ends the loop without being added, and its name is kept as StopName.
  while (!name.isEmpty() && !file.isEmpty()) {
    result.Choices.push_back({name, file});
    name = tavrolin::DecodeLanguageText(list.read_next("LanguageName"));
    file = tavrolin::DecodeLanguageText(list.read_next("LanguageFile"));
  }
  result.StopName = name;
  return result;
}
