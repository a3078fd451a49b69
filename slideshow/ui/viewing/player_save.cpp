#include "slideshow/ui/viewing/player_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "slideshow/core/native_file_name.h"
#include "slideshow/core/picture.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/ui/shared/whole_file.h"

namespace player_save {

namespace {

// The path with every link resolved; for a file that does not exist yet, its resolved folder and
// its own name.
QString Resolved(const QString& path) {
  const QFileInfo info(path);
  const QString whole = info.canonicalFilePath();
  if (!whole.isEmpty()) return whole;
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

}  // namespace

bool SameFile(const QString& a, const QString& b) { return Resolved(a) == Resolved(b); }

Result Save(const Request& request) {
  Result result;
  if (QFileInfo(request.shown_file).suffix().toLower() == "gif" &&
      native_file_name::Stat(request.shown_file).isFile) {
    if (SameFile(request.shown_file, request.target)) {
      result.saved = true;
      return result;
    }
    QFile source;
    if (!native_file_name::OpenForReading(source, request.shown_file)) {
      result.messages << picture_messages::could_not_open(request.shown_file);
      return result;
    }
    const QByteArray bytes = source.readAll();
    result.saved = source.error() == QFileDevice::NoError &&
                   tavrolin::WriteWholeFile(request.target,
                                            std::string_view(bytes.constData(), size_t(bytes.size())));
  } else {
    QImage picture = request.picture;
    if (request.whole) {
      picture_loading::Result whole = picture_loading::Load(*request.whole);
      if (whole.image.isNull()) {
        // Never the reduced picture under the whole one's name.
        result.messages = whole.messages;
        if (result.messages.isEmpty()) result.messages << picture_messages::could_not_open(request.shown_file);
        return result;
      }
      picture = whole.image;
    }
    picture_messages::capture messages;
    class_picture holder(request.library_folder);
    holder.take_graphic(picture);
    result.saved = holder.save(request.target) == 1;
    result.messages = messages.take();
  }
  // The holder says nothing itself without the image library: the failure is reported all the
  // same.
  if (!result.saved && result.messages.isEmpty())
    result.messages << picture_messages::could_not_save(request.target);
  return result;
}

}  // namespace player_save
