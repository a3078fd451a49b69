#include "slideshow/ui/creators/show_creation.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/core/slideshow_rows.h"

namespace show_creation {
namespace {

// An unopenable file gives empty bytes, so a row that held nothing compares equal to an empty
// QByteArray here.
QByteArray read_file(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT macros return only from this void helper; the calling test goes on but is marked
// failed.
void write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// The default 40 by 20 picture is wider than tall, so a quarter turn shows as a 20 by 40 size in
// the rotation test.
QImage picture(int width = 40, int height = 20) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(200, 30, 30));
  return image;
}

// Rewrites the Exif Orientation tag in place. In the tests, 1 is left stored as is, while 6 and 3
// make a JPEG get converted.
void set_orientation(const QString& path, int value) {
  auto image = Exiv2::ImageFactory::open(native_file_name::Bytes(path));
  image->readMetadata();
  Exiv2::ExifData data = image->exifData();
  data["Exif.Image.Orientation"] = uint16_t(value);
  image->setExifData(data);
  image->writeMetadata();
}

class ExecutableCreation : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    program_ = path("program");
    // Any file serves as the program part: it carries no slideshow of its own.
    write_file(program_, QByteArray("\x7f" "ELF program part ") + QByteArray(300, 'p'));
    // Ends in a slash so tests can append a file name directly (temp_ + "photo.jpg"). The folder
    // itself is not made here.
    temp_ = path("settings/");
    creation_.program_path = program_;
    creation_.temp_folder = temp_;
    // Points at a folder that is never created.
    creation_.library_folder = path("no-library");
  }

  QString path(const QString& name) const { return dir_.filePath(name); }

  // A row's bytes (a picture's, or the music's) written out of the show's table into a file, as
  // a playing show takes them out: the file's path, or empty text when the row holds no bytes.
  QString take_out(slideshow::class_table& table, int row) {
    // Each row gets its own output file, so taking out several rows in one test never overwrites
    // an earlier one.
    const QString out = path(QString("taken-out-%1").arg(row));
    // Column 1 holds a row's bytes. Only a return of 1 counts as bytes written, and anything else
    // yields empty text.
    return table.write_cell_to_file(1, row, native_file_name::Bytes(out)) == 1 ? out : QString();
  }
  QString picture_out(slideshow::class_table& table, int index) {
    // Picture index 0 is row kFirstPictureRow, index 1 the next row, and so on.
    return take_out(table, slideshow::kFirstPictureRow + index);
  }
  // The bytes of a picture as a playing show writes it out of its table.
  QByteArray taken_out(slideshow::class_table& table, int index) {
    return read_file(picture_out(table, index));
  }

  void add(const QString& file, const std::string& time = "6000", const std::string& colour = "0") {
    creation_.items.push_back({file, time, colour});
  }

  // Writes the executable and reads its slideshow back.
  Result create(slideshow::class_table& table, const QString& out_name = "show.exe") {
    const QString out = path(out_name);
    // progress_ starts default-constructed; tests replace its step, show and hide callbacks before
    // calling this.
    const Result result = create_executable(creation_, out, progress_);
    // Only a written show is loaded back; a failed or stopped creation leaves the table untouched.
    if (result.outcome == Outcome::written) {
      EXPECT_EQ(slideshow::load_appended_slideshow(native_file_name::Bytes(out), table),
                slideshow::AppendedState::present);
    }
    return result;
  }

  QTemporaryDir dir_;
  QString program_;
  QString temp_;
  ShowCreation creation_;
  Progress progress_;
};

// number_or accepts only whole-number text, so "12px" falls back like "abc" and "". quality_for
// returns 100 minus the number: "20" gives 80, "5" gives 95, and text that is not a number counts
// as 0, giving 100.
TEST(CreationNumbers, TextBoxesFallBackWhenNotANumber) {
  EXPECT_EQ(number_or("1024", 800), 1024);
  EXPECT_EQ(number_or("abc", 800), 800);
  EXPECT_EQ(number_or("", 600), 600);
  EXPECT_EQ(number_or("12px", 600), 600);
  EXPECT_EQ(quality_for("20"), 80);
  EXPECT_EQ(quality_for("5"), 95);
  EXPECT_EQ(quality_for("much"), 100);
}

// JPEG, ICO, BMP and WMF files go in unchanged only when neither compression nor size limiting is
// on and the third argument is false. GIF goes in unchanged whatever the options. PNG, TIF and an
// empty extension never do.
TEST(CreationNumbers, WhichPicturesAreStoredAsTheyAre) {
  PictureOptions plain;
  plain.compress = false;
  plain.limit_size = false;
  PictureOptions compressed = plain;
  compressed.compress = true;
  PictureOptions limited = plain;
  limited.limit_size = true;
  for (const char* ext : {".jpg", ".jpeg", ".ico", ".bmp", ".wmf"}) {
    EXPECT_TRUE(stored_unchanged(ext, plain, false)) << ext;
    EXPECT_FALSE(stored_unchanged(ext, compressed, false)) << ext;
    EXPECT_FALSE(stored_unchanged(ext, limited, false)) << ext;
    EXPECT_FALSE(stored_unchanged(ext, plain, true)) << ext;
  }
  EXPECT_TRUE(stored_unchanged(".gif", compressed, true));
  EXPECT_TRUE(stored_unchanged(".gif", limited, false));
  EXPECT_FALSE(stored_unchanged(".png", plain, false));
  EXPECT_FALSE(stored_unchanged(".tif", plain, false));
  EXPECT_FALSE(stored_unchanged("", plain, false));
}

// Settings fill rows 0 to 3 two to a row, the language text is in row 5, and the music's file name
// is in row 6. For example, popup false gives "0" at column 0, row 1, and loop true gives "1" at
// column 1, row 1.
TEST_F(ExecutableCreation, SettingsLanguageMusicAndPicturesInTheirCells) {
  const QString gif = path("anim.gif");
  write_file(gif, QByteArray("GIF89a not really a picture"));
  const QString music = path("tune.mp3");
  write_file(music, QByteArray("ID3 music"));
  add(gif, "3000", "255");
  creation_.options.window_colour = 65280;
  creation_.options.display_time = "2500";
  creation_.options.popup = false;
  creation_.options.loop = true;
  creation_.options.loop_music = true;
  creation_.options.hide_pointer = true;
  creation_.options.play_automatically = false;
  creation_.options.show_product_item = false;
  creation_.language_text = "FrmMain.MenFile=\"Archivo\"\r\n";
  creation_.music_path = music;

  slideshow::class_table table;
  ASSERT_EQ(create(table).outcome, Outcome::written);
  EXPECT_EQ(table.cell_text(0, 0), "65280");
  EXPECT_EQ(table.cell_text(1, 0), "2500");
  EXPECT_EQ(table.cell_text(0, 1), "0");
  EXPECT_EQ(table.cell_text(1, 1), "1");
  EXPECT_EQ(table.cell_text(0, 2), "1");
  EXPECT_EQ(table.cell_text(1, 2), "1");
  EXPECT_EQ(table.cell_text(0, 3), "0");
  EXPECT_EQ(table.cell_text(1, 3), "0");
  EXPECT_EQ(table.cell_text(0, 5), "FrmMain.MenFile=\"Archivo\"\r\n");
  EXPECT_EQ(table.cell_text(0, 6), "tune.mp3");
  const auto pictures = slideshow::show_pictures(table);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].name, "anim.gif");
  EXPECT_EQ(pictures[0].display_time, "3000");
  EXPECT_EQ(pictures[0].back_color, "255");
  EXPECT_EQ(taken_out(table, 0), read_file(gif));
  // The music row carries the file's raw bytes, while row 6 holds only its bare name, without the
  // folder.
  EXPECT_EQ(read_file(take_out(table, slideshow::kMusicRow)), QByteArray("ID3 music"));

  // The program part comes first, byte for byte, and the file can be run.
  const QByteArray written = read_file(path("show.exe"));
  // The program part must be an exact prefix of the output, and the output must carry the owner's
  // execute permission.
  EXPECT_TRUE(written.startsWith(read_file(program_)));
  EXPECT_TRUE(QFileInfo(path("show.exe")).permissions() & QFile::ExeOwner);
}

// The extension check ignores case: ".GIF" is stored raw even with compression and size limiting
// both on.
TEST_F(ExecutableCreation, GifFilesGoInUnchangedWhateverTheOptions) {
  const QString gif = path("a.GIF");
  write_file(gif, QByteArray("GIF87a bytes"));
  add(gif);
  creation_.picture.compress = true;
  creation_.picture.limit_size = true;
  slideshow::class_table table;
  ASSERT_EQ(create(table).outcome, Outcome::written);
  EXPECT_EQ(slideshow::show_pictures(table).at(0).name, "a.GIF");
  EXPECT_EQ(taken_out(table, 0), QByteArray("GIF87a bytes"));
}

// The upright JPEG is copied raw. The turned one is converted and renamed from .jpeg to .jpg. The
// PNG is converted to JPEG under a .jpg name with its 30 by 10 size kept.
TEST_F(ExecutableCreation, JpegWithoutTurnIsStoredByteForByteOtherwiseConverted) {
  const QString upright = path("upright.jpg");
  ASSERT_TRUE(picture().save(upright, "JPEG", 95));
  set_orientation(upright, 1);
  const QString turned = path("turned.jpeg");
  ASSERT_TRUE(picture().save(turned, "JPEG", 95));
  set_orientation(turned, 6);
  const QString png = path("drawing.png");
  ASSERT_TRUE(picture(30, 10).save(png, "PNG"));
  add(upright);
  add(turned);
  add(png);

  slideshow::class_table table;
  ASSERT_EQ(create(table).outcome, Outcome::written);
  const auto pictures = slideshow::show_pictures(table);
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0].name, "upright.jpg");
  EXPECT_EQ(pictures[1].name, "turned.jpg");
  EXPECT_EQ(pictures[2].name, "drawing.jpg");

  EXPECT_EQ(taken_out(table, 0), read_file(upright));
  const QString turned_out = picture_out(table, 1);
  QImageReader turned_reader(turned_out);
  // With auto transform off, the reported size is the stored pixels, so 20 by 40 proves the pixels
  // themselves were turned rather than only the tag kept.
  turned_reader.setAutoTransform(false);
  EXPECT_EQ(turned_reader.format(), "jpeg");
  EXPECT_EQ(turned_reader.size(), QSize(20, 40)) << "turned a quarter";
  const QString png_out = picture_out(table, 2);
  EXPECT_EQ(QImageReader(png_out).format(), "jpeg");
  EXPECT_EQ(QImageReader(png_out).size(), QSize(30, 10));
  // The converted copies are gone from the temporary folder.
  EXPECT_TRUE(QDir(temp_).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst)
                  .isEmpty());
}

TEST_F(ExecutableCreation, WithoutExifRotationAnyJpegStaysAsItIs) {
  const QString turned = path("turned.jpg");
  ASSERT_TRUE(picture().save(turned, "JPEG", 95));
  set_orientation(turned, 6);
  add(turned);
  // With Exif rotation off, the orientation tag is not acted on, so the turned JPEG is stored byte
  // for byte.
  creation_.picture.exif_rotation = false;
  slideshow::class_table table;
  ASSERT_EQ(create(table).outcome, Outcome::written);
  EXPECT_EQ(taken_out(table, 0), read_file(turned));
}

TEST_F(ExecutableCreation, CompressionConvertsUnderTheJpgName) {
  const QString bmp = path("scan.bmp");
  ASSERT_TRUE(picture().save(bmp, "BMP"));
  add(bmp);
  creation_.picture.compress = true;
  // Compression with a quality text of "50" forces conversion, so even a BMP comes out as JPEG.
  creation_.picture.compress_text = "50";
  slideshow::class_table table;
  ASSERT_EQ(create(table).outcome, Outcome::written);
  EXPECT_EQ(slideshow::show_pictures(table).at(0).name, "scan.jpg");
  EXPECT_EQ(QImageReader(picture_out(table, 0)).format(), "jpeg");
}

// The source sits exactly where its converted copy would be written. Orientation 3 forces
// conversion, and the source must still hold its original bytes afterwards.
TEST_F(ExecutableCreation, ConvertingNeverDeletesASourceLyingInTheTemporaryFolder) {
  QDir().mkpath(temp_);
  // The source's converted copy would have this very name in the temporary folder.
  const QString source = temp_ + "photo.jpg";
  ASSERT_TRUE(picture().save(source, "JPEG", 95));
  set_orientation(source, 3);
  const QByteArray before = read_file(source);
  add(source);
  slideshow::class_table table;
  ASSERT_EQ(create(table).outcome, Outcome::written);
  EXPECT_EQ(slideshow::show_pictures(table).at(0).name, "photo.jpg");
  EXPECT_FALSE(taken_out(table, 0).isEmpty());
  EXPECT_EQ(read_file(source), before);
}

// A missing PNG still gets the name a converted picture would have ("missing.jpg") but no bytes.
// An empty GIF keeps its name with no bytes. A good GIF after them is still stored.
TEST_F(ExecutableCreation, UnreadablePictureLeavesANameWithoutBytes) {
  add(path("missing.png"));
  const QString empty = path("empty.gif");
  write_file(empty, QByteArray());
  add(empty);
  write_file(path("good.gif"), QByteArray("GIF89a"));
  add(path("good.gif"));
  slideshow::class_table table;
  ASSERT_EQ(create(table).outcome, Outcome::written);
  const auto pictures = slideshow::show_pictures(table);
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0].name, "missing.jpg");
  EXPECT_EQ(pictures[1].name, "empty.gif");
  EXPECT_EQ(picture_out(table, 0), QString());
  EXPECT_EQ(picture_out(table, 1), QString());
  EXPECT_EQ(taken_out(table, 2), QByteArray("GIF89a"));
}

// A list of which no picture can be stored (empty, or every file missing or empty) makes no show:
// the creation fails and an earlier show stays byte for byte.
TEST_F(ExecutableCreation, NoUsablePictureFailsAndKeepsAnEarlierShow) {
  write_file(path("good.gif"), QByteArray("GIF89a"));
  add(path("good.gif"));
  slideshow::class_table table;
  ASSERT_EQ(create(table).outcome, Outcome::written);
  const QByteArray earlier = read_file(path("show.exe"));
  write_file(path("empty.gif"), QByteArray());
  // The lists tried are: none at all, one missing file, and a missing file plus an empty one.
  const std::vector<std::vector<QString>> lists = {
      {}, {path("missing.png")}, {path("missing.gif"), path("empty.gif")}};
  for (const auto& list : lists) {
    creation_.items.clear();
    for (const QString& file : list) add(file);
    const Result result = create_executable(creation_, path("show.exe"), progress_);
    EXPECT_EQ(result.outcome, Outcome::failed) << list.size();
    EXPECT_EQ(result.message, "File error with: " + path("show.exe"));
    EXPECT_EQ(read_file(path("show.exe")), earlier) << list.size();
  }
  // Only the output's own name remains, so no partial file named after show.exe is left beside it.
  EXPECT_EQ(QDir(dir_.path()).entryList(QStringList{"show.exe*"}, QDir::Files), QStringList{"show.exe"});
}

// A refused creation (a display time holding the table's own tag text) and a stopped one leave
// an earlier show byte for byte.
TEST_F(ExecutableCreation, RefusedOrStoppedCreationKeepsAnEarlierShow) {
  write_file(path("good.gif"), QByteArray("GIF89a"));
  add(path("good.gif"));
  slideshow::class_table table;
  ASSERT_EQ(create(table).outcome, Outcome::written);
  const QByteArray earlier = read_file(path("show.exe"));
  // A cell holding the table's closing tag text makes the creation refuse rather than write a
  // table it could not read back.
  creation_.items[0].display_time = "6000</CLASS_TABLE_COLUMN>";
  const Result refused = create_executable(creation_, path("show.exe"), progress_);
  EXPECT_EQ(refused.outcome, Outcome::failed);
  EXPECT_EQ(refused.message, "File error with: " + path("show.exe"));
  EXPECT_EQ(read_file(path("show.exe")), earlier);
  creation_.items[0].display_time = "6000";
  // A step callback that returns false stops the creation at its first picture.
  progress_.step = [](const QString&) { return false; };
  EXPECT_EQ(create_executable(creation_, path("show.exe"), progress_).outcome, Outcome::stopped);
  EXPECT_EQ(read_file(path("show.exe")), earlier);
  EXPECT_EQ(QDir(dir_.path()).entryList(QStringList{"show.exe*"}, QDir::Files), QStringList{"show.exe"});
}

TEST_F(ExecutableCreation, StopDeletesTheOutputAndStepsCountThePictures) {
  for (const char* name : {"1.gif", "2.gif", "3.gif"}) {
    write_file(path(name), QByteArray("GIF89a"));
    add(path(name));
  }
  std::vector<QString> steps;
  int shown = 0, hidden = 0;
  progress_.show = [&](bool stoppable) {
    EXPECT_TRUE(stoppable);
    ++shown;
  };
  progress_.hide = [&] { ++hidden; };
  progress_.step = [&](const QString& text) {
    steps.push_back(text);
    // Returns true only for the first step, so the second step stops the run. The recorded steps
    // are therefore "1 / 3" and "2 / 3".
    return steps.size() < 2;
  };
  slideshow::class_table table;
  EXPECT_EQ(create(table).outcome, Outcome::stopped);
  // No earlier show exists in this test, so stopping leaves no output file at all.
  EXPECT_FALSE(QFileInfo::exists(path("show.exe")));
  EXPECT_EQ(steps, (std::vector<QString>{"1 / 3", "2 / 3"}));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);

  steps.clear();
  progress_.step = [&](const QString& text) {
    steps.push_back(text);
    return false;
  };
  // This time the creation stops at its very first step, and again no output is left.
  EXPECT_EQ(create(table).outcome, Outcome::stopped);
  EXPECT_FALSE(QFileInfo::exists(path("show.exe")));
}

TEST_F(ExecutableCreation, UnwritableOutputIsReportedWithItsPath) {
  write_file(path("1.gif"), QByteArray("GIF89a"));
  add(path("1.gif"));
  // The parent folder does not exist, so the output cannot be opened, and the message names the
  // full output path.
  const QString out = path("no-such-folder/show.exe");
  const Result result = create_executable(creation_, out, progress_);
  EXPECT_EQ(result.outcome, Outcome::failed);
  EXPECT_EQ(result.message, "File error with: " + out);
}

TEST_F(ExecutableCreation, ASlideshowExecutableGivesOnlyItsProgramPart) {
  write_file(path("1.gif"), QByteArray("GIF89a first"));
  add(path("1.gif"));
  slideshow::class_table first;
  ASSERT_EQ(create(first, "first.exe").outcome, Outcome::written);
  creation_.program_path = path("first.exe");
  creation_.items.clear();
  write_file(path("2.gif"), QByteArray("GIF89a second"));
  add(path("2.gif"));
  slideshow::class_table second;
  ASSERT_EQ(create(second, "second.exe").outcome, Outcome::written);
  const auto pictures = slideshow::show_pictures(second);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].name, "2.gif");
  slideshow::SlideshowSpan span;
  ASSERT_EQ(slideshow::read_layout(native_file_name::Bytes(path("second.exe")), span), slideshow::AppendedState::present);
  EXPECT_EQ(span.program_length, static_cast<uint64_t>(read_file(program_).size()));
}

}  // namespace
}  // namespace show_creation
