// Loading and saving through the picture holder, with DevIL present and absent.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <array>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "slideshow/core/native_file_name.h"
#include "slideshow/core/picture.h"
#include "slideshow/core/picture_devil.h"
#include "slideshow/core/picture_jpeg_thumbnail.h"
#include "slideshow/core/picture_list_thumbnail.h"
#include "slideshow/core/picture_test_camera.h"
#include "slideshow/core/picture_test_fixtures.h"
#include "slideshow/core/picture_wrapper.h"

using namespace picture_fixture;

namespace {

bool devil_installed() { return picture_devil::bind(folder_with_system_devil()) != nullptr; }

class PictureFiles : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

// A picture whose every pixel differs in red and blue and whose rows all differ, so a flip or a
// channel swap shows.
QImage gradient(int w = 40, int h = 30) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(200, 5 * x, 8 * y));
  return image;
}

}  // namespace

TEST(PictureBinding, FolderDecidesWhetherDevilIsPresent) {
  EXPECT_EQ(picture_devil::bind(folder_without_devil()), nullptr);
  // An installation lacking a single entry point counts as absent.
  EXPECT_EQ(picture_devil::bind(QStringLiteral(PICTURE_PARTIAL_DEVIL_DIR)), nullptr);
  EXPECT_TRUE(class_picture_wrapper(folder_without_devil()).library_missing);
  if (!devil_installed()) GTEST_SKIP() << "DevIL is not installed";
  EXPECT_FALSE(class_picture_wrapper(folder_with_system_devil()).library_missing);
  EXPECT_EQ(class_picture_wrapper(folder_with_system_devil()).background, QColor(Qt::white));
}

TEST_F(PictureFiles, DevilRoundTripKeepsRowsAndChannels) {
  if (!devil_installed()) GTEST_SKIP() << "DevIL is not installed";
  const QImage original = gradient();
  for (const char* name : {"devil.png", "devil.tga"}) {
    SCOPED_TRACE(name);
    class_picture writer(folder_with_system_devil());
    ASSERT_TRUE(writer.take_graphic(original));
    ASSERT_EQ(writer.save(path(name)), 1);
    // Qt reads what DevIL wrote, and DevIL reads it back: both must see the original.
    if (QString(name).endsWith(".png")) {
      QImage by_qt(path(name));
      ASSERT_FALSE(by_qt.isNull());
      EXPECT_EQ(by_qt.convertToFormat(QImage::Format_RGB32), original);
    }
    class_picture reader(folder_with_system_devil());
    ASSERT_EQ(reader.load(path(name)), 1);
    EXPECT_EQ(reader.width, 40u);
    EXPECT_EQ(reader.height, 30u);
    EXPECT_EQ(reader.image.convertToFormat(QImage::Format_RGB32), original);
  }
}

TEST_F(PictureFiles, LoadsWithAndWithoutDevil) {
  ASSERT_TRUE(gradient().save(path("p.png")));
  ASSERT_TRUE(gradient().save(path("p.bmp")));
  ASSERT_TRUE(write_jpeg(block_grid(), path("p.jpg")));
  struct Case {
    const char* file;
    int w, h;
  };
  const Case cases[] = {{"p.png", 40, 30}, {"p.bmp", 40, 30}, {"p.jpg", 48, 32}};
  std::vector<QString> folders = {folder_without_devil()};
  if (devil_installed()) folders.push_back(folder_with_system_devil());
  for (const QString& folder : folders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + " folder=" + folder.toStdString());
      message_recorder messages;
      class_picture holder(folder);
      ASSERT_EQ(holder.load(path(c.file)), 1);
      EXPECT_EQ(holder.width, unsigned(c.w));
      EXPECT_EQ(holder.height, unsigned(c.h));
      EXPECT_EQ(holder.image.size(), QSize(c.w, c.h));
      EXPECT_TRUE(messages.messages.empty());
    }
  }
}

TEST_F(PictureFiles, TransparentAreasTurnWhite) {
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  icon.setPixel(3, 3, qRgba(255, 0, 0, 255));
  ASSERT_TRUE(icon.save(path("i.ico")));
  ASSERT_TRUE(icon.save(path("i.png")));
  // Icons are always read by Qt; a PNG only when DevIL is absent (DevIL's own reading keeps the
  // colours under the transparent area).
  struct Case {
    QString file, folder;
  };
  std::vector<Case> cases = {{path("i.ico"), folder_without_devil()},
                             {path("i.png"), folder_without_devil()}};
  if (devil_installed()) cases.push_back({path("i.ico"), folder_with_system_devil()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString() + " folder=" + c.folder.toStdString());
    class_picture holder(c.folder);
    ASSERT_EQ(holder.load(c.file), 1);
    EXPECT_EQ(holder.image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(holder.image.pixel(3, 3), qRgb(255, 0, 0));
  }
}

TEST_F(PictureFiles, UnreadableFilesFail) {
  QByteArray jpeg;
  {
    ASSERT_TRUE(write_jpeg(block_grid(64), path("whole.jpg")));
    jpeg = read_file(path("whole.jpg"));
  }
  ASSERT_TRUE(write_file(path("empty.jpg"), QByteArray()));
  ASSERT_TRUE(write_file(path("binary.png"), QByteArray(300, '\x07')));
  ASSERT_TRUE(write_file(path("header_only.jpg"), jpeg.left(20)));
  ASSERT_TRUE(write_file(path("text.bmp"), QByteArray("not a bitmap at all")));
  const char* files[] = {"missing.jpg", "empty.jpg", "binary.png", "header_only.jpg", "text.bmp"};

  // Without DevIL a failed load reports nothing itself.
  for (const char* f : files) {
    for (bool thumbnail : {false, true}) {
      SCOPED_TRACE(std::string(f) + (thumbnail ? " thumbnail" : ""));
      message_recorder messages;
      class_picture holder(folder_without_devil());
      holder.set_thumbnail_mode(thumbnail);
      EXPECT_EQ(holder.load(path(f)), 0);
      EXPECT_TRUE(messages.messages.empty());
      EXPECT_EQ(holder.width, 0u);
    }
  }
  if (!devil_installed()) GTEST_SKIP() << "DevIL is not installed";
  for (const char* f : files) {
    SCOPED_TRACE(f);
    message_recorder messages;
    class_picture holder(folder_with_system_devil());
    EXPECT_EQ(holder.load(path(f)), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], "Could not open '" + path(f) + "'");
  }
}

TEST_F(PictureFiles, TruncatedJpegShowsWhatItHas) {
  ASSERT_TRUE(write_jpeg(block_grid(64), path("whole.jpg")));
  const QByteArray jpeg = read_file(path("whole.jpg"));
  ASSERT_TRUE(write_file(path("cut.jpg"), jpeg.left(jpeg.size() * 2 / 3)));
  for (bool thumbnail : {false, true}) {
    SCOPED_TRACE(thumbnail);
    class_picture holder(folder_without_devil());
    holder.set_thumbnail_mode(thumbnail);
    ASSERT_EQ(holder.load(path("cut.jpg")), 1);
    EXPECT_EQ(holder.width, 192u);
    EXPECT_EQ(holder.height, 128u);
    // The top row of blocks arrived whole.
    EXPECT_EQ(block_at(holder.image, 0, 0, holder.image.width() / 3), 0);
  }
}

namespace {

// PNG chunks carry a CRC; a patched header needs a fresh one for readers to trust it.
quint32 crc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (char ch : bytes) {
    crc ^= quint8(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

QByteArray png_claiming(QByteArray png, quint32 w, quint32 h) {
  // Signature (8), IHDR length (4), "IHDR" (4), then width and height.
  qToBigEndian(w, png.data() + 16);
  qToBigEndian(h, png.data() + 20);
  qToBigEndian(crc32(png.mid(12, 17)), png.data() + 29);
  return png;
}

QByteArray jpeg_claiming(QByteArray jpeg, quint16 w, quint16 h) {
  for (int i = 2; i + 9 < jpeg.size(); ++i) {
    const auto marker = quint8(jpeg[i + 1]);
    if (quint8(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
      qToBigEndian(h, jpeg.data() + i + 5);
      qToBigEndian(w, jpeg.data() + i + 7);
      return jpeg;
    }
  }
  return {};
}

}  // namespace

TEST_F(PictureFiles, LyingHeaderIsRefusedWithTheOpenMessage) {
  ASSERT_TRUE(gradient().save(path("small.png")));
  ASSERT_TRUE(write_jpeg(gradient(), path("small.jpg")));
  ASSERT_TRUE(write_file(path("huge.png"), png_claiming(read_file(path("small.png")), 100000, 100000)));
  const QByteArray huge_jpeg = jpeg_claiming(read_file(path("small.jpg")), 65500, 65500);
  ASSERT_FALSE(huge_jpeg.isEmpty());
  ASSERT_TRUE(write_file(path("huge.jpg"), huge_jpeg));
  ASSERT_EQ(QImageReader(path("huge.png")).size(), QSize(100000, 100000));

  std::vector<QString> folders = {folder_without_devil()};
  if (devil_installed()) folders.push_back(folder_with_system_devil());
  for (const QString& folder : folders) {
    for (const char* f : {"huge.png", "huge.jpg"}) {
      for (bool thumbnail : {false, true}) {
        SCOPED_TRACE(std::string(f) + " folder=" + folder.toStdString() +
                     (thumbnail ? " thumbnail" : ""));
        message_recorder messages;
        class_picture holder(folder);
        holder.set_thumbnail_mode(thumbnail);
        EXPECT_EQ(holder.load(path(f)), 0);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0], "Could not open '" + path(f) + "'");
      }
    }
  }
}

TEST_F(PictureFiles, ThumbnailRecordsTheTrueSize) {
  struct Case {
    int w, h;
    QSize decoded;
  };
  const Case cases[] = {
      {1001, 700, QSize(126, 88)},   // one eighth, rounded up by the decoder
      {4000, 3000, QSize(500, 375)},
      {792, 1000, QSize(792, 1000)},  // 99 wide at one eighth: decoded again in full
      {1000, 632, QSize(1000, 632)},  // 79 high at one eighth
      {50, 40, QSize(50, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    QImage picture(c.w, c.h, QImage::Format_RGB32);
    picture.fill(qRgb(10, 120, 200));
    ASSERT_TRUE(write_jpeg(picture, path("t.jpg")));
    class_picture holder(folder_without_devil());
    holder.set_thumbnail_mode(true);
    ASSERT_EQ(holder.load(path("t.jpg")), 1);
    EXPECT_EQ(holder.width, unsigned(c.w));
    EXPECT_EQ(holder.height, unsigned(c.h));
    EXPECT_EQ(holder.image.size(), c.decoded);
    const QRgb centre = holder.image.pixel(holder.image.width() / 2, holder.image.height() / 2);
    EXPECT_NEAR(qBlue(centre), 200, 8);
    EXPECT_NEAR(qRed(centre), 10, 8);
  }
}

namespace {

// A CMYK JPEG as Adobe's programs write it: samples inverted (255 is no ink), an Adobe marker,
// stored as CMYK or, with `ycck`, as YCCK.
bool write_cmyk_jpeg(const QString& file, int w, int h, std::array<unsigned char, 4> cmyk,
                     bool ycck = false) {
  return picture_camera::write_jpeg_of(file, w, h, {cmyk.begin(), cmyk.end()}, JCS_CMYK,
                                       ycck ? JCS_YCCK : JCS_UNKNOWN);
}

}  // namespace

TEST_F(PictureFiles, ThumbnailOfGreyscaleAndCmykJpegs) {
  QImage grey(400, 400, QImage::Format_Grayscale8);
  grey.fill(qRgb(90, 90, 90));
  ASSERT_TRUE(write_jpeg(grey, path("grey.jpg")));
  // Adobe's inverted CMYK, as printing programs write it: 255 is no ink. This is pure red.
  ASSERT_TRUE(write_cmyk_jpeg(path("cmyk.jpg"), 400, 400, {255, 0, 0, 255}));
  struct Case {
    const char* file;
    QRgb expected;
  };
  for (const Case& c : {Case{"grey.jpg", qRgb(90, 90, 90)}, Case{"cmyk.jpg", qRgb(255, 0, 0)}}) {
    SCOPED_TRACE(c.file);
    class_picture holder(folder_without_devil());
    holder.set_thumbnail_mode(true);
    ASSERT_EQ(holder.load(path(c.file)), 1);
    EXPECT_EQ(holder.image.size(), QSize(400, 400));  // 50 × 50 at one eighth: decoded in full
    const QRgb centre = holder.image.pixel(200, 200);
    EXPECT_NEAR(qRed(centre), qRed(c.expected), 10);
    EXPECT_NEAR(qGreen(centre), qGreen(c.expected), 10);
    EXPECT_NEAR(qBlue(centre), qBlue(c.expected), 10);
  }
}

TEST_F(PictureFiles, CmykJpegsLoadInTheirColoursWithAndWithoutDevil) {
  // Inverted samples: (255, 35, 35, 220) is little magenta and yellow under a little black.
  struct Case {
    std::array<unsigned char, 4> samples;
    bool ycck;
    QRgb expected;
  };
  const Case cases[] = {{{255, 255, 255, 8}, false, qRgb(8, 8, 8)},
                        {{255, 35, 35, 220}, false, qRgb(220, 30, 30)},
                        {{255, 255, 255, 8}, true, qRgb(8, 8, 8)},
                        {{255, 35, 35, 220}, true, qRgb(220, 30, 30)}};
  std::vector<QString> folders = {folder_without_devil()};
  if (devil_installed()) folders.push_back(folder_with_system_devil());
  int n = 0;
  for (const Case& c : cases) {
    const QString file = path(QStringLiteral("c%1.jpg").arg(n++));
    ASSERT_TRUE(write_cmyk_jpeg(file, 48, 32, c.samples, c.ycck));
    for (const QString& folder : folders) {
      SCOPED_TRACE(file.toStdString() + (folder.isEmpty() ? " with DevIL" : " without DevIL"));
      class_picture holder(folder);
      ASSERT_EQ(holder.load(file), 1);
      ASSERT_EQ(holder.image.size(), QSize(48, 32));
      const QRgb centre = holder.image.pixel(24, 16);
      EXPECT_NEAR(qRed(centre), qRed(c.expected), 6);
      EXPECT_NEAR(qGreen(centre), qGreen(c.expected), 6);
      EXPECT_NEAR(qBlue(centre), qBlue(c.expected), 6);
    }
  }
}

TEST_F(PictureFiles, SaveWithoutDevilEncodesByExtension) {
  class_picture holder(folder_without_devil());
  ASSERT_TRUE(write_jpeg(block_grid(), path("source.jpg")));
  ASSERT_EQ(holder.load(path("source.jpg")), 1);
  struct Case {
    const char* file;
    const char* format;
  };
  for (const Case& c : {Case{"out.png", "png"}, Case{"out.bmp", "bmp"}, Case{"out.jpg", "jpeg"},
                        Case{"out.JPEG", "jpeg"}, Case{"out.jpe", "jpeg"}}) {
    SCOPED_TRACE(c.file);
    message_recorder messages;
    ASSERT_EQ(holder.save(path(c.file)), 1);
    QImageReader reader(path(c.file));
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), QByteArray(c.format));
    EXPECT_EQ(reader.size(), QSize(48, 32));
    EXPECT_TRUE(messages.messages.empty());
  }
  // No format has that name: the save fails without a message and leaves no file behind.
  message_recorder messages;
  EXPECT_EQ(holder.save(path("out.nosuchformat")), 0);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_FALSE(QFileInfo::exists(path("out.nosuchformat")));
}

TEST_F(PictureFiles, FailedSaveKeepsTheExistingFile) {
  const QByteArray old_content("the picture that was here");
  std::vector<QString> folders = {folder_without_devil()};
  if (devil_installed()) folders.push_back(folder_with_system_devil());
  for (const QString& folder : folders) {
    SCOPED_TRACE(folder.toStdString());
    ASSERT_TRUE(write_file(path("keep.jpg"), old_content));
    ASSERT_TRUE(write_file(path("keep.png"), old_content));
    class_picture empty(folder);  // nothing held: every writer fails
    message_recorder messages;
    EXPECT_EQ(empty.save(path("keep.jpg")), 0);
    EXPECT_EQ(empty.save(path("keep.png")), 0);
    EXPECT_EQ(read_file(path("keep.jpg")), old_content);
    EXPECT_EQ(read_file(path("keep.png")), old_content);
    // Nothing stays behind in the folder but the two files.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    if (!folder.isEmpty()) {
      EXPECT_TRUE(messages.messages.empty());
    } else {
      ASSERT_EQ(messages.messages.size(), 2u);
      EXPECT_EQ(messages.messages[0], "Could not save '" + path("keep.jpg") + "'");
    }
  }
}

// A picture of noise, which no format packs small.
QImage noise(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  unsigned seed = 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      image.setPixel(x, y, qRgb(int(seed >> 24), int((seed >> 16) & 0xFF), int((seed >> 8) & 0xFF)));
    }
  return image;
}

// Saves in a child process whose files may not grow past limit bytes (SIGXFSZ ignored, so a
// write beyond it fails as on a full disk); the save's result is the child's exit code.
int save_with_file_size_limit(class_picture& holder, const QString& target, rlim_t limit) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit l {};
    getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &l);
    _exit(holder.save(target));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PictureFiles, ASaveCutByAFileSizeLimitFailsAndKeepsTheExistingFile) {
  const QByteArray old_content("the picture that was here");
  std::vector<QString> folders = {folder_without_devil()};
  if (devil_installed()) folders.push_back(folder_with_system_devil());
  for (const QString& folder : folders) {
    for (const char* name : {"keep.jpg", "keep.png", "keep.bmp"}) {
      SCOPED_TRACE(folder.toStdString() + " " + name);
      ASSERT_TRUE(write_file(path(name), old_content));
      class_picture holder(folder);
      holder.take_graphic(noise(200, 150));
      EXPECT_EQ(save_with_file_size_limit(holder, path(name), 4096), 0);
      EXPECT_EQ(read_file(path(name)), old_content);
      // Nothing stays behind beside it.
      EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
      // Without the limit the same save goes through.
      EXPECT_EQ(save_with_file_size_limit(holder, path(name), RLIM_INFINITY), 1);
      EXPECT_NE(read_file(path(name)), old_content);
      QFile::remove(path(name));
    }
  }
}

TEST_F(PictureFiles, AJpegQualityOutsideOneToHundredIsTakenAsTheNearest) {
  if (!devil_installed()) GTEST_SKIP() << "DevIL is not installed";
  const QImage picture = noise(120, 90);
  auto saved = [&](int quality, const QString& name) {
    class_picture holder(folder_with_system_devil());
    holder.take_graphic(picture);
    holder.set_quality(quality);
    EXPECT_EQ(holder.save(path(name)), 1);
    return read_file(path(name));
  };
  const QByteArray lowest = saved(1, "q1.jpg");
  saved(90, "q90.jpg");  // an earlier save's quality must not carry over
  EXPECT_EQ(saved(-20, "below.jpg"), lowest);
  EXPECT_EQ(saved(0, "zero.jpg"), lowest);
}

TEST_F(PictureFiles, SaveReplacesAnExistingFileAndKeepsItsMode) {
  ASSERT_TRUE(write_file(path("over.png"), "old"));
  ASSERT_TRUE(QFile::setPermissions(path("over.png"), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ReadGroup));
  class_picture holder(devil_installed() ? folder_with_system_devil() : folder_without_devil());
  ASSERT_TRUE(holder.take_graphic(gradient()));
  ASSERT_EQ(holder.save(path("over.png")), 1);
  EXPECT_EQ(QImage(path("over.png")).convertToFormat(QImage::Format_RGB32), gradient());
  const QFile::Permissions mode_bits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser |
                                      QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  EXPECT_EQ(QFile::permissions(path("over.png")) & mode_bits,
            QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
}

// A save killed before its rename leaves its temporary (no writer holds it any more): the next
// save of the same picture removes it. A new picture gets 0666 less the umask, as any new file.
TEST_F(PictureFiles, SaveRemovesAKilledSavesTemporaryAndGivesANewFileTheUmasksMode) {
  ASSERT_TRUE(write_file(path("shot.jpg.~Ab3dE9.jpg"), "cut"));
  class_picture holder(devil_installed() ? folder_with_system_devil() : folder_without_devil());
  ASSERT_TRUE(holder.take_graphic(gradient()));
  const mode_t old_mask = ::umask(002);
  const int result = holder.save(path("shot.jpg"));
  ::umask(old_mask);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"shot.jpg"});
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path("shot.jpg")).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, mode_t(0664));
}

TEST_F(PictureFiles, SaveIntoAMissingFolderFails) {
  class_picture holder(folder_without_devil());
  ASSERT_TRUE(holder.take_graphic(gradient()));
  EXPECT_EQ(holder.save(path("no/such/folder/x.png")), 0);
  if (!devil_installed()) GTEST_SKIP() << "DevIL is not installed";
  message_recorder messages;
  class_picture with_devil(folder_with_system_devil());
  ASSERT_TRUE(with_devil.take_graphic(gradient()));
  EXPECT_EQ(with_devil.save(path("no/x.jpg")), 0);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0], "Could not save '" + path("no/x.jpg") + "'");
}

namespace {

// The first quantisation table's first entry: larger for lower JPEG qualities.
int first_quantiser(const QByteArray& jpeg) {
  for (int i = 2; i + 5 < jpeg.size(); ++i)
    if (quint8(jpeg[i]) == 0xFF && quint8(jpeg[i + 1]) == 0xDB) return quint8(jpeg[i + 5]);
  return -1;
}

}  // namespace

TEST_F(PictureFiles, JpegQualityReachesDevil) {
  if (!devil_installed()) GTEST_SKIP() << "DevIL is not installed";
  // A picture with detail, so the quality shows in the quantisation tables.
  struct Case {
    const char* file;
    bool set;
    int quality;
    bool reduced;  // saved at the asked quality rather than the library's default
  };
  const Case cases[] = {
      {"q30.jpg", true, 30, true},     {"q30.JPG", true, 30, true},
      {"q30.jpeg", true, 30, false},   {"q100.jpg", true, 100, false},
      {"none.jpg", false, 0, false},   {"q30again.jpg", true, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    class_picture holder(folder_with_system_devil());
    ASSERT_TRUE(holder.take_graphic(gradient(160, 120)));
    if (c.set) holder.set_quality(c.quality);
    ASSERT_EQ(holder.save(path(c.file)), 1);
    const int q = first_quantiser(read_file(path(c.file)));
    if (c.reduced) {
      EXPECT_GT(q, 5);
    } else {
      EXPECT_LE(q, 2);  // the library's default of 99
    }
    QImage back(path(c.file));
    EXPECT_EQ(back.size(), QSize(160, 120));
  }
}

TEST_F(PictureFiles, GifSavesItsFirstFrame) {
  // Two 8 × 8 frames: red, then green through a local colour table.
  const QByteArray pixels("\x02\x06\x84\x8f\xa9\xcb\xed\x5d\x00", 9);
  QByteArray gif("GIF89a\x08\x00\x08\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00", 19);
  gif += QByteArray(",\x00\x00\x00\x00\x08\x00\x08\x00\x00", 10) + pixels;
  gif += QByteArray(",\x00\x00\x00\x00\x08\x00\x08\x00\x80\x00\xff\x00\x00\x00\x00", 16) + pixels;
  gif += ';';
  ASSERT_TRUE(write_file(path("two.gif"), gif));
  ASSERT_EQ(QImageReader(path("two.gif")).imageCount(), 2);
  std::vector<QString> folders = {folder_without_devil()};
  if (devil_installed()) folders.push_back(folder_with_system_devil());
  for (const QString& folder : folders) {
    SCOPED_TRACE(folder.toStdString());
    class_picture holder(folder);
    ASSERT_EQ(holder.load(path("two.gif")), 1);
    ASSERT_EQ(holder.save(path("first.jpg")), 1);
    const QImage back(path("first.jpg"));
    ASSERT_EQ(back.size(), QSize(8, 8));
    EXPECT_NEAR(qRed(back.pixel(4, 4)), 255, 12);
    EXPECT_NEAR(qGreen(back.pixel(4, 4)), 0, 12);
  }
}

TEST(PictureHolder, ConstructionAndSetters) {
  class_picture holder(folder_without_devil());
  EXPECT_EQ(holder.width, 0u);
  EXPECT_FALSE(holder.quality_set || holder.thumbnail_mode || holder.keep_exif ||
               holder.exif_rotate || holder.exif_reset);
  EXPECT_EQ(holder.thumb_width, 100);
  EXPECT_EQ(holder.thumb_height, 80);
  EXPECT_EQ(holder.library_folder, folder_without_devil());
  holder.set_quality(70);
  EXPECT_TRUE(holder.quality_set);
  EXPECT_EQ(holder.quality, 70);
  holder.set_thumbnail_box(64, 48, Qt::black, Qt::red);
  EXPECT_EQ(holder.thumb_width, 64);
  EXPECT_EQ(holder.thumb_back, QColor(Qt::black));
  EXPECT_EQ(holder.thumb_frame, QColor(Qt::red));

  QImage graphic(7, 5, QImage::Format_RGB32);
  graphic.fill(Qt::green);
  EXPECT_TRUE(holder.take_graphic(graphic));
  EXPECT_EQ(holder.width, 7u);
  EXPECT_EQ(holder.height, 5u);
  QImage copy;
  EXPECT_EQ(holder.copy_to_bitmap(copy), 1);
  EXPECT_EQ(copy, graphic);
  QImage shown;
  EXPECT_TRUE(holder.draw_to_image(shown));
  EXPECT_EQ(shown, graphic);
}

TEST(PictureHolder, WorksUnderACommandLineApplication) {
  // Under a QCoreApplication there is no palette: the cell colours take their defaults.
  int argc = 1;
  char name[] = "picture_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  class_picture holder(folder_without_devil());
  EXPECT_EQ(holder.thumb_back, QColor(Qt::white));
  EXPECT_EQ(holder.thumb_frame, QColor(240, 240, 240));
}

TEST_F(PictureFiles, LargePictureBelowTheLimitLoadsWithoutDevil) {
  // 72 megapixels: more than Qt's readers take by default, well within the holder's limit.
  {
    QImage big(9000, 8000, QImage::Format_RGB32);
    big.fill(qRgb(0, 128, 255));
    ASSERT_TRUE(big.save(path("big.png")));
  }
  class_picture holder(folder_without_devil());
  ASSERT_EQ(holder.load(path("big.png")), 1);
  EXPECT_EQ(holder.width, 9000u);
  EXPECT_EQ(holder.height, 8000u);
}

// Pictures named in an 8-bit code page (Latin-1 "é", "ü": bytes that are no UTF-8) are read,
// turned by their EXIF orientation, made into thumbnails and saved through their names' own
// bytes, with and without DevIL.
TEST_F(PictureFiles, NamesInAnEightBitCodePageLoadTurnAndSave) {
  ASSERT_TRUE(gradient().save(path("p.png")));
  ASSERT_TRUE(gradient().save(path("p.bmp")));
  ASSERT_TRUE(write_jpeg(block_grid(), path("p.jpg")));
  set_orientation(path("p.jpg"), 6);  // turned a quarter: 48 × 32 is shown as 32 × 48
  const QByteArray folder = QFile::encodeName(dir_.path()) + "/";
  std::vector<QByteArray> made;
  // Made under a plain name, then given the Latin-1 one by its bytes.
  const auto latin = [&](const char* plain, const QByteArray& name) {
    EXPECT_EQ(std::rename(QFile::encodeName(path(plain)).constData(), (folder + name).constData()), 0);
    made.push_back(folder + name);
    return native_file_name::Decode(folder + name);
  };
  struct Case {
    QString file;
    int w, h;
  };
  const Case cases[] = {{latin("p.png", "caf\xe9.png"), 40, 30},
                        {latin("p.bmp", "caf\xe9.bmp"), 40, 30},
                        {latin("p.jpg", "\xe9t\xe9.jpg"), 32, 48}};
  const QString jpeg = cases[2].file;
  std::vector<QString> folders = {folder_without_devil()};
  if (devil_installed()) folders.push_back(folder_with_system_devil());
  for (const QString& library : folders) {
    for (const bool thumbnail : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(native_file_name::Displayed(c.file).toStdString() + " thumbnail=" +
                     std::to_string(thumbnail) + " folder=" + library.toStdString());
        message_recorder messages;
        class_picture holder(library);
        holder.set_exif_rotate(true);
        holder.set_thumbnail_mode(thumbnail);
        ASSERT_EQ(holder.load(c.file), 1);
        EXPECT_EQ(holder.width, unsigned(c.w));
        EXPECT_EQ(holder.height, unsigned(c.h));
        EXPECT_TRUE(messages.messages.empty());
      }
    }
    // Saved under Latin-1 names: the JPEG with its EXIF kept and its orientation reset.
    SCOPED_TRACE("save, folder=" + library.toStdString());
    class_picture holder(library);
    holder.set_keep_exif(true);
    holder.set_exif_rotate(true);
    holder.set_exif_reset(true);
    ASSERT_EQ(holder.load(jpeg), 1);
    holder.read_exif(jpeg);
    for (const QByteArray& name : {QByteArray("s\xfc.jpg"), QByteArray("s\xfc.png")}) {
      const QString target = native_file_name::Decode(folder + name);
      made.push_back(folder + name);
      ASSERT_EQ(holder.save(target), 1) << name.toStdString();
      class_picture again(library);
      ASSERT_EQ(again.load(target), 1) << name.toStdString();
      EXPECT_EQ(again.image.size(), QSize(32, 48)) << name.toStdString();
    }
    picture_exif saved;
    ASSERT_TRUE(saved.process_file(native_file_name::Decode(folder + "s\xfc.jpg")));
    EXPECT_EQ(saved.orientation(), 1L);
  }
  // Nothing of the saves is left beside the targets, and the folder can go.
  for (const QByteArray& name : made) ::unlink(name.constData());
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// A show's decode: at one of the decoder's scales, averaged down to the size shown as the rows
// come. It matches a smooth reduction of the scaled decode, keeps colours and places, and takes
// CMYK files too.
TEST_F(PictureFiles, ScaledDecodeAveragesDownToTheTargetAsItGoes) {
  QImage quarters(1600, 1200, QImage::Format_RGB32);
  const QRgb colours[4] = {qRgb(220, 30, 30), qRgb(30, 200, 40), qRgb(30, 40, 210), qRgb(230, 220, 30)};
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1600; ++x) quarters.setPixel(x, y, colours[(y / 600) * 2 + x / 800]);
  for (int x = 0; x < 1600; x += 7) quarters.setPixel(x, 300, qRgb(255, 255, 255));  // fine detail
  ASSERT_TRUE(write_jpeg(quarters, path("quarters.jpg")));

  QImage half;
  ASSERT_EQ(picture_jpeg::decode_scaled(path("quarters.jpg"), 2, half), picture_jpeg::outcome::decoded);
  EXPECT_EQ(half.size(), QSize(800, 600));
  QImage shown;
  ASSERT_EQ(picture_jpeg::decode_scaled(path("quarters.jpg"), 2, shown, QSize(523, 391)),
            picture_jpeg::outcome::decoded);
  ASSERT_EQ(shown.size(), QSize(523, 391));
  for (int i = 0; i < 4; ++i) {
    const QRgb got = shown.pixel(i % 2 ? 392 : 130, i / 2 ? 293 : 50);
    EXPECT_NEAR(qRed(got), qRed(colours[i]), 12) << i;
    EXPECT_NEAR(qGreen(got), qGreen(colours[i]), 12) << i;
    EXPECT_NEAR(qBlue(got), qBlue(colours[i]), 12) << i;
  }
  const QImage smooth = half.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  double difference = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      difference += std::abs(qGray(shown.pixel(x, y)) - qGray(smooth.pixel(x, y)));
  EXPECT_LT(difference / (shown.width() * shown.height()), 2.0);

  // Every shape of target, down to a single pixel, in its size and with the picture's mean.
  for (const QSize target : {QSize(1, 1), QSize(800, 1), QSize(1, 600), QSize(799, 599), QSize(800, 599), QSize(3, 2)}) {
    QImage small;
    ASSERT_EQ(picture_jpeg::decode_scaled(path("quarters.jpg"), 2, small, target), picture_jpeg::outcome::decoded);
    EXPECT_EQ(small.size(), target);
  }
  QImage one;
  ASSERT_EQ(picture_jpeg::decode_scaled(path("quarters.jpg"), 2, one, QSize(1, 1)), picture_jpeg::outcome::decoded);
  EXPECT_NEAR(qRed(one.pixel(0, 0)), (220 + 30 + 30 + 230) / 4, 6);

  ASSERT_TRUE(write_cmyk_jpeg(path("cmyk.jpg"), 400, 400, {255, 0, 0, 255}));
  QImage cmyk;
  ASSERT_EQ(picture_jpeg::decode_scaled(path("cmyk.jpg"), 2, cmyk, QSize(150, 150)), picture_jpeg::outcome::decoded);
  ASSERT_EQ(cmyk.size(), QSize(150, 150));
  EXPECT_NEAR(qRed(cmyk.pixel(75, 75)), 255, 10);
  EXPECT_NEAR(qGreen(cmyk.pixel(75, 75)), 0, 10);
}

namespace {

// A binary PNM of one colour with 16-bit samples (maxval 65535), as image editors write them by
// default: P6 (colour) or P5 (grey, which takes the red sample).
QByteArray sixteen_bit_pnm(int w, int h, QRgb colour, bool grey = false) {
  QByteArray bytes = QByteArray(grey ? "P5" : "P6") + "\n" + QByteArray::number(w) + " " +
                     QByteArray::number(h) + "\n65535\n";
  QByteArray pixel;
  for (int c : grey ? std::vector<int>{qRed(colour)}
                    : std::vector<int>{qRed(colour), qGreen(colour), qBlue(colour)})
    pixel += char(c) + QByteArray(1, char(c));  // big-endian: v * 257
  for (int i = 0; i < w * h; ++i) bytes += pixel;
  return bytes;
}

bool near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 3 && std::abs(qGreen(a) - qGreen(b)) < 3 &&
         std::abs(qBlue(a) - qBlue(b)) < 3;
}

}  // namespace

// The image library mis-sizes the pixels of a 16-bit PNM (its buffer is half what the picture
// needs); such a picture is read whole and in its colours all the same, also as list thumbnails
// made on many threads at once, as the list makes them.
TEST_F(PictureFiles, SixteenBitPnmPicturesReadWholeAlsoAsThumbnailsOnManyThreads) {
  struct sample {
    QString name;
    int width, height;
    QRgb colour;
    bool grey;
  };
  std::vector<sample> samples;
  for (int i = 0; i < 8; ++i)
    samples.push_back({QString("p%1.ppm").arg(i + 1), 300 + 10 * i, 200 + 7 * i,
                       qRgb(40 + 20 * i, 200 - 15 * i, 90), false});
  samples.push_back({"g.pgm", 330, 210, qRgb(120, 120, 120), true});
  samples.push_back({"big.ppm", 1000, 760, qRgb(10, 90, 250), false});
  for (const sample& s : samples) {
    QFile file(path(s.name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write(sixteen_bit_pnm(s.width, s.height, s.colour, s.grey)) > 0);
  }
  for (const QString& folder : {folder_with_system_devil(), folder_without_devil()}) {
    SCOPED_TRACE(folder.toStdString());
    for (const sample& s : samples) {
      SCOPED_TRACE(s.name.toStdString());
      message_recorder messages;
      class_picture holder(folder);
      ASSERT_EQ(holder.load(path(s.name)), 1);
      EXPECT_EQ(holder.image.size(), QSize(s.width, s.height));
      // The last row too: a half-sized buffer holds none of it.
      EXPECT_PRED2(near, holder.image.pixel(s.width - 1, s.height - 1), s.colour);
      EXPECT_PRED2(near, holder.image.pixel(s.width / 2, s.height / 2), s.colour);
      EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().toStdString();
    }
  }
  // Every thread makes every thumbnail, a few times over.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int round = 0; round < 3; ++round)
        for (const sample& s : samples) {
          picture_list_thumbnail::request wanted;
          wanted.path = path(s.name);
          wanted.library_folder = folder_with_system_devil();
          const picture_list_thumbnail::result made = picture_list_thumbnail::make(wanted);
          if (made.width != s.width || made.height != s.height || !made.messages.isEmpty() ||
              !near(made.cell.pixel(50, 40), s.colour))
            ++wrong;
        }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

// A JPEG cut short decodes with its missing part grey; the decoder's warning comes back to the
// caller instead of going to standard error.
TEST_F(PictureFiles, ACutJpegDecodesWholeWithTheDecodersWarning) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(gradient(300, 200).save(&buffer, "JPEG"));
  }
  QFile cut(path("cut.jpg"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  cut.write(bytes.left(bytes.size() / 2));
  cut.close();
  QImage image;
  QString warning;
  ASSERT_EQ(picture_jpeg::decode_whole(path("cut.jpg"), image, &warning), picture_jpeg::outcome::decoded);
  EXPECT_EQ(image.size(), QSize(300, 200));
  EXPECT_FALSE(warning.isEmpty());
  // Not a JPEG at all: left to other readers.
  ASSERT_TRUE(gradient().save(path("p.png")));
  EXPECT_EQ(picture_jpeg::decode_whole(path("p.png"), image, &warning), picture_jpeg::outcome::other);
}
