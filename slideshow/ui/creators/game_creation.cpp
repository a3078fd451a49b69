#include "slideshow/ui/creators/game_creation.h"

#include "slideshow/core/file_extension.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

#include "slideshow/core/game_file.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/core/picture.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/core/replacing_file.h"
#include "slideshow/ui/creators/show_creation.h"
#include "slideshow/ui/creators/work_folder.h"

namespace game_creation {

int PuzzlePictures(int count) { return count; }
int QuembitPictures(int count) { return std::min(count, 1); }
int SnakesPictures(int count) { return std::min(count, 10); }

namespace {

// The converted copy of a picture, made in the creation's own work folder (so it never
// coincides with a source picture, and a killed run's copies go at the next creation).
enum class Copy { made, unreadable, unwritten };

Copy ConvertedCopy(const QString& path, const QString& copy, const GameJob& job) {
  class_picture holder(job.library_folder);
  // A picture that cannot be read is left out, and the user told of it: by the holder's own
  // message, or (the holder says nothing without its image library) by the open message.
  QStringList messages;
  bool read = false;
  {
    picture_messages::capture said;
    read = holder.load(path) == 1;
    messages = said.take();
  }
  if (!read && messages.isEmpty()) messages << picture_messages::could_not_open(path);
  for (const QString& message : messages) picture_messages::show(message);
  if (!read) return Copy::unreadable;
  if (job.compress) holder.set_quality(show_creation::quality_for(job.compress_text));
  if (job.limit_size) {
    const int box_width = show_creation::number_or(job.width_text, 800);
    const int box_height = show_creation::number_or(job.height_text, 600);
    if (uint32_t(std::max(box_height, 0)) < holder.height || uint32_t(std::max(box_width, 0)) < holder.width)
      holder.resize_picture(box_width, box_height, job.keep_aspect_ratio);
  }
  // One that was read but could not be written (a full disk, an I/O error) fails the game: it
  // would silently lack that picture.
  return holder.save(copy) ? Copy::made : Copy::unwritten;
}

}  // namespace

Result CreateGame(const QString& output, const QString& template_file, int count,
                  const GameJob& job, const Progress& progress) {
  const Result failed{Outcome::failed, "File error with: " + output, 0};
  QFile source(template_file);
  if (!source.open(QIODevice::ReadOnly)) return failed;
  const QByteArray template_bytes = source.readAll();
  source.close();
  // A template too short to hold its length at offset 80 is not used.
  const std::string stamped =
      game_file::stamp_template(std::string_view(template_bytes.constData(), size_t(template_bytes.size())));
  if (stamped.empty()) return failed;

  // Written beside the output and put in its place only when whole: STOP, a failure or a kill
  // leaves an earlier game as it was.
  slideshow::ReplacingFile out;
  if (!out.open(native_file_name::Bytes(output)) || !out.write(stamped)) return failed;

  progress.Show();
  Result result{Outcome::written, QString(), 0};
  std::unique_ptr<work_folder::WorkFolder> copies;
  count = std::min<int>(count, int(job.paths.size()));
  for (int i = 0; i < count; ++i) {
    if (!progress.Step(QString("%1 / %2").arg(i + 1).arg(count))) {
      progress.Hide();
      return {Outcome::stopped, QString(), result.records};
    }
    const QString& path = job.paths[i];
    QString data_file = path;
    if (file_extension::LowerOf(path) != ".jpg" || job.compress || job.limit_size) {
      if (!copies) copies = work_folder::Make(job.temp_folder, "game-");
      if (!copies) {
        result = failed;
        break;
      }
      data_file = copies->filePath(QString("%1.jpg").arg(i + 1));
      const Copy made = ConvertedCopy(path, data_file, job);
      if (made == Copy::unwritten) {
        result = failed;
        break;
      }
      if (made == Copy::unreadable) data_file.clear();
    }
    QFile data;
    const bool opened = !data_file.isEmpty() && native_file_name::OpenForReading(data, data_file);
    // A picture taken as it is (or its copy) that cannot be opened is told of as well.
    if (!opened && !data_file.isEmpty()) picture_messages::show(picture_messages::could_not_open(path));
    if (opened) {
      const QByteArray bytes = data.readAll();
      if (data.error() != QFile::NoError || !out.write(game_file::record_head(uint64_t(bytes.size()))) ||
          !out.write(bytes.constData(), size_t(bytes.size())) || !out.write("\0", 1)) {
        result = failed;
        break;
      }
      ++result.records;
    }
    if (copies && !data_file.isEmpty() && data_file != path) QFile::remove(data_file);
  }
  // A game without one picture has nothing to play with.
  if (result.outcome == Outcome::written && (result.records == 0 || !out.commit(0755))) result = failed;
  progress.Hide();
  return result;
}

}  // namespace game_creation
