// jpeg2swf and bmp2avi run as Tavrolin runs them (working folder = the frame files' folder), and
// their output files parsed back.
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

#include <string>
#include <vector>

#include "slideshow/core/picture_test_camera.h"
#include "tools/avi_writer.h"
#include "tools/little_endian.h"
#include "tools/swf_writer.h"

namespace {

uint32_t u32(const QByteArray& b, qsizetype at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t u16(const QByteArray& b, qsizetype at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

QImage picture(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

QByteArray jpeg(const QImage& image, int quality = 90) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  writer.write(image);
  return bytes;
}

class Converters : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString path(const QString& name) const { return dir_.filePath(name); }
  void write(const QString& name, const QByteArray& bytes) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray read(const QString& name) {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  int run(const char* tool, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    p.start(QString(SUITE_DIR) + "/" + tool, args);
    if (!p.waitForFinished(60000)) return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
  QTemporaryDir dir_;
};

// SWF tags: code and body, from after the header.
struct Tag {
  int code;
  QByteArray body;
};
std::vector<Tag> swf_tags(const QByteArray& swf) {
  // Header: signature, version, length, then the stage rectangle (nbits in its first 5 bits),
  // rate and frame count.
  const int nbits = uint8_t(swf[8]) >> 3;
  qsizetype at = 8 + (5 + 4 * nbits + 7) / 8 + 4;
  std::vector<Tag> tags;
  while (at + 2 <= swf.size()) {
    const uint16_t head = u16(swf, at);
    at += 2;
    qsizetype length = head & 0x3F;
    if (length == 0x3F) {
      length = u32(swf, at);
      at += 4;
    }
    tags.push_back({head >> 6, swf.mid(at, length)});
    at += length;
    if (tags.back().code == 0) break;
  }
  return tags;
}

TEST_F(Converters, Jpeg2SwfWritesOneJpegBitmapAndOneShowFramePerFrame) {
  write("00000001.jpg", jpeg(picture(40, 30, qRgb(255, 0, 0))));
  write("00000002.jpg", jpeg(picture(60, 20, qRgb(0, 0, 255))));
  write("00000003.jpg", "not a picture");
  ASSERT_EQ(run("jpeg2swf", {"-o", path("show.swf"), "-r", "0.166666666666667", "00000001.jpg",
                             "00000002.jpg", "00000003.jpg"}),
            0);
  const QByteArray swf = read("show.swf");
  ASSERT_GT(swf.size(), 20);
  EXPECT_EQ(swf.left(3), "FWS");
  EXPECT_EQ(u32(swf, 4), uint32_t(swf.size()));
  const int nbits = uint8_t(swf[8]) >> 3;
  const qsizetype after_rect = 8 + (5 + 4 * nbits + 7) / 8;
  EXPECT_EQ(u16(swf, after_rect), 43);     // 1/6 frame a second in 8.8 fixed point
  EXPECT_EQ(u16(swf, after_rect + 2), 2);  // the unreadable frame is left out
  int bitmaps = 0, frames = 0;
  QByteArray first_bitmap;
  const auto tags = swf_tags(swf);
  for (const Tag& t : tags) {
    if (t.code == 21 && bitmaps++ == 0) first_bitmap = t.body.mid(2);
    if (t.code == 1) ++frames;
  }
  EXPECT_EQ(bitmaps, 2);
  EXPECT_EQ(frames, 2);
  ASSERT_FALSE(tags.empty());
  EXPECT_EQ(tags.back().code, 0);
  EXPECT_EQ(first_bitmap, read("00000001.jpg"));  // stored as it is without -q
}

TEST_F(Converters, Jpeg2SwfStageAndQuality) {
  write("00000001.jpg", jpeg(picture(40, 30, qRgb(255, 0, 0)), 100));
  write("00000002.jpg", jpeg(picture(60, 20, qRgb(0, 0, 255)), 100));
  int w = 0, h = 0;
  struct Case {
    QStringList options;
    int stage_w, stage_h;
  };
  // Without -f the stage holds the largest frame; with -f it is the first frame's size; -X and
  // -Y give it outright.
  for (const Case& c : {Case{{}, 60, 30}, Case{{"-f"}, 40, 30}, Case{{"-X", "64", "-Y", "48"}, 64, 48},
                        Case{{"-f", "-X", "64", "-Y", "48"}, 64, 48}, Case{{"-X", "30", "-Y", "30"}, 30, 30}}) {
    ASSERT_EQ(run("jpeg2swf", QStringList{"-o", path("s.swf"), "-r", "1"} + c.options +
                                  QStringList{"00000001.jpg", "00000002.jpg"}),
              0);
    const QByteArray swf = read("s.swf");
    const int nbits = uint8_t(swf[8]) >> 3;
    // Stage rectangle: xmin, xmax, ymin, ymax of nbits each, in twips.
    auto field = [&](int index) {
      uint32_t v = 0;
      for (int i = 0; i < nbits; ++i) {
        const int bit = 5 + index * nbits + i;
        v = v << 1 | ((uint8_t(swf[8 + bit / 8]) >> (7 - bit % 8)) & 1);
      }
      return int(v);
    };
    EXPECT_EQ(field(1) / 20, c.stage_w) << c.options.join(" ").toStdString();
    EXPECT_EQ(field(3) / 20, c.stage_h) << c.options.join(" ").toStdString();
  }
  ASSERT_EQ(run("jpeg2swf", {"-o", path("q.swf"), "-q", "20", "-r", "1", "00000001.jpg"}), 0);
  for (const Tag& t : swf_tags(read("q.swf")))
    if (t.code == 21) {
      EXPECT_LT(t.body.size() - 2, read("00000001.jpg").size());  // re-encoded at quality 20
      EXPECT_TRUE(swf::jpeg_size(t.body.mid(2).toStdString(), w, h));
      EXPECT_EQ(w, 40);
    }
}

// A camera photo as a frame (45 megapixels: more than Qt reads by default) is re-encoded at
// the quality asked, not left out.
TEST_F(Converters, Jpeg2SwfReencodesACameraPhoto) {
  ASSERT_TRUE(picture_camera::write_jpeg(path("00000001.jpg"), 8256, 5504, qRgb(30, 140, 220)));
  ASSERT_EQ(run("jpeg2swf", {"-o", path("c.swf"), "-q", "50", "-r", "1", "00000001.jpg"}), 0);
  int frames = 0, w = 0, h = 0;
  for (const Tag& t : swf_tags(read("c.swf")))
    if (t.code == 21 && swf::jpeg_size(t.body.mid(2).toStdString(), w, h)) ++frames;
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(QSize(w, h), QSize(8256, 5504));
}

// A SWF RECT at byte offset at: xmin, xmax, ymin, ymax in pixels (twips / 20).
std::array<int, 4> rect_at(const QByteArray& bytes, qsizetype at) {
  const int nbits = uint8_t(bytes[at]) >> 3;
  std::array<int, 4> out{};
  for (int index = 0; index < 4; ++index) {
    int32_t v = 0;
    for (int i = 0; i < nbits; ++i) {
      const int bit = 5 + index * nbits + i;
      v = v << 1 | ((uint8_t(bytes[at + bit / 8]) >> (7 - bit % 8)) & 1);
    }
    if (nbits > 0 && (v >> (nbits - 1)) & 1) v -= int32_t(1) << nbits;  // signed
    out[size_t(index)] = v / 20;
  }
  return out;
}

TEST(SwfWriter, FramesLargerThanAGivenStageShrinkIntoItCentred) {
  const QByteArray red = jpeg(picture(60, 20, qRgb(255, 0, 0)), 90);
  const QByteArray small = jpeg(picture(10, 10, qRgb(0, 0, 255)), 90);
  std::vector<swf::Frame> frames(2);
  frames[0] = {red.toStdString(), 60, 20};
  frames[1] = {small.toStdString(), 10, 10};
  swf::MovieOptions options;
  options.stage_width = 30;
  options.stage_height = 30;
  const QByteArray movie = QByteArray::fromStdString(swf::build_movie(frames, options));
  std::vector<std::array<int, 4>> shapes;
  for (const Tag& t : swf_tags(movie))
    if (t.code == 2) shapes.push_back(rect_at(t.body, 2));  // after the shape id
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0], (std::array<int, 4>{0, 30, 10, 20}));   // 60 × 20 → 30 × 10, centred
  EXPECT_EQ(shapes[1], (std::array<int, 4>{10, 20, 10, 20}));  // smaller: own size, centred
}

TEST_F(Converters, Jpeg2SwfRefusesMissingOptionsOrFrames) {
  EXPECT_EQ(run("jpeg2swf", {"-o", path("x.swf"), "00000001.jpg"}), 1);  // no rate
  EXPECT_EQ(run("jpeg2swf", {"-o", path("x.swf"), "-r", "1", "missing.jpg"}), 1);
  EXPECT_FALSE(QFile::exists(path("x.swf")));
}

struct AviChunk {
  QByteArray id;
  qsizetype body;  // offset of the body
  uint32_t size;
};
// The chunks directly inside a list body from..to.
std::vector<AviChunk> chunks(const QByteArray& b, qsizetype from, qsizetype to) {
  std::vector<AviChunk> out;
  while (from + 8 <= to) {
    const uint32_t size = u32(b, from + 4);
    out.push_back({b.mid(from, 4), from + 8, size});
    from += 8 + size + (size % 2);
  }
  return out;
}

struct AviSummary {
  uint32_t total_frames = 0, streams = 0, width = 0, height = 0, rate = 0, scale = 0;
  QByteArray compression;
  std::vector<AviChunk> movi;
  int index_entries = 0;
};
AviSummary summarise(const QByteArray& avi) {
  AviSummary s;
  EXPECT_EQ(avi.left(4), "RIFF");
  EXPECT_EQ(u32(avi, 4) + 8, uint32_t(avi.size()));
  EXPECT_EQ(avi.mid(8, 4), "AVI ");
  for (const AviChunk& c : chunks(avi, 12, avi.size())) {
    const QByteArray type = avi.mid(c.body, 4);
    if (c.id == "LIST" && type == "hdrl") {
      for (const AviChunk& h : chunks(avi, c.body + 4, c.body + c.size)) {
        if (h.id == "avih") {
          s.total_frames = u32(avi, h.body + 16);
          s.streams = u32(avi, h.body + 24);
          s.width = u32(avi, h.body + 32);
          s.height = u32(avi, h.body + 36);
        }
        if (h.id == "LIST" && s.rate == 0) {  // the first stream: video
          for (const AviChunk& l : chunks(avi, h.body + 4, h.body + h.size)) {
            if (l.id == "strh") {
              s.scale = u32(avi, l.body + 20);
              s.rate = u32(avi, l.body + 24);
            }
            if (l.id == "strf") s.compression = avi.mid(l.body + 16, 4);
          }
        }
      }
    }
    if (c.id == "LIST" && type == "movi") s.movi = chunks(avi, c.body + 4, c.body + c.size);
    if (c.id == "idx1") s.index_entries = int(c.size / 16);
  }
  return s;
}

TEST_F(Converters, Bmp2AviUncompressedFramesInTheirNumberOrder) {
  for (int n = 1; n <= 3; ++n) picture(32, 24, qRgb(n * 60, 0, 0)).save(path(QString("clp%1.bmp").arg(n, 5, 10, QChar('0'))));
  picture(32, 24, 0).save(path("clp00005.bmp"));  // after a gap: not read
  ASSERT_EQ(run("bmp2avi", {"-i", "clp", "-o", path("clip"), "-k", "10", "-f", "2"}), 0);
  const AviSummary s = summarise(read("clip.avi"));
  EXPECT_EQ(s.total_frames, 3u);
  EXPECT_EQ(s.streams, 1u);
  EXPECT_EQ(s.width, 32u);
  EXPECT_EQ(s.height, 24u);
  EXPECT_EQ(double(s.rate) / s.scale, 2.0);
  EXPECT_EQ(s.compression, QByteArray(4, '\0'));
  ASSERT_EQ(s.movi.size(), 3u);
  const QByteArray avi = read("clip.avi");
  for (const AviChunk& c : s.movi) {
    EXPECT_EQ(c.id, "00db");
    EXPECT_EQ(c.size, 32u * 3 * 24);
  }
  // Bottom-up BGR: the first bytes of frame 2 are its colour (120, 0, 0) as B, G, R.
  EXPECT_EQ(uint8_t(avi[s.movi[1].body + 2]), 120);
  EXPECT_EQ(uint8_t(avi[s.movi[1].body]), 0);
  EXPECT_EQ(s.index_entries, 3);
}

TEST_F(Converters, Bmp2AviMjpegWithSound) {
  picture(32, 24, qRgb(0, 200, 0)).save(path("clp00001.bmp"));
  picture(64, 48, qRgb(0, 0, 200)).save(path("clp00002.bmp"));  // scaled to the first frame
  // One second of 8 kHz 8-bit mono PCM.
  QByteArray wav = "RIFF";
  QByteArray fmt;
  auto put32 = [](QByteArray& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.append(char(v >> (8 * i))); };
  auto put16 = [](QByteArray& b, uint32_t v) { for (int i = 0; i < 2; ++i) b.append(char(v >> (8 * i))); };
  put16(fmt, 1); put16(fmt, 1); put32(fmt, 8000); put32(fmt, 8000); put16(fmt, 1); put16(fmt, 8);
  QByteArray body = "WAVEfmt ";
  put32(body, 16);
  body += fmt + "data";
  put32(body, 8000);
  body += QByteArray(8000, char(128));
  put32(wav, uint32_t(body.size()));
  wav += body;
  write("music.wav", wav);
  ASSERT_EQ(run("bmp2avi", {"-i", "clp", "-o", path("clip"), "-k", "10", "-q", "200", "-f", "1", "-w",
                            path("music.wav")}),
            0);
  const AviSummary s = summarise(read("clip.avi"));
  EXPECT_EQ(s.total_frames, 2u);
  EXPECT_EQ(s.streams, 2u);
  EXPECT_EQ(s.compression, "MJPG");
  const QByteArray avi = read("clip.avi");
  int video = 0;
  uint32_t audio_bytes = 0;
  for (const AviChunk& c : s.movi) {
    if (c.id == "00dc") {
      ++video;
      EXPECT_EQ(avi.mid(c.body, 2), QByteArray("\xFF\xD8", 2));
      QImage frame;
      ASSERT_TRUE(frame.loadFromData(avi.mid(c.body, c.size), "JPEG"));
      EXPECT_EQ(frame.size(), QSize(32, 24));
    }
    if (c.id == "01wb") audio_bytes += c.size;
  }
  EXPECT_EQ(video, 2);
  EXPECT_EQ(audio_bytes, 8000u);
}

TEST_F(Converters, Bmp2AviWithoutFramesWritesNothing) {
  EXPECT_EQ(run("bmp2avi", {"-i", "clp", "-o", path("clip"), "-k", "10", "-f", "1"}), 1);
  EXPECT_FALSE(QFile::exists(path("clip.avi")));
  EXPECT_EQ(run("bmp2avi", {"-i", "clp", "-o", path("clip"), "-f"}), 1);  // value missing
}

// A conversion that fails keeps an earlier output byte for byte and leaves nothing beside it.
TEST_F(Converters, FailuresKeepTheEarlierOutput) {
  write("clip.avi", "earlier clip");
  write("movie.swf", "earlier movie");
  picture(32, 24, qRgb(0, 200, 0)).save(path("clp00001.bmp"));
  write("clp00002.bmp", "not a picture");
  EXPECT_EQ(run("bmp2avi", {"-i", "clp", "-o", path("clip"), "-k", "10", "-f", "1"}), 1);
  EXPECT_EQ(run("jpeg2swf", {"-o", path("movie.swf"), "-r", "1", "clp00002.bmp"}), 1);
  EXPECT_EQ(read("clip.avi"), "earlier clip");
  EXPECT_EQ(read("movie.swf"), "earlier movie");
  EXPECT_EQ(QDir(dir_.path()).entryList(QStringList{"clip*", "movie*"}, QDir::Files | QDir::Hidden),
            (QStringList{"clip.avi", "movie.swf"}));
}

// A noisy picture, whose JPEG and BMP forms are both large.
QImage noise(int w, int h, uint32_t seed) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      image.setPixel(x, y, seed >> 8);
    }
  return image;
}

// The names in the folder that start with the output's name: the output and any temporary
// beside it.
QStringList OutputsBeside(const QString& folder, const QString& name) {
  return QDir(folder).entryList(QStringList{name + "*"}, QDir::Files | QDir::Hidden, QDir::Name);
}

// A run of each converter into the folder: jpeg2swf from the JPEG frames named, bmp2avi from
// the clp*.bmp frames there.
struct ConverterRun {
  const char* tool;
  QStringList args;
  const char* output;
};
std::vector<ConverterRun> Runs(const QString& folder, const QStringList& jpeg_frames) {
  return {{"jpeg2swf", QStringList{"-o", folder + "movie.swf", "-r", "1"} + jpeg_frames, "movie.swf"},
          {"bmp2avi", {"-i", "clp", "-o", folder + "clip", "-f", "1"}, "clip.avi"}};
}

// A converter ended by a write beyond the file-size limit (SIGXFSZ at its default, as a limit
// set for a whole creation ends it) takes its temporary file along; the earlier output stays.
TEST_F(Converters, EndedAtTheFileSizeLimitTheyLeaveNoTemporaryFile) {
  for (int i = 1; i <= 3; ++i) {
    write(QString("0000000%1.jpg").arg(i), jpeg(noise(200, 150, uint32_t(i))));
    noise(200, 150, uint32_t(i)).save(path(QString("clp0000%1.bmp").arg(i)));
  }
  write("movie.swf", "earlier movie");
  write("clip.avi", "earlier clip");
  for (const ConverterRun& c : Runs(dir_.path() + "/", {"00000001.jpg", "00000002.jpg", "00000003.jpg"})) {
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    p.setChildProcessModifier([] {
      struct rlimit limit {};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 20000;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::signal(SIGXFSZ, SIG_DFL);
    });
    p.start(QString(SUITE_DIR) + "/" + c.tool, c.args);
    ASSERT_TRUE(p.waitForFinished(60000)) << c.tool;
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << c.tool;
    EXPECT_EQ(OutputsBeside(dir_.path(), c.output), QStringList{c.output}) << c.tool;
  }
  EXPECT_EQ(read("movie.swf"), "earlier movie");
  EXPECT_EQ(read("clip.avi"), "earlier clip");
}

// SIGTERM while bmp2avi writes the clip: it waits for its third frame (a pipe nobody writes), its
// temporary file already holding the first two, when the signal comes.
TEST_F(Converters, Bmp2AviEndedBySigtermLeavesNoTemporaryFile) {
  picture(32, 24, qRgb(0, 200, 0)).save(path("clp00001.bmp"));
  picture(32, 24, qRgb(0, 0, 200)).save(path("clp00002.bmp"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("clp00003.bmp")).constData(), 0600), 0);
  QProcess p;
  p.setWorkingDirectory(dir_.path());
  p.start(QString(SUITE_DIR) + "/bmp2avi", {"-i", "clp", "-o", path("clip"), "-f", "1"});
  ASSERT_TRUE(p.waitForStarted());
  QStringList beside;
  QDeadlineTimer limit(30000);
  while (beside.isEmpty() && !limit.hasExpired()) {
    ::usleep(1000);
    beside = OutputsBeside(dir_.path(), "clip.avi.");
  }
  ASSERT_EQ(beside.size(), 1);  // the temporary file
  // Its first two frames are in before the signal.
  const auto holds_two_frames = [&] { return QFileInfo(path(beside[0])).size() >= 2 * 32 * 24 * 3; };
  while (!holds_two_frames() && !limit.hasExpired()) ::usleep(1000);
  ASSERT_TRUE(holds_two_frames());
  ::kill(pid_t(p.processId()), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
  EXPECT_TRUE(OutputsBeside(dir_.path(), "clip.avi").isEmpty());
}

// A converter killed outright (SIGKILL, here from strace as it is about to rename its finished
// temporary over the output) cannot remove its temporary; the next run for the same output
// removes it, since no living writer holds it, and leaves nothing of its own. The earlier output
// stays until then.
TEST_F(Converters, TheNextRunRemovesTheTemporaryOfAKilledOne) {
  if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
  write("00000001.jpg", jpeg(noise(64, 48, 7)));
  picture(32, 24, qRgb(0, 200, 0)).save(path("clp00001.bmp"));
  write("movie.swf", "earlier movie");
  write("clip.avi", "earlier clip");
  for (const ConverterRun& c : Runs(dir_.path() + "/", {"00000001.jpg"})) {
    QProcess killed;
    killed.setWorkingDirectory(dir_.path());
    killed.start("/usr/bin/strace", QStringList{"-qq", "-o", "/dev/null", "-e", "trace=rename", "-e",
                                                "inject=rename:signal=SIGKILL:when=1",
                                                QString(SUITE_DIR) + "/" + c.tool} + c.args);
    ASSERT_TRUE(killed.waitForFinished(60000)) << c.tool;
    EXPECT_NE(killed.exitCode(), 0) << c.tool;
    EXPECT_EQ(OutputsBeside(dir_.path(), c.output).size(), 2) << c.tool << ": the temporary stays";
    EXPECT_EQ(read(c.output).left(7), QByteArray("earlier")) << c.tool;
    EXPECT_EQ(run(c.tool, c.args), 0) << c.tool;
    EXPECT_EQ(OutputsBeside(dir_.path(), c.output), QStringList{c.output}) << c.tool;
  }
}

// A picture shown for several frames is one file named again (a hard link): each of its frames
// is the same chunk, and the clip is as long as the names.
TEST_F(Converters, Bmp2AviTakesLinkedFramesAsTheSameFrame) {
  picture(32, 24, qRgb(200, 0, 0)).save(path("clp00001.bmp"));
  for (const char* name : {"clp00002.bmp", "clp00003.bmp"})
    ASSERT_EQ(::link(QFile::encodeName(path("clp00001.bmp")).constData(), QFile::encodeName(path(name)).constData()), 0);
  picture(32, 24, qRgb(0, 0, 200)).save(path("clp00004.bmp"));
  for (const char* quality : {"", "200"}) {
    QStringList args{"-i", "clp", "-o", path("clip"), "-f", "1"};
    if (*quality) args << "-q" << quality;
    ASSERT_EQ(run("bmp2avi", args), 0) << quality;
    const QByteArray avi = read("clip.avi");
    const AviSummary s = summarise(avi);
    EXPECT_EQ(s.total_frames, 4u);
    ASSERT_EQ(s.movi.size(), 4u);
    EXPECT_EQ(avi.mid(s.movi[1].body, s.movi[1].size), avi.mid(s.movi[0].body, s.movi[0].size));
    EXPECT_EQ(avi.mid(s.movi[2].body, s.movi[2].size), avi.mid(s.movi[0].body, s.movi[0].size));
    EXPECT_NE(avi.mid(s.movi[3].body, s.movi[3].size), avi.mid(s.movi[0].body, s.movi[0].size));
  }
}

TEST(WavReading, PcmOnlyAndCutShortFilesKeepWhatTheyHave) {
  auto wav = [](uint16_t format, uint32_t declared, const std::string& data) {
    std::string b = "RIFF0000WAVEfmt ";
    auto p32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i))); };
    auto p16 = [&](uint32_t v) { for (int i = 0; i < 2; ++i) b.push_back(char(v >> (8 * i))); };
    p32(16); p16(format); p16(1); p32(8000); p32(8000); p16(1); p16(8);
    b += "data";
    p32(declared);
    return b + data;
  };
  avi::Audio audio;
  EXPECT_TRUE(avi::parse_wav(wav(1, 4, "abcd"), audio));
  EXPECT_EQ(audio.data, "abcd");
  EXPECT_TRUE(avi::parse_wav(wav(1, 100, "abc"), audio));  // cut short
  EXPECT_EQ(audio.data, "abc");
  EXPECT_FALSE(avi::parse_wav(wav(85, 4, "abcd"), audio));  // compressed sound
  EXPECT_FALSE(avi::parse_wav("RIFF", audio));
  EXPECT_FALSE(avi::parse_wav(std::string(100, 'x'), audio));
}

// The main header's bytes per second (video and sound together) stays within its 32 bits
// however large a rate a WAV header declares.
TEST(AviHeader, BytesPerSecondStaysWithinThirtyTwoBits) {
  avi::Audio audio;
  audio.format = std::string("\x01\x00\x01\x00\x40\x1f\x00\x00\xff\xff\xff\xff\x01\x00\x08\x00", 16);
  audio.data = "abcd";
  avi::Format format;
  format.width = 2;
  format.height = 2;
  format.audio = &audio;
  const std::string clip = avi::build_clip(format, {std::string(16, '\x7f')});
  const size_t avih = clip.find("avih");
  ASSERT_NE(avih, std::string::npos);
  EXPECT_EQ(little_endian::get32(clip, avih + 12), 0xFFFFFFFFu);
}

}  // namespace

// A clip whose sizes or index offsets would pass 32 bits cannot be written as one AVI file.
TEST(AviLimits, ClipsThatPassFourGigabytesDoNotFit) {
  struct Case {
    uint64_t frame_bytes, frame_count, audio_bytes;
    bool fits;
  };
  const uint64_t kFourGb = 0x100000000ull;
  const Case cases[] = {
      {1440000ull * 600, 600, 0, true},                // 100 pictures of 800 × 600, six frames each
      {1440000ull * 2983, 2983, 0, false},             // 2983 such frames pass 4 GB
      {kFourGb - 2000, 1, 0, false},                   // one frame, no room for the headers
      {1000, 10, kFourGb, false},                      // the sound alone passes it
      {kFourGb / 2, 1000, kFourGb / 2 - 1000000, true},
      {0, 200000000, 0, false},                        // the chunk headers and index alone
  };
  for (const Case& c : cases)
    EXPECT_EQ(avi::clip_fits(c.frame_bytes, c.frame_count, c.audio_bytes), c.fits)
        << c.frame_bytes << " bytes in " << c.frame_count << " frames, sound " << c.audio_bytes;
}
