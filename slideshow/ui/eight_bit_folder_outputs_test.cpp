// The creators' outputs (with the project's own converters) and a printed PDF written into a
// folder whose name is Latin-1 bytes ("caf\xe9", from an older system): each lands at its own
// name there, and nothing else is left in the folder (no work folder beside an output, no
// temporary).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/creators/animation_creation.h"
#include "slideshow/ui/creators/game_creation.h"
#include "slideshow/ui/print/frm_print_preview.h"
#include "slideshow/ui/shared/write_whole_file.h"

namespace {

QByteArray Head(const QByteArray& path, int count) {
  QByteArray bytes(count, '\0');
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "(missing)";
  const ssize_t n = ::read(fd, bytes.data(), size_t(count));
  ::close(fd);
  return bytes.left(int(std::max<ssize_t>(n, 0)));
}

// A second of 16-bit mono PCM sound at 8000 samples a second, as a WAV file.
std::string PcmWave() {
  auto put = [](std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
  };
  const uint32_t data = 16000;
  std::string out = "RIFF";
  put(out, 36 + data, 4);
  out += "WAVEfmt ";
  put(out, 16, 4), put(out, 1, 2), put(out, 1, 2), put(out, 8000, 4), put(out, 16000, 4);
  put(out, 2, 2), put(out, 16, 2);
  out += "data";
  put(out, data, 4);
  return out + std::string(data, '\0');
}

TEST(EightBitFolderOutputs, EachOutputLandsAtItsOwnName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray folder = QFile::encodeName(dir.path()) + "/caf\xe9";
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  // QTemporaryDir cannot remove a name that is not UTF-8.
  struct RemoveAtEnd {
    std::string path;
    ~RemoveAtEnd() { std::filesystem::remove_all(path); }
  } remove_at_end{folder.toStdString()};
  const QString out_folder = native_file_name::Decode(folder);
  // What a killed SWF creation left beside its output goes at the next one.
  ASSERT_EQ(::mkdir((folder + "/show.swf.~Stale1").constData(), 0755), 0);

  const QString picture = dir.filePath("picture.jpg");
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(qRgb(200, 40, 40));
  ASSERT_TRUE(image.save(picture));
  ASSERT_TRUE(QDir(dir.path()).mkpath("settings"));
  const QString settings = dir.filePath("settings") + "/";
  const QString template_file = dir.filePath("template");
  ASSERT_TRUE(tavrolin::WriteWholeFile(template_file, std::string(150000, 't')));

  animation_creation::AnimationJob job;
  job.items.push_back({picture, 1000, 0});
  job.time_text = "1000";
  job.settings_folder = settings;
  // The project's own converters, with the size box the AVI command sets.
  job.program_folder = QString(SUITE_DIR) + "/";
  job.limit_size = true;
  job.width_text = "64";
  job.height_text = "48";
  job.keep_aspect_ratio = false;
  job.library_folder = dir.filePath("no-library");
  game_creation::GameJob game;
  game.paths = {picture};
  game.temp_folder = settings;
  game.library_folder = job.library_folder;
  const creation::Progress progress;
  using animation_creation::Outcome;
  // The clip's sound comes from the same folder: the converter is given its name's own bytes.
  const QString tune = out_folder + "/tune.wav";
  ASSERT_TRUE(tavrolin::WriteWholeFile(tune, PcmWave()));
  animation_creation::AnimationJob with_sound = job;
  with_sound.music = tune;
  struct Case {
    const char* name;
    QByteArray head;  // how the output starts
    std::function<bool(const QString& output)> write;
    QByteArray holds = {};  // what the output holds besides
  };
  const Case cases[] = {
      {"show.gif", "GIF89a",
       [&](const QString& out) {
         return animation_creation::CreateGif(out, job, progress).outcome == Outcome::written;
       }},
      {"show.swf", "FWS",
       [&](const QString& out) {
         return animation_creation::CreateSwf(out, job, progress).outcome == Outcome::written;
       }},
      {"clip.avi", "RIFF",
       [&](const QString& out) {
         return animation_creation::CreateAvi(out, job, progress).outcome == Outcome::written;
       }},
      {"sound.avi", "RIFF",
       [&](const QString& out) {
         return animation_creation::CreateAvi(out, with_sound, progress).outcome == Outcome::written;
       },
       "auds"},
      {"game.exe", "tttt",
       [&](const QString& out) {
         return game_creation::CreateGame(out, template_file, 1, game, progress).outcome ==
                game_creation::Outcome::written;
       }},
      {"print.pdf", "%PDF-",
       [&](const QString& out) {
         // "Print to File (PDF)" chosen in the printer dialog.
         QPrinter printer(QPrinter::HighResolution);
         printer.setOutputFormat(QPrinter::PdfFormat);
         printer.setOutputFileName(out);
         SystemPrinter system(&printer);
         QPaintDevice* device = system.begin_document("Tavrolin - picture.jpg");
         if (!device) return false;
         QPainter painter;
         if (!painter.begin(device)) return false;
         painter.drawImage(0, 0, image);
         painter.end();
         return system.end_document() && printer.outputFileName() == out;
       }},
  };
  QSet<QString> expected;
  for (const Case& c : cases) {
    const QString output = out_folder + "/" + c.name;
    EXPECT_TRUE(c.write(output)) << c.name;
    EXPECT_EQ(Head(folder + "/" + c.name, int(c.head.size())), c.head) << c.name;
    expected << native_file_name::Decode(c.name);
    QByteArray written;
    if (!c.holds.isEmpty()) {
      EXPECT_TRUE(native_file_name::ReadAll(output, written) && written.contains(c.holds)) << c.name;
    }
  }
  expected << native_file_name::Decode("tune.wav");
  expected << native_file_name::Decode("show.htm");  // the SWF's page
  EXPECT_EQ(Head(folder + "/show.htm", 6), "<html>");

  const QStringList files = native_file_name::Entries(out_folder, native_file_name::Kind::files);
  EXPECT_EQ(QSet<QString>(files.begin(), files.end()), expected) << files.join(" ").toStdString();
  EXPECT_EQ(native_file_name::Entries(out_folder, native_file_name::Kind::folders), QStringList());
}

}  // namespace
