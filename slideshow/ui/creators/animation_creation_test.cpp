/*
 * Tests for the animation creators. The pure text builders (colour, rate, converter command lines,
 * HTML page) and the GIF quantising are checked on fixed values. The Creators fixture gives each
 * test a temporary folder of pictures with a settings folder beside them, and a progress reporter
 * that records each step and can answer STOP at a chosen one. It also captures the picture
 * holder's messages. Most SWF and AVI tests replace the converter with a Runner lambda that
 * records its call and writes a whole file at the "-o" name; one test uses shell scripts that
 * fail, and the last runs the real converters from SUITE_DIR.
 */
#include "slideshow/ui/creators/animation_creation.h"
#include "slideshow/ui/creators/show_creation.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <QSet>
#include <sys/stat.h>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "slideshow/core/picture_messages.h"
#include "slideshow/ui/creators/gif_animation.h"

namespace animation_creation {
namespace {

// Only hex digits 2..7 of the eight are read and their byte pairs reversed: 0x00FF8000 gives
// "00FF8000", so red "00", green "80", blue "FF" make "#0080FF"; the top byte of 0xFFFFFFFF is
// simply dropped.
TEST(AnimationTexts, ColorToHtmlGivesRedGreenBlue) {
  struct Case {
    uint32_t colour;
    const char* html;
  };
  for (const Case& c : {Case{0x00FF8000, "#0080FF"}, Case{0, "#000000"}, Case{255, "#FF0000"},
                        Case{0x00123456, "#563412"}, Case{0xFFFFFFFF, "#FFFFFF"}})
    EXPECT_EQ(ColorToHtml(c.colour), c.html) << c.colour;
}

// The frames are kept as palette indices: every colour maps to its nearest web palette entry,
// exactly as the per-pixel rule gives it.
TEST(GifFrames, QuantisingFollowsTheNearestWebColour) {
  // Three rows whose channels run through all 256 values in different orders, so each component's
  // full range is tried against the palette.
  QImage image(256, 3, QImage::Format_RGB32);
  for (int x = 0; x < 256; ++x) {
    image.setPixel(x, 0, qRgb(x, 255 - x, (x * 7) % 256));
    image.setPixel(x, 1, qRgb(x, x, x));
    image.setPixel(x, 2, qRgb((x * 13) % 256, (x * 29) % 256, 255 - x));
  }
  gif_animation::Frame frame;
  gif_animation::Quantise(image, frame);
  ASSERT_EQ(frame.width, 256);
  ASSERT_EQ(frame.height, 3);
  // One palette index per pixel, row by row: 256 × 3 = 768, and pixel (x, y) is at y * 256 + x.
  ASSERT_EQ(frame.indices.size(), 768u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 256; ++x) {
      const QRgb c = image.pixel(x, y);
      EXPECT_EQ(frame.indices[size_t(y * 256 + x)], gif_animation::WebPaletteIndex(qRed(c), qGreen(c), qBlue(c)));
    }
  // Two fixed points of the palette order; white is its last entry, which the transparency test
  // below relies on.
  EXPECT_EQ(gif_animation::WebPaletteIndex(255, 255, 255), 215);
  EXPECT_EQ(gif_animation::WebPaletteIndex(26, 25, 0), 36);
}

TEST(AnimationTexts, RatesAndNumbers) {
  // Fifteen significant digits: 1000 / 6000 = 0.1666… rounds to 0.166666666666667, and whole rates
  // lose their zeros ("1", not "1.00000000000000").
  EXPECT_EQ(RateText(1000.0 / 6000), "0.166666666666667");
  EXPECT_EQ(RateText(1.0), "1");
  EXPECT_EQ(RateText(2.0), "2");
  // Only a whole number is taken; "2.5" and the empty text fall back to the given default.
  EXPECT_EQ(show_creation::number_or("20", 0), 20);
  EXPECT_EQ(show_creation::number_or("abc", 7), 7);
  EXPECT_EQ(show_creation::number_or("2.5", 7), 7);
  EXPECT_EQ(show_creation::number_or("", 800), 800);
}

TEST(AnimationTexts, ConverterCommandLines) {
  // The frame paths carry folders, but only their file names reach jpeg2swf, which runs inside the
  // frame folder.
  const QStringList frames{"/s/00000001.jpg", "/s/00000002.jpg"};
  // No compression, no size limit and an empty stage: just "-o", "-r" and the names.
  EXPECT_EQ(SwfArguments("/o/show.swf", false, 0, 0.5, false, true, frames),
            (QStringList{"-o", "/o/show.swf", "-r", "0.5", "00000001.jpg", "00000002.jpg"}));
  // Compression 30 becomes quality 100 - 30 = 70; a limited size without kept proportions adds
  // "-f".
  EXPECT_EQ(SwfArguments("/o/show.swf", true, 30, 1.0 / 6, true, false, frames),
            (QStringList{"-o", "/o/show.swf", "-q", "70", "-r", "0.166666666666667", "-f",
                         "00000001.jpg", "00000002.jpg"}));
  // The page's size box becomes the stage.
  EXPECT_EQ(SwfArguments("/o/show.swf", false, 0, 1, true, true, frames, QSize(640, 480)),
            (QStringList{"-o", "/o/show.swf", "-r", "1", "-X", "640", "-Y", "480", "00000001.jpg",
                         "00000002.jpg"}));
  // Size limited but proportions kept: no -f.
  EXPECT_FALSE(SwfArguments("/o/s.swf", false, 0, 1, true, true, frames).contains("-f"));

  // The output goes without its extension (bmp2avi adds ".avi"), and compression is multiplied by
  // ten: 20 gives "-q 200".
  EXPECT_EQ(AviArguments("/o/clip.avi", false, 0, 1, QString()),
            (QStringList{"-i", "clp", "-o", "/o/clip", "-k", "10", "-f", "1"}));
  // completeBaseName keeps all but the last suffix ("my.clip"); the ".Wav" ending is matched
  // without regard to case.
  EXPECT_EQ(AviArguments("/o/my.clip.avi", true, 20, 2, "/m/song.Wav"),
            (QStringList{"-i", "clp", "-o", "/o/my.clip", "-k", "10", "-q", "200", "-f", "2", "-w",
                         "/m/song.Wav"}));
  // A music file that is no WAV adds nothing: the same eight words as without music.
  EXPECT_EQ(AviArguments("/o/clip.avi", false, 0, 1, "/m/song.mp3").size(), 8);
  EXPECT_EQ(UpdaterArguments("/o/s.swf"), (QStringList{"-a", "/o/s.swf"}));
}

TEST(AnimationTexts, HtmlPageHasItsFifteenLines) {
  // Splitting on LF gives sixteen pieces: fifteen lines ending in CR and an empty piece after the
  // last CR LF.
  const QByteArray page = SwfHtmlPage("/out/my show.swf", "640", "480", 0x00FF8000, true);
  const QList<QByteArray> lines = page.split('\n');
  ASSERT_EQ(lines.size(), 16);  // fifteen lines, each ending with CR LF
  EXPECT_TRUE(lines.last().isEmpty());
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << i;
  EXPECT_EQ(lines[0], "<html>\r");
  EXPECT_EQ(lines[1], "<head><title>/out/my show.swf</title></head>\r");
  EXPECT_EQ(lines[4], "    WIDTH=\"640\" HEIGHT=\"480\" \r");
  EXPECT_TRUE(lines[5].startsWith("    CODEBASE=\"") && lines[5].contains("version=5,0,0,0"));
  // The movie address is percent-encoded (the space becomes %20) while the title above kept the
  // name as it was.
  EXPECT_EQ(lines[6], "  <PARAM NAME=\"MOVIE\" VALUE=\"my%20show.swf\">\r");
  EXPECT_EQ(lines[9], "  <PARAM NAME=\"BGCOLOR\" VALUE=\"#0080FF\">\r");
  EXPECT_EQ(lines[10], "  <PARAM NAME=\"LOOP\" VALUE=\"true\">\r");
  EXPECT_TRUE(lines[11].startsWith("<EMBED SRC=\"my%20show.swf\" WIDTH=\"640\" HEIGHT=\"480\" LOOP=\"true\" QUALITY=\"high\" PLUGINSPAGE=\""));
  EXPECT_TRUE(lines[11].endsWith("\" TYPE=\"application/x-shockwave-flash\"></EMBED>\r"));
  EXPECT_EQ(lines[14], "</html>\r");
  // The file name is an address: characters that would end the attribute or change what the
  // address names are percent-encoded; the title shows the name as text.
  struct Case {
    const char* file;
    const char* address;
  };
  // Each character that would end the attribute, start a fragment or query, or begin a percent
  // escape is encoded in both the PARAM and the EMBED address.
  for (const Case& c : {Case{"/out/a\"b.swf", "a%22b.swf"}, Case{"/out/#1?.swf", "%231%3F.swf"},
                        Case{"/out/100%.swf", "100%25.swf"}, Case{"/out/<&>.swf", "%3C%26%3E.swf"}}) {
    const QByteArray quoted = SwfHtmlPage(c.file, "800", "600", 0, false);
    EXPECT_TRUE(quoted.contains(QByteArray("VALUE=\"") + c.address + "\"")) << c.file;
    EXPECT_TRUE(quoted.contains(QByteArray("SRC=\"") + c.address + "\"")) << c.file;
    EXPECT_TRUE(quoted.contains("LOOP=\"false\""));
  }
  // The title is escaped as HTML text, not percent-encoded: the quote becomes &quot;.
  EXPECT_TRUE(SwfHtmlPage("/out/a\"b.swf", "800", "600", 0, false).contains("<title>/out/a&quot;b.swf</title>"));
}

// The inode number of a file, or 0 when stat fails; frame names that share one give the number of
// distinct files behind hard links.
uint64_t ino(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? uint64_t(info.st_ino) : 0;
}

// A list of pictures in a folder of their own, with the creators' settings folder beside them.
class Creators : public testing::Test {
 protected:
  // The message sink is swapped for one that collects the holder's messages and restored in
  // TearDown; program_folder is the suite folder, where the real converters lie.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath("settings");
    previous_sink_ = picture_messages::set_sink([this](const QString& m) { messages_ << m; });
    job_.settings_folder = dir_.filePath("settings") + "/";
    job_.program_folder = QString(SUITE_DIR) + "/";
    // A library folder that does not exist.
    job_.library_folder = dir_.filePath("no-library");
    progress_.show = [this](bool stoppable) { shown_stoppable_ = stoppable; };
    // Step n answers "go on" while n < stop_at_: with stop_at_ = 2 the first step goes on and the
    // second stops; -1 never stops.
    progress_.step = [this](const QString& s) {
      steps_ << s;
      return stop_at_ < 0 || steps_.size() < stop_at_;
    };
    progress_.hide = [this] { ++hidden_; };
  }
  void TearDown() override { picture_messages::set_sink(previous_sink_); }

  // count pictures of 30 × 20; the one at `missing` (if any) names no file.
  void MakeList(int count, int missing = -1) {
    // Picture i is filled with its own colour, shown for 1000 × (i + 1) + 500 ms (item 0: 1500 ms)
    // with background colour i; the missing one is still listed.
    for (int i = 0; i < count; ++i) {
      const QString path = dir_.filePath(QString("p%1.png").arg(i));
      if (i != missing) {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(qRgb(10 * i, 255 - 10 * i, 0));
        ASSERT_TRUE(image.save(path));
      }
      job_.items.push_back({path, 1000 * (i + 1) + 500, uint32_t(i)});
    }
  }
  QStringList SettingsFiles() const { return QDir(job_.settings_folder).entryList(QDir::Files); }

  QTemporaryDir dir_;
  AnimationJob job_;
  Progress progress_;
  QStringList steps_;
  QStringList messages_;
  int stop_at_ = -1;  // the step (1-based) that reports STOP
  bool shown_stoppable_ = false;
  int hidden_ = 0;
  picture_messages::sink previous_sink_;
};

struct GifInfo {
  int frames = 0;
  std::vector<int> delays;
  std::vector<int> transparent;
  int loop_extensions = 0;
};
// Reads a GIF with giflib: the frame count, each frame's delay and transparent index from its
// graphics control block, and how many looping application blocks ("NETSCAPE2.0") it holds; all
// zero when the file does not open.
GifInfo ReadGif(const QString& path) {
  GifInfo info;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
  if (!gif) return info;
  if (DGifSlurp(gif) == GIF_OK) {
    info.frames = gif->ImageCount;
    for (int i = 0; i < gif->ImageCount; ++i) {
      GraphicsControlBlock gcb;
      if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
        info.delays.push_back(gcb.DelayTime);
        info.transparent.push_back(gcb.TransparentColor);
      }
      const SavedImage& image = gif->SavedImages[i];
      for (int e = 0; e < image.ExtensionBlockCount; ++e) {
        const ExtensionBlock& block = image.ExtensionBlocks[e];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
          ++info.loop_extensions;
      }
    }
  }
  DGifCloseFile(gif, &error);
  return info;
}

TEST_F(Creators, GifLeavesOutAPictureThatDoesNotLoadAndKeepsEachItemsDelay) {
  // Twelve items with the third missing: eleven frames. Delays are display_time / 10, so 1500 ms
  // gives 150, and the third frame is the fourth item, 4500 ms giving 450.
  MakeList(12, 2);
  job_.loop = true;
  const QString out = dir_.filePath("show.gif");
  const Result result = CreateGif(out, job_, progress_);
  EXPECT_EQ(result.outcome, Outcome::written);
  const GifInfo gif = ReadGif(out);
  EXPECT_EQ(gif.frames, 11);
  ASSERT_EQ(gif.delays.size(), 11u);
  EXPECT_EQ(gif.delays[0], 150);   // 1500 ms
  EXPECT_EQ(gif.delays[1], 250);   // 2500 ms
  EXPECT_EQ(gif.delays[2], 450);   // the fourth item: the third one is missing
  EXPECT_EQ(gif.loop_extensions, 1);
  EXPECT_EQ(gif.transparent[0], NO_TRANSPARENT_COLOR);
  // The missing picture still takes a progress step, so there are twelve, labelled "i / 12".
  EXPECT_EQ(steps_.size(), 12);
  EXPECT_EQ(steps_[2], "3 / 12");
  EXPECT_TRUE(shown_stoppable_);
  EXPECT_EQ(hidden_, 1);
  EXPECT_EQ(messages_.size(), 1);  // only the holder's own message tells of the missing one
}

TEST_F(Creators, GifWithoutLoopingAndWithTransparency) {
  MakeList(2);
  // 800000 ms would be a delay of 80000 hundredths; the test expects the 16-bit maximum 65535.
  job_.items[1].back_color = 0x00FFFFFF;  // white: the last palette entry
  job_.items[1].display_time = 800000;    // beyond what a GIF delay holds
  job_.transparent = true;
  const QString out = dir_.filePath("t.gif");
  ASSERT_EQ(CreateGif(out, job_, progress_).outcome, Outcome::written);
  const GifInfo gif = ReadGif(out);
  EXPECT_EQ(gif.loop_extensions, 0);
  ASSERT_EQ(gif.transparent.size(), 2u);
  // With transparency on, the frame's transparent index is its item's background colour mapped to
  // the palette: black gives 0, white 215.
  EXPECT_EQ(gif.transparent[0], 0);    // colour 0: black, the first entry
  EXPECT_EQ(gif.transparent[1], 215);
  EXPECT_EQ(gif.delays[1], 65535);
}

TEST_F(Creators, GifStoppedOrFailedWritesNothing) {
  MakeList(3);
  // STOP at the second picture: the outcome is stopped, no file exists and the progress is still
  // hidden once.
  stop_at_ = 2;
  const QString out = dir_.filePath("s.gif");
  EXPECT_EQ(CreateGif(out, job_, progress_).outcome, Outcome::stopped);
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_EQ(hidden_, 1);
  stop_at_ = -1;
  // A folder that does not exist makes the write fail, which gives the file error message with the
  // output path.
  const QString unwritable = dir_.filePath("no-such-folder/s.gif");
  const Result failed = CreateGif(unwritable, job_, progress_);
  EXPECT_EQ(failed.outcome, Outcome::failed);
  EXPECT_EQ(failed.message, "File error with: " + unwritable);
}

// What a converter that did its work leaves at the name it was given: a whole SWF / AVI.
void WriteWholeSwf(const QString& path) {
  // "FWS" and a version byte, the little-endian length 21, then zeros up to 21 bytes, so the
  // length field equals the file size as IsWholeSwf checks.
  QByteArray movie("FWS\x06", 4);
  const uint32_t size = 21;
  for (int i = 0; i < 4; ++i) movie.append(char((size >> (8 * i)) & 0xFF));
  movie.append(QByteArray(int(size) - 8, '\0'));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(movie);
}
void WriteWholeAvi(const QString& path) {
  // The RIFF length 4 counts only "AVI ": 4 + 8 = 12, the file's size, as IsWholeAvi checks.
  QByteArray clip("RIFF");
  const uint32_t size = 4;
  for (int i = 0; i < 4; ++i) clip.append(char((size >> (8 * i)) & 0xFF));
  clip.append("AVI ");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(clip);
}

TEST_F(Creators, SwfFramesAreNumberedOverThePicturesThatLoadedAndDeletedAfterwards) {
  // The runner records program, folder and arguments, lists the frame folder while the converter
  // would run, and writes a whole SWF at the "-o" name args[1].
  MakeList(12, 2);
  std::vector<QStringList> runs;
  QStringList seen_frames;
  const Runner runner = [&](const QString& program, const QStringList& args, const QString& folder) {
    runs.push_back(QStringList{program, folder} + args);
    seen_frames = QDir(folder).entryList(QDir::Files, QDir::Name);
    WriteWholeSwf(args[1]);
    return true;
  };
  job_.time_text = "6000";
  const QString out = dir_.filePath("show.swf");
  ASSERT_EQ(CreateSwf(out, job_, progress_, runner).outcome, Outcome::written);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0][0], job_.program_folder + "jpeg2swf");
  // The frames lie in a folder of this creation's own inside the settings folder.
  EXPECT_TRUE(runs[0][1].startsWith(job_.settings_folder + "frames-")) << runs[0][1].toStdString();
  // The converter writes beside the output under another name, which then takes the output's.
  EXPECT_EQ(runs[0][2], "-o");
  // The "-o" name lies in the stage folder named after the output plus ".~", so it starts with the
  // output's name and a dot.
  EXPECT_TRUE(runs[0][3].startsWith(out + ".")) << runs[0][3].toStdString();
  EXPECT_EQ(runs[0].mid(4, 2), (QStringList{"-r", "0.166666666666667"}));
  // Frames are numbered over the pictures that loaded: eleven, 1 to 11, with no gap for the
  // missing one.
  ASSERT_EQ(seen_frames.size(), 11);
  EXPECT_EQ(seen_frames.first(), "00000001.jpg");
  EXPECT_EQ(seen_frames.last(), "00000011.jpg");
  EXPECT_EQ(runs[0].last(), "00000011.jpg");
  // Afterwards the frame folder is gone with everything in it, and the converter's file has been
  // renamed onto the output.
  EXPECT_TRUE(SettingsFiles().isEmpty());
  EXPECT_TRUE(QDir(job_.settings_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_TRUE(IsWholeSwf(out));
  EXPECT_FALSE(QFile::exists(runs[0][3]));
  EXPECT_TRUE(QFile::exists(dir_.filePath("show.htm")));
}

// Converters that fail in each way, for either kind of output, with or without an earlier file:
// the earlier file (and page) stay as they were, no page is written, nothing is left beside them,
// and the creation ends in the file error message.
TEST_F(Creators, FailingConvertersLeaveEarlierFilesAndWriteNoPage) {
  MakeList(2);
  // 500 ms gives rate 2, so no AVI frame is repeated.
  job_.time_text = "500";
  const QString tools = dir_.filePath("tools/");
  QDir().mkpath(tools);
  job_.program_folder = tools;
  struct Failure {
    const char* name;
    const char* script;  // nullptr: a converter that cannot be started
  };
  // The scripts find the output name after "-o" (bmp2avi adds ".avi" to it).
  const char* kFindOutput =
      "#!/bin/sh\nout=\"\"; prev=\"\"\nfor a in \"$@\"; do [ \"$prev\" = \"-o\" ] && out=\"$a\"; prev=\"$a\"; done\n"
      "case \"$0\" in *bmp2avi) out=\"$out.avi\";; esac\n";
  // Exit code 1; a crash by signal, which WIFEXITED rejects; exit 0 with a partial file that the
  // whole-file checks reject; and a file without execute permission, which posix_spawn cannot
  // start.
  const Failure failures[] = {
      {"exits 1 without output", "exit 1\n"},
      {"writes part and crashes", "printf 'RIFF\\377\\377\\0\\0AVI FWS' > \"$out\"\nkill -SEGV $$\n"},
      {"writes part and exits 0", "printf 'FWS\\6\\377\\377\\0\\0RIFF' > \"$out\"\nexit 0\n"},
      {"cannot be started", nullptr},
  };
  for (const Failure& failure : failures) {
    for (const char* program : {"jpeg2swf", "bmp2avi"}) {
      QFile::remove(tools + program);
      QFile script(tools + program);
      ASSERT_TRUE(script.open(QIODevice::WriteOnly));
      // The unstartable converter still gets a body, but no execute bit.
      script.write(QByteArray(kFindOutput) + (failure.script ? failure.script : "exit 0\n"));
      script.close();
      if (failure.script)
        script.setPermissions(script.permissions() | QFile::ExeOwner);
      else
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner);  // not a program
    }
    // Each failure is tried for both kinds, with and without an earlier output and page.
    for (bool earlier : {false, true}) {
      for (const char* kind : {"swf", "avi"}) {
        const QString label = QString("%1, %2, %3").arg(failure.name, kind, earlier ? "earlier file" : "no earlier file");
        const QString sub = dir_.filePath(QString("out-%1-%2").arg(kind).arg(earlier));
        QDir(sub).removeRecursively();
        QDir().mkpath(sub);
        const QString out = sub + "/clip." + kind;
        const QString page = sub + "/clip.htm";
        if (earlier) {
          QFile f(out), p(page);
          ASSERT_TRUE(f.open(QIODevice::WriteOnly) && p.open(QIODevice::WriteOnly));
          f.write("earlier clip");
          p.write("earlier page");
        }
        const Result result = QString(kind) == "swf" ? CreateSwf(out, job_, progress_) : CreateAvi(out, job_, progress_);
        EXPECT_EQ(result.outcome, Outcome::failed) << label.toStdString();
        EXPECT_EQ(result.message, "File error with: " + out) << label.toStdString();
        // Hidden files are listed too, so a dot-named leftover beside the output would be seen.
        const QStringList left = QDir(sub).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // Run or check failed before PutInPlace, so the earlier clip and page keep their bytes and
        // nothing else is left.
        if (earlier) {
          QStringList expected{"clip." + QString(kind), "clip.htm"};
          expected.sort();
          EXPECT_EQ(left, expected) << label.toStdString();
          QFile f(out), p(page);
          ASSERT_TRUE(f.open(QIODevice::ReadOnly) && p.open(QIODevice::ReadOnly));
          EXPECT_EQ(f.readAll(), "earlier clip") << label.toStdString();
          EXPECT_EQ(p.readAll(), "earlier page") << label.toStdString();
        } else {
          EXPECT_TRUE(left.isEmpty()) << label.toStdString() << ": " << left.join(" ").toStdString();
        }
        // The frame folder inside the settings folder goes with its WorkFolder whatever the
        // failure.
        EXPECT_TRUE(QDir(job_.settings_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << label.toStdString();
      }
    }
  }
}

// Every frame failed to load: the converter is not started at all.
TEST_F(Creators, NoFrameMeansNoConverterAndAFailure) {
  // One item that does not load: the loop finishes with no frame, so the converter is skipped and
  // the creation fails.
  job_.items.push_back({dir_.filePath("missing.png"), 1000, 0});
  bool ran = false;
  const Runner runner = [&](const QString&, const QStringList&, const QString&) { return ran = true; };
  EXPECT_EQ(CreateSwf(dir_.filePath("x.swf"), job_, progress_, runner).outcome, Outcome::failed);
  EXPECT_EQ(CreateAvi(dir_.filePath("x.avi"), job_, progress_, runner).outcome, Outcome::failed);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(QFile::exists(dir_.filePath("x.htm")));
}

TEST_F(Creators, SwfStoppedDuringTheFourthPictureLeavesNoFrameFiles) {
  MakeList(6);
  // STOP at the fourth step: stopped before any converter, and the frame folder is removed.
  stop_at_ = 4;
  bool ran = false;
  const Runner runner = [&](const QString&, const QStringList&, const QString&) { return ran = true; };
  EXPECT_EQ(CreateSwf(dir_.filePath("s.swf"), job_, progress_, runner).outcome, Outcome::stopped);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(SettingsFiles().isEmpty());
  EXPECT_FALSE(QFile::exists(dir_.filePath("s.htm")));
}

TEST_F(Creators, SwfAndAviRefuseADisplayTimeThatIsNoNumberOrZero) {
  MakeList(2);
  const Runner runner = [](const QString&, const QStringList&, const QString&) { return true; };
  // FrameRate refuses these before a frame folder is made, so the settings folder stays empty.
  for (const char* time : {"abc", "0", ""}) {
    job_.time_text = time;
    const Result swf = CreateSwf(dir_.filePath("x.swf"), job_, progress_, runner);
    EXPECT_EQ(swf.outcome, Outcome::failed) << time;
    EXPECT_EQ(swf.message, "File error with: " + dir_.filePath("x.swf"));
    EXPECT_EQ(CreateAvi(dir_.filePath("x.avi"), job_, progress_, runner).outcome, Outcome::failed) << time;
    EXPECT_TRUE(SettingsFiles().isEmpty()) << time;
  }
}

TEST_F(Creators, AviRepeatsPicturesForDisplayTimesOverASecond) {
  struct Case {
    const char* time;
    const char* rate;
    int files_per_picture;
  };
  // 3000 ms: rate 1000 / 3000 < 1 becomes 1 with 3000 / 1000 = 3 copies. 1500 ms: rate 1 and 1500
  // / 1000 = 1 copy by whole division. 1000 ms: rate exactly 1, one copy. 500 ms: rate 2, one
  // copy.
  for (const Case& c : {Case{"3000", "1", 3}, Case{"6000", "1", 6}, Case{"500", "2", 1},
                        Case{"1500", "1", 1}, Case{"1000", "1", 1}}) {
    job_.items.clear();
    MakeList(3);
    job_.time_text = c.time;
    QStringList args, frames;
    QSet<QString> files;  // the distinct files behind the frame names
    const Runner runner = [&](const QString&, const QStringList& a, const QString& folder) {
      args = a;
      frames = QDir(folder).entryList(QDir::Files, QDir::Name);
      for (const QString& f : frames)
        files << QString::number(ino(QDir(folder).filePath(f)));
      // args[3] is the base without extension; bmp2avi would add ".avi".
      WriteWholeAvi(a[3] + ".avi");
      return true;
    };
    ASSERT_EQ(CreateAvi(dir_.filePath("clip.avi"), job_, progress_, runner).outcome, Outcome::written);
    EXPECT_EQ(frames.size(), 3 * c.files_per_picture) << c.time;
    EXPECT_EQ(files.size(), 3) << c.time;  // a picture's repeats are one file named again
    EXPECT_EQ(frames.value(0), "clp00001.bmp");
    EXPECT_EQ(args.mid(args.indexOf("-f"), 2), (QStringList{"-f", c.rate})) << c.time;
    EXPECT_EQ(args.mid(0, 3), (QStringList{"-i", "clp", "-o"}));
    EXPECT_TRUE(args[3].startsWith(dir_.filePath("clip.avi."))) << args[3].toStdString();
    EXPECT_TRUE(IsWholeAvi(dir_.filePath("clip.avi")));
    EXPECT_TRUE(SettingsFiles().isEmpty()) << c.time;
  }
}

// The whole road with the project's own converters.
TEST_F(Creators, SwfAndAviFromTheRealConverters) {
  MakeList(3);
  job_.time_text = "500";
  // Size limited to 64 × 48 without kept proportions, so the SWF arguments carry "-f" and the
  // stage box.
  job_.limit_size = true;  // the AVI command sets this box itself
  job_.width_text = "64";
  job_.height_text = "48";
  job_.keep_aspect_ratio = false;
  // Frames that an interrupted run left in the settings folder never reach a clip.
  for (const char* stale : {"clp00004.bmp", "00000004.jpg"}) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(job_.settings_folder + stale));
  }
  const QString swf = dir_.filePath("show.swf");
  ASSERT_EQ(CreateSwf(swf, job_, progress_).outcome, Outcome::written);
  QFile s(swf);
  ASSERT_TRUE(s.open(QIODevice::ReadOnly));
  const QByteArray movie = s.readAll();
  EXPECT_EQ(movie.left(3), "FWS");
  const QString avi = dir_.filePath("clip.avi");
  ASSERT_EQ(CreateAvi(avi, job_, progress_).outcome, Outcome::written);
  QFile a(avi);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  const QByteArray clip = a.readAll();
  EXPECT_EQ(clip.left(4), "RIFF");
  EXPECT_EQ(clip.mid(8, 4), "AVI ");
  const int avih = clip.indexOf("avih");
  ASSERT_GT(avih, 0);
  // Sixteen bytes into the avih chunk's data is the AVI main header's total-frame count; its low
  // byte must be 3.
  EXPECT_EQ(uint8_t(clip[avih + 8 + 16]), 3);  // three frames, no stale one
  // An SWF header's RECT starts at byte 8: its first 5 bits give the field width n, and it spans 5
  // + 4n bits rounded up to bytes. After it come the 2-byte frame rate and the frame count.
  const int after_rect = 8 + (5 + 4 * (uint8_t(movie[8]) >> 3) + 7) / 8;
  EXPECT_EQ(uint8_t(movie[after_rect + 2]), 3);  // three SWF frames
  EXPECT_EQ(SettingsFiles(), (QStringList{"00000004.jpg", "clp00004.bmp"}));
}

}  // namespace
}  // namespace animation_creation
