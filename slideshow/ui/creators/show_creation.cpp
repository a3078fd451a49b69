#include "slideshow/ui/creators/show_creation.h"

#include "slideshow/core/file_extension.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <memory>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/core/picture.h"
#include "slideshow/ui/creators/work_folder.h"

namespace show_creation {

namespace {

// The name's own bytes: a picture named in an 8-bit code page is read, and its name stored, as
// the bytes the system keeps.
std::string file_system_name(const QString& path) { return native_file_name::Encode(path).toStdString(); }

QString file_name_of(const QString& path) { return QFileInfo(path).fileName(); }

// The file name of path with its extension replaced by ".jpg" (appended when it has none).
QString converted_name(const QString& path) {
  const QString name = file_name_of(path);
  return name.chopped(file_extension::Of(name).size()) + ".jpg";
}

// A folder of this creation's own for the converted copies. Each copy keeps the name it is
// stored under, and no source picture can lie in a folder made just now, so deleting a copy
// never deletes a source. The folders of killed runs go at the next creation.
std::unique_ptr<work_folder::WorkFolder> conversion_folder(const QString& temp_folder) {
  return work_folder::Make(temp_folder, "tavrolin-");
}

// Converts one picture into folder; the stored name's path, which is missing when the picture
// could not be read (it is then left out). written is false when it was read but its copy could
// not be written: the show would silently lack it, so that fails the creation.
QString convert_picture(const QString& path, const QString& folder, const ShowCreation& creation, bool& written) {
  written = true;
  const PictureOptions& options = creation.picture;
  class_picture holder(creation.library_folder);
  holder.set_keep_exif(options.keep_exif);
  holder.set_exif_rotate(options.exif_rotation);
  holder.set_exif_reset(options.exif_rotation);
  const QString temp = QDir(folder).filePath(converted_name(path));
  if (holder.load(path) != 1) return temp;
  holder.read_exif(path);
  if (options.compress) holder.set_quality(quality_for(options.compress_text));
  if (options.limit_size) {
    const int height = number_or(options.height_text, 600);
    const int width = number_or(options.width_text, 800);
    if (height < static_cast<int64_t>(holder.height) || width < static_cast<int64_t>(holder.width))
      holder.resize_picture(width, height, options.keep_aspect_ratio);
  }
  written = holder.save(temp) == 1;
  return temp;
}

}  // namespace

int number_or(const QString& text, int fallback) {
  bool ok = false;
  const int value = QLocale::c().toInt(text, &ok);
  return ok ? value : fallback;
}

int quality_for(const QString& compress_text) { return 100 - number_or(compress_text, 0); }

bool stored_unchanged(const QString& extension, const PictureOptions& options, bool turn) {
  if (extension == ".gif") return true;
  static const QStringList kept = {".jpeg", ".jpg", ".ico", ".bmp", ".wmf"};
  return kept.contains(extension) && !options.compress && !options.limit_size && !turn;
}

Result create_executable(const ShowCreation& creation, const QString& out,
                         const Progress& progress) {
  Result result;
  const auto failed = [&] {
    result.outcome = Outcome::failed;
    result.message = "File error with: " + out;
    return result;
  };
  // The table text goes to the file as the pictures come: the head with every row counted, the
  // settings rows, then one row per picture with its bytes encoded straight from its file.
  slideshow::class_table settings;
  slideshow::start_show_table(settings, creation.options, creation.language_text,
                              file_system_name(creation.music_path));
  const int count = static_cast<int>(creation.items.size());
  slideshow::ExecutableWriter writer;
  if (!writer.begin(file_system_name(creation.program_path), file_system_name(out)) ||
      !writer.begin_table(settings.column_count(), settings.row_count() + count) ||
      !writer.add_table_rows(settings))
    return failed();
  progress.Show();

  std::unique_ptr<work_folder::WorkFolder> folder;
  int stored = 0;
  std::vector<bool> got;
  for (int i = 0; i < count; ++i) {
    const Item& item = creation.items[static_cast<size_t>(i)];
    if (!progress.Step(QString::number(i + 1) + " / " + QString::number(count))) {
      writer.abandon();
      progress.Hide();
      result.outcome = Outcome::stopped;
      return result;
    }
    const QString ext = file_extension::LowerOf(item.path);
    bool turn = false;
    if ((ext == ".jpeg" || ext == ".jpg") && creation.picture.exif_rotation) {
      class_picture test(creation.library_folder);
      turn = test.needs_exif_rotation(item.path) == 1;
    }
    std::string name, file;
    QString temp;
    if (stored_unchanged(ext, creation.picture, turn)) {
      name = file_system_name(file_name_of(item.path));
      file = file_system_name(item.path);
    } else {
      if (!folder) folder = conversion_folder(creation.temp_folder);
      bool copied = false;
      temp = folder ? convert_picture(item.path, folder->path(), creation, copied) : QString();
      if (!copied) {
        writer.abandon();
        progress.Hide();
        return failed();
      }
      name = file_system_name(converted_name(item.path));
      file = file_system_name(temp);
    }
    const bool written = writer.add_row({{name}, {{}, &file}, {item.display_time}, {item.back_color}}, &got);
    if (!temp.isEmpty()) native_file_name::Remove(temp);
    if (!written) {
      progress.Hide();
      return failed();
    }
    stored += !got.empty() && got[0] ? 1 : 0;
  }
  // A show of which not one picture could be stored would play nothing.
  const bool written = stored > 0 && writer.finish_table();
  progress.Hide();
  if (!written) return failed();
  result.outcome = Outcome::written;
  return result;
}

}  // namespace show_creation
