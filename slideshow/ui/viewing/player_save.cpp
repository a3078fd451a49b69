#include "slideshow/ui/viewing/player_save.h"

#include "slideshow/core/file_extension.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

#include "slideshow/core/native_file_name.h"
#include "slideshow/core/picture.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/ui/shared/write_whole_file.h"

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

// The file a name leads to: a symbolic link is followed (link by link, a link relative to its
// own folder) to the file it names, which is written in its place, whether that file exists yet
// or not. Any other name is its own.
QString WrittenFile(const QString& path) {
  QByteArray name = native_file_name::Encode(path);
  // As the system itself gives up on a loop of links.
  for (int links = 0; links < 40; ++links) {
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    QByteArray target(qsizetype(PATH_MAX), '\0');
    const ssize_t n = ::readlink(name.constData(), target.data(), size_t(target.size()));
    if (n <= 0 || n >= target.size()) break;
    target.truncate(qsizetype(n));
    if (!target.startsWith('/')) {
      const qsizetype slash = name.lastIndexOf('/');
      target.prepend(slash < 0 ? QByteArray() : name.left(slash + 1));
    }
    name = target;
  }
  return native_file_name::Decode(name);
}

}  // namespace

bool SameFile(const QString& a, const QString& b) { return Resolved(a) == Resolved(b); }

Result Save(const Request& given) {
  Request request = given;
  request.target = WrittenFile(given.target);
  Result result;
  if (file_extension::LowerOf(request.shown_file) == ".gif" &&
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
  // The user chose the link: the messages name it.
  for (QString& message : result.messages) message.replace(request.target, given.target);
  return result;
}

}  // namespace player_save
