#include "slideshow/ui/viewing/appended_show.h"

#include <QDir>
#include <QStringDecoder>

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "slideshow/core/file_extension.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/core/slideshow_rows.h"

namespace appended_show {

namespace {

// The private folder of the run (mode 0700) that pictures and music taken out of the appended
// slideshow are written to. It goes at the end of the run with all it holds, whatever the names
// in it: the removal works on the bytes of the names, not on their decoded text.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern = native_file_name::Bytes(QDir::temp().filePath("tavrolin-show-XXXXXX"));
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The name a file taken out of the show is written under: base (the table row's number for a
// picture) with the stored name's extension when that is plain ASCII letters and digits
// ("7.png"). Any stored name, in whatever code page and with whatever folder parts, maps to such
// a name.
std::string PrivateCopyName(const std::string& stored, const std::string& base) {
  // Latin-1 keeps one character for each byte, whatever the code page. A "\" of a name stored
  // on Windows is no letter or digit: an extension reaching across one is not plain either.
  const QString ext = file_extension::Of(QString::fromLatin1(stored.data(), qsizetype(stored.size()))).mid(1);
  const bool plain = !ext.isEmpty() && ext.size() <= 10 && std::all_of(ext.begin(), ext.end(), [](QChar c) {
                       return c.unicode() < 0x80 && std::isalnum(c.unicode());
                     });
  return plain ? base + "." + ext.toStdString() : base;
}

}  // namespace

QString TakenOutFolder() {
  static PrivateFolder folder;
  if (folder.path().empty()) return QString();
  return native_file_name::Decode(QByteArray::fromStdString(folder.path())) + "/";
}

QString TakeOutPicture(slideshow::class_table& show, const QVariant& storedRow, int index) {
  const QString folder = TakenOutFolder();
  if (folder.isEmpty()) return QString();
  const int row = storedRow.isValid() ? storedRow.toInt() : slideshow::kFirstPictureRow + index;
  if (row < slideshow::kFirstPictureRow || row >= show.row_count()) return QString();
  // A copy of the same row that a picture window is still reading keeps its name: this one
  // takes the next free one ("7-2.png").
  const std::string stored = show.cell_text(0, row);
  QString path = folder + QString::fromStdString(PrivateCopyName(stored, std::to_string(row)));
  const auto taken = [](const QString& name) {
    const native_file_name::Facts facts = native_file_name::Stat(name);
    return facts.isFile || facts.isFolder;
  };
  for (int n = 2; taken(path); ++n)
    path = folder + QString::fromStdString(
                        PrivateCopyName(stored, std::to_string(row) + "-" + std::to_string(n)));
  if (show.write_cell_to_file(1, row, native_file_name::Bytes(path)) != 1) {
    native_file_name::Remove(path);
    return QString();
  }
  return path;
}

QString TakeOutMusic(slideshow::class_table& show) {
  const std::string music = slideshow::show_music_name(show);
  const QString folder = music.empty() ? QString() : TakenOutFolder();
  if (folder.isEmpty()) return QString();
  const QString path = folder + QString::fromStdString(PrivateCopyName(music, "music"));
  show.write_cell_to_file(1, slideshow::kMusicRow, native_file_name::Bytes(path));
  return native_file_name::Stat(path).isFile ? path : QString();
}

// The stored name as the list shows it.
QString StoredNameText(const std::string& stored) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = utf8(QByteArrayView(stored.data(), qsizetype(stored.size())));
  // Not UTF-8: a name of an 8-bit code page, shown as Latin-1.
  return utf8.hasError() ? QString::fromLatin1(stored.data(), qsizetype(stored.size())) : text;
}

}  // namespace appended_show
