#include "slideshow/ui/creators/animation_creation.h"

#include "slideshow/core/file_extension.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QUrl>
#include <QLocale>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "slideshow/core/native_file_name.h"
#include "slideshow/core/picture.h"
#include "slideshow/core/replacing_file.h"
#include "slideshow/ui/creators/gif_animation.h"
#include "slideshow/ui/creators/show_creation.h"
#include "slideshow/ui/creators/work_folder.h"
#include "slideshow/ui/shared/write_whole_file.h"

namespace animation_creation {
namespace {

// The web addresses of the player's installation cabinet (version 5,0,0,0) and download page.
const char kPlayerCabinet[] =
    "https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=5,0,0,0";
const char kPlayerPage[] = "https://www.macromedia.com/go/getflashplayer";

QString FileError(const QString& output) { return "File error with: " + output; }

Result Failed(const QString& output) { return {Outcome::failed, FileError(output), 0}; }

// Texts put into the page's attributes and title: a file name may hold characters that would end
// them early.
QString HtmlText(const QString& text) { return text.toHtmlEscaped(); }

// A folder of this creation's own for its frame files, inside the settings folder (the system's
// temporary folder when that cannot be used). Removed with everything in it when it goes; the
// folders of killed runs go at the next creation.
std::unique_ptr<work_folder::WorkFolder> FrameFolder(const QString& settings_folder) {
  return work_folder::Make(settings_folder, "frames-");
}

// The first bytes of a file and its size; false when it cannot be read.
bool FileHead(const QString& path, QByteArray& head, qint64& size, qint64 count) {
  QFile file;
  if (!native_file_name::OpenForReading(file, path)) return false;
  size = file.size();
  head = file.read(count);
  return head.size() == count;
}

uint32_t Le32(const QByteArray& b, int at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

// A converter's output is made in a folder of this creation's own beside the output (the same
// file system, so it is renamed into place), named after the output: whatever a killed converter
// or a killed run leaves there goes with the folder, at the latest at the next creation of that
// output. The earlier output is kept aside in it (a second name) until the creation has ended.
class ConverterStage {
 public:
  explicit ConverterStage(const QString& output) : output_(output) {
    const QFileInfo out(output);
    folder_ = work_folder::MakeBeside(out.path(), out.fileName() + ".~");
  }
  bool ready() const { return folder_ != nullptr; }
  // The converter's output inside the folder.
  QString made(const char* suffix) const { return folder_->filePath(QString("out") + suffix); }
  // Syncs what the converter made, keeps the earlier output aside, and renames the new file
  // over the output; the earlier output's permission bits, or a new file's usual ones.
  bool PutInPlace(const QString& file) {
    const std::string target = native_file_name::Bytes(output_), made_name = native_file_name::Bytes(file);
    struct stat old {};
    const bool had_old = ::stat(target.c_str(), &old) == 0;
    // Only a file is replaced: a device, a pipe or a folder of that name is never renamed over.
    if (had_old && !S_ISREG(old.st_mode)) return false;
    const int fd = ::open(made_name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, had_old ? (old.st_mode & 07777) : slideshow::NewFileMode()) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) return false;
    if (had_old) {
      aside_ = folder_->filePath("earlier");
      const std::string aside = native_file_name::Bytes(aside_);
      if (::link(target.c_str(), aside.c_str()) != 0 && !QFile::copy(output_, aside_)) return false;
    }
    placed_ = std::rename(made_name.c_str(), target.c_str()) == 0;
    return placed_;
  }

  // After a later step failed: the earlier output back at its name, or no output when there was
  // none.
  void PutEarlierBack() {
    if (!placed_) return;
    const std::string target = native_file_name::Bytes(output_);
    if (aside_.isEmpty())
      ::unlink(target.c_str());
    else
      std::rename(native_file_name::Bytes(aside_).c_str(), target.c_str());
    placed_ = false;
  }

 private:
  QString output_;
  QString aside_;
  bool placed_ = false;
  std::unique_ptr<work_folder::WorkFolder> folder_;
};

enum class Loop { finished, stopped, failed };

// The per-picture loop shared by the three creators: loads each item, fits it into the size box
// when asked, and hands it to `take`. A picture that does not load is left out; one that loaded
// but that `take` could not keep (a frame file not written) fails the whole loop at once.
Loop ForEachPicture(const AnimationJob& job, const Progress& progress,
                    const std::function<bool(const Item&, class_picture&)>& take) {
  const int count = int(job.items.size());
  const int box_width = show_creation::number_or(job.width_text, 800);
  const int box_height = show_creation::number_or(job.height_text, 600);
  for (int i = 0; i < count; ++i) {
    if (!progress.Step(QString("%1 / %2").arg(i + 1).arg(count))) return Loop::stopped;
    class_picture holder(job.library_folder);
    const Item& item = job.items[size_t(i)];
    if (holder.load(item.path)) {
      // A picture that already has the box's size would come out of the scaling as it went in.
      const bool fits = int64_t(holder.width) == box_width && int64_t(holder.height) == box_height;
      if (job.limit_size && !fits) holder.resize_picture(box_width, box_height, job.keep_aspect_ratio);
      if (!take(item, holder)) return Loop::failed;
    }
  }
  return Loop::finished;
}

// Writes a picture as an uncompressed 32-bit BMP frame file (the form bmp2avi takes its rows
// from), each step checked: a frame cut short by a full disk is a failure here, not a broken
// picture that the converter finds later (or leaves out).
bool WriteBmpFrame(const QString& path, const QImage& picture) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QImageWriter writer(&file, "bmp");
  const bool written = writer.write(picture.convertToFormat(QImage::Format_RGB32)) && file.flush();
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

// 1000 / the display-time box as a floating-point number; false when it is not a number or 0.
bool FrameRate(const QString& time_text, double& rate) {
  bool ok = false;
  const double time = QLocale::c().toDouble(time_text.trimmed(), &ok);
  if (!ok || time == 0) return false;
  rate = 1000.0 / time;
  return true;
}

}  // namespace

QString ColorToHtml(uint32_t colour) {
  const QString hex = QString("%1").arg(colour, 8, 16, QChar('0')).toUpper();
  return "#" + hex.mid(6, 2) + hex.mid(4, 2) + hex.mid(2, 2);
}

QString RateText(double rate) { return QString::number(rate, 'g', 15); }

QStringList SwfArguments(const QString& output, bool compress, int compression, double rate,
                         bool limit_size, bool keep_aspect_ratio, const QStringList& frame_names,
                         QSize stage) {
  QStringList args{"-o", output};
  if (compress) args << "-q" << QString::number(100 - compression);
  args << "-r" << RateText(rate);
  if (limit_size && !keep_aspect_ratio) args << "-f";
  if (stage.width() > 0 && stage.height() > 0)
    args << "-X" << QString::number(stage.width()) << "-Y" << QString::number(stage.height());
  for (const QString& name : frame_names) args << QFileInfo(name).fileName();
  return args;
}

QStringList AviArguments(const QString& output, bool compress, int compression, double rate,
                         const QString& music) {
  const QFileInfo out(output);
  const QString base = out.path() + "/" + out.completeBaseName();
  QStringList args{"-i", "clp", "-o", base, "-k", "10"};
  if (compress) args << "-q" << QString::number(10 * compression);
  args << "-f" << RateText(rate);
  if (!music.isEmpty() && file_extension::LowerOf(music) == ".wav")
    args << "-w" << QFileInfo(music).absoluteFilePath();
  return args;
}

QStringList UpdaterArguments(const QString& swf_file) { return {"-a", swf_file}; }

// The size box of the SWF page: the size fields when the size is limited, else 800 × 600; a
// field that is no positive whole number takes its default.
QSize SwfStage(const AnimationJob& job) {
  const int w = job.limit_size ? show_creation::number_or(job.width_text, 800) : 800;
  const int h = job.limit_size ? show_creation::number_or(job.height_text, 600) : 600;
  return QSize(w > 0 ? w : 800, h > 0 ? h : 600);
}

QByteArray SwfHtmlPage(const QString& swf_file, const QString& width, const QString& height,
                       uint32_t back_color, bool loop) {
  // The file name is a relative address here: "#", "?", "%" and the like are percent-encoded
  // so the browser asks for the file of that name.
  const QString name = HtmlText(QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(swf_file).fileName())));
  const QString w = HtmlText(width), h = HtmlText(height);
  const QString looping = loop ? "true" : "false";
  const QStringList lines{
      "<html>",
      "<head><title>" + HtmlText(swf_file) + "</title></head>",
      "<body>",
      "<OBJECT CLASSID=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\"",
      "    WIDTH=\"" + w + "\" HEIGHT=\"" + h + "\" ",
      QString("    CODEBASE=\"") + kPlayerCabinet + "\">",
      "  <PARAM NAME=\"MOVIE\" VALUE=\"" + name + "\">",
      "  <PARAM NAME=\"PLAY\" VALUE=\"true\">",
      "  <PARAM NAME=\"QUALITY\" VALUE=\"high\">",
      "  <PARAM NAME=\"BGCOLOR\" VALUE=\"" + ColorToHtml(back_color) + "\">",
      "  <PARAM NAME=\"LOOP\" VALUE=\"" + looping + "\">",
      "<EMBED SRC=\"" + name + "\" WIDTH=\"" + w + "\" HEIGHT=\"" + h + "\" LOOP=\"" + looping +
          "\" QUALITY=\"high\" PLUGINSPAGE=\"" + kPlayerPage +
          "\" TYPE=\"application/x-shockwave-flash\"></EMBED>",
      "</OBJECT>",
      "</body>",
      "</html>",
  };
  QByteArray page;
  for (const QString& line : lines) page += line.toUtf8() + "\r\n";
  return page;
}

bool RunAndWait(const QString& program, const QStringList& arguments,
                const QString& working_folder) {
  // The program, its arguments and its working folder go to the system as the names' own bytes:
  // an output or a music file in a folder named in an 8-bit code page reaches the converter as
  // that folder's name (text arguments, as QProcess passes them, would name another file).
  std::vector<std::string> words{native_file_name::Bytes(program)};
  for (const QString& argument : arguments) words.push_back(native_file_name::Bytes(argument));
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string folder = native_file_name::Bytes(working_folder);
  // Standard output to nowhere; standard error stays the program's, so a converter's complaint
  // reaches the user's terminal or log.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  const int started = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  // A converter that crashed or reported a failure has made no usable output, whatever it left.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool IsWholeSwf(const QString& path) {
  QByteArray head;
  qint64 size = 0;
  if (!FileHead(path, head, size, 8)) return false;
  // The uncompressed form names its whole length; the compressed forms their unpacked length.
  if (head.startsWith("FWS")) return Le32(head, 4) == uint64_t(size);
  return (head.startsWith("CWS") || head.startsWith("ZWS")) && size > 8;
}

bool IsWholeAvi(const QString& path) {
  QByteArray head;
  qint64 size = 0;
  if (!FileHead(path, head, size, 12)) return false;
  return head.startsWith("RIFF") && head.mid(8, 4) == "AVI " && uint64_t(Le32(head, 4)) + 8 == uint64_t(size);
}

Result CreateGif(const QString& output, const AnimationJob& job, const Progress& progress) {
  progress.Show();
  std::vector<gif_animation::Frame> frames;
  const Loop loop = ForEachPicture(job, progress, [&](const Item& item, class_picture& holder) {
    gif_animation::Frame frame;
    QImage picture;
    holder.copy_to_bitmap(picture);
    gif_animation::Quantise(picture, frame);
    frame.delay = item.display_time / 10;
    frame.transparent = job.transparent;
    frame.transparent_color = item.back_color;
    frames.push_back(std::move(frame));
    return true;
  });
  Result result{Outcome::stopped, QString(), int(frames.size())};
  if (loop == Loop::finished) {
    const QByteArray bytes = gif_animation::Encode(frames, job.loop);
    if (bytes.isEmpty() ||
        !tavrolin::WriteWholeFile(output, std::string_view(bytes.constData(), bytes.size())))
      result = Failed(output);
    else
      result.outcome = Outcome::written;
  }
  progress.Hide();
  return result;
}

Result CreateSwf(const QString& output, const AnimationJob& job, const Progress& progress,
                 const Runner& run) {
  double rate = 0;
  // A display time that is no number fails before any frame file is written.
  if (!FrameRate(job.time_text, rate)) return Failed(output);
  const std::unique_ptr<work_folder::WorkFolder> frames = FrameFolder(job.settings_folder);
  if (!frames) return Failed(output);
  progress.Show();
  QStringList frame_files;
  // A frame that cannot be written (a full disk) ends the creation: the movie would silently
  // lack that picture, and an earlier movie and its page must stay as they are.
  const Loop loop = ForEachPicture(job, progress, [&](const Item&, class_picture& holder) {
    const QString name =
        frames->filePath(QString("%1.jpg").arg(frame_files.size() + 1, 8, 10, QChar('0')));
    frame_files << name;
    return holder.save(name) == 1;
  });
  Result result{Outcome::stopped, QString(), int(frame_files.size())};
  if (loop == Loop::failed) result = Failed(output);
  if (loop == Loop::finished) {
    result = Failed(output);
    progress.Note(job.converter_hint);
    const int compression = show_creation::number_or(job.compress_text, 0);
    ConverterStage stage(output);
    const QString made = stage.ready() ? stage.made(".swf") : QString();
    const QString page_file = QFileInfo(output).path() + "/" + QFileInfo(output).completeBaseName() + ".htm";
    const QByteArray text = SwfHtmlPage(
        output, job.limit_size ? job.width_text : "800", job.limit_size ? job.height_text : "600",
        job.back_color, job.loop);
    // The page is made ready before the movie goes in place and put in place after it; when
    // that fails the earlier movie comes back, so the two always belong together.
    slideshow::ReplacingFile page;
    if (!frame_files.isEmpty() && stage.ready() &&
        run(job.program_folder + "jpeg2swf",
            SwfArguments(made, job.compress, compression, rate, job.limit_size,
                         job.keep_aspect_ratio, frame_files, SwfStage(job)),
            frames->path()) &&
        IsWholeSwf(made) && page.open(native_file_name::Bytes(page_file)) &&
        page.write(std::string_view(text.constData(), size_t(text.size()))) && stage.PutInPlace(made)) {
      if (page.commit())
        result = {Outcome::written, QString(), int(frame_files.size())};
      else
        stage.PutEarlierBack();
    }
  }
  progress.Hide();
  return result;
}

Result CreateAvi(const QString& output, const AnimationJob& job, const Progress& progress,
                 const Runner& run) {
  double rate = 0;
  if (!FrameRate(job.time_text, rate)) return Failed(output);
  // Display times over a second: one frame a second, each picture repeated once per second.
  int copies = 1;
  if (rate < 1) {
    rate = 1;
    copies = std::max(1, show_creation::number_or(job.time_text, 1000) / 1000);
  }
  const std::unique_ptr<work_folder::WorkFolder> frames = FrameFolder(job.settings_folder);
  if (!frames) return Failed(output);
  progress.Show();
  int numbered = 0;
  // As for the SWF, a frame file that cannot be written ends the creation at once.
  const Loop loop = ForEachPicture(job, progress, [&](const Item&, class_picture& holder) {
    const QString first = frames->filePath(QString("clp%1.bmp").arg(++numbered, 5, 10, QChar('0')));
    // A frame lives only until the converter has read it: it is written plainly, as the
    // uncompressed bitmap the clip takes its rows from, not staged and synced as a user's file.
    QImage picture;
    holder.copy_to_bitmap(picture);
    if (!WriteBmpFrame(first, picture)) return false;
    // The repeats of one picture are the same file named again: decoded and encoded once.
    for (int k = 1; k < copies; ++k) {
      const QString name = frames->filePath(QString("clp%1.bmp").arg(++numbered, 5, 10, QChar('0')));
      if (::link(native_file_name::Bytes(first).c_str(), native_file_name::Bytes(name).c_str()) != 0 &&
          !QFile::copy(first, name))
        return false;
    }
    return true;
  });
  Result result{Outcome::stopped, QString(), numbered};
  if (loop == Loop::failed) result = Failed(output);
  if (loop == Loop::finished) {
    result = Failed(output);
    progress.Note(job.converter_hint);
    const int compression = show_creation::number_or(job.compress_text, 0);
    ConverterStage stage(output);
    const QString made = stage.ready() ? stage.made(".avi") : QString();
    if (numbered > 0 && stage.ready() &&
        run(job.program_folder + "bmp2avi",
            AviArguments(made, job.compress, compression, rate, job.music),
            frames->path()) &&
        IsWholeAvi(made) && stage.PutInPlace(made))
      result = {Outcome::written, QString(), numbered};
  }
  progress.Hide();
  return result;
}

}  // namespace animation_creation
