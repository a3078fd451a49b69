/*
 * Tests game creation in two parts: how a list is split among the three games, then CreateGame run
 * against a 150000-byte template in a temporary folder. A progress reporter records each step text
 * and can refuse a chosen step, and a message sink records what is told of left-out pictures. Each
 * written file is read back and taken apart by game_file::parse_game_file, so a test checks both
 * the bytes and what a reader of the game finds. Two tests run a game built from the real puzzle
 * template and check the picture count it prints.
 */
#include "slideshow/ui/creators/game_creation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "slideshow/core/game_file.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/core/picture_test_camera.h"

namespace game_creation {
namespace {

// The puzzle takes the whole list, the quembit one picture and the snakes at most ten; from an
// empty list no game takes any picture.
TEST(GamePictures, HowManyEachGameTakes) {
  struct Case {
    int list, puzzle, quembit, snakes;
  };
  for (const Case& c : {Case{25, 25, 1, 10}, Case{3, 3, 1, 3}, Case{10, 10, 1, 10}, Case{0, 0, 0, 0}}) {
    EXPECT_EQ(PuzzlePictures(c.list), c.puzzle);
    EXPECT_EQ(QuembitPictures(c.list), c.quembit);
    EXPECT_EQ(SnakesPictures(c.list), c.snakes);
  }
}

class Games : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The settings folder serves as the job's temp folder, so a test can check that no converted
    // copy is left in it.
    QDir(dir_.path()).mkpath("settings");
    // Every picture message goes to messages_; TearDown puts the earlier sink back so later tests
    // are unaffected.
    previous_sink_ = picture_messages::set_sink([this](const QString& m) { messages_ << m; });
    job_.temp_folder = dir_.filePath("settings") + "/";
    // Names a folder that is never made.
    job_.library_folder = dir_.filePath("no-library");
    template_ = dir_.filePath("template");
    // 150000 bytes: long enough to hold the four length bytes at offset 80, and the number the
    // game's length field must carry.
    Write(template_, QByteArray(150000, 't'));
    progress_.show = [](bool) {};
    // Each step text is kept; with stop_at_ = 3 the first two steps return true and the third
    // returns false, since steps_ then holds 3 entries. steps_ is never cleared, so in a test with
    // two CreateGame calls the count runs on across both.
    progress_.step = [this](const QString& s) {
      steps_ << s;
      return stop_at_ < 0 || steps_.size() < stop_at_;
    };
    // Counted so a test can check that the window is hidden once, also after a stop.
    progress_.hide = [this] { ++hidden_; };
  }
  void TearDown() override { picture_messages::set_sink(previous_sink_); }

  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A one-colour picture of w × h; a null format lets QImage pick the format from the file's
  // suffix.
  QString Picture(const QString& name, int w = 60, int h = 40, const char* format = nullptr) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(20, 120, 220));
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
  }
  // The parsed pictures are views into bytes, so bytes must stay alive while they are used.
  game_file::Parsed Parse(const QByteArray& bytes) {
    return game_file::parse_game_file(std::string_view(bytes.constData(), size_t(bytes.size())));
  }

  QTemporaryDir dir_;
  GameJob job_;
  Progress progress_;
  QString template_;
  QStringList steps_, messages_;
  // -1 never refuses a step.
  int stop_at_ = -1;
  int hidden_ = 0;
  picture_messages::sink previous_sink_;
};

TEST_F(Games, JpegFilesGoInAsTheyAreAndTheLayoutAddsUp) {
  const QString a = Picture("a.JPG", 60, 40, "JPEG");
  const QString b = Picture("b.jpg", 30, 20, "JPEG");
  job_.paths = {a, b};
  const QString out = dir_.filePath("game.exe");
  const Result result = CreateGame(out, template_, 2, job_, progress_);
  ASSERT_EQ(result.outcome, Outcome::written);
  EXPECT_EQ(result.records, 2);
  const QByteArray game = Read(out);
  // The template's length, 150000, as four little-endian bytes at offset 80.
  EXPECT_EQ(game.mid(80, 4), QByteArray("\xF0\x49\x02\x00", 4));
  // Each record adds 18 bytes to the picture's own bytes: 150000 + 18 + size of a + 18 + size of
  // b.
  EXPECT_EQ(game.size(), 150000 + 18 + Read(a).size() + 18 + Read(b).size());
  // The first record starts right where the template ends.
  EXPECT_EQ(game.mid(150000, 17), QByteArray(game_file::record_head(uint64_t(Read(a).size())).c_str(), 17));
  const auto parsed = Parse(game);
  ASSERT_EQ(parsed.pictures.size(), 2u);
  EXPECT_EQ(QByteArray(parsed.pictures[0].data(), qsizetype(parsed.pictures[0].size())), Read(a));
  EXPECT_EQ(QByteArray(parsed.pictures[1].data(), qsizetype(parsed.pictures[1].size())), Read(b));
  EXPECT_TRUE(QFileInfo(out).permissions() & QFile::ExeOwner);
  // One step per picture, written as "index / count".
  EXPECT_EQ(steps_, (QStringList{"1 / 2", "2 / 2"}));
  EXPECT_EQ(hidden_, 1);
}

TEST_F(Games, OtherPicturesAndOptionsAreConvertedToJpeg) {
  const QString png = Picture("c.png");
  const QString jpeg = Picture("d.jpeg", 60, 40, "JPEG");
  // A JPEG in the settings folder under the name a converted copy of it would get: it survives.
  const QString inSettings = Picture("settings/e.jpg", 60, 40, "JPEG");
  const QByteArray original = Read(inSettings);
  struct Case {
    const char* what;
    QString path;
    bool compress, limit;
  };
  for (const Case& c : {Case{"png", png, false, false}, Case{".jpeg", jpeg, false, false},
                        Case{"compressed .jpg", inSettings, true, false},
                        Case{"size-limited .jpg", inSettings, false, true}}) {
    job_.paths = {c.path};
    job_.compress = c.compress;
    job_.compress_text = "50";
    job_.limit_size = c.limit;
    // Width 30 is below the pictures' 60 pixels, so a size limit has something to reduce.
    job_.width_text = "30";
    job_.height_text = "1000";
    const QString out = dir_.filePath("g.exe");
    ASSERT_EQ(CreateGame(out, template_, 1, job_, progress_).outcome, Outcome::written) << c.what;
    const QByteArray game = Read(out);  // the parsed pictures are views into it
    const auto parsed = Parse(game);
    ASSERT_EQ(parsed.pictures.size(), 1u) << c.what;
    const QByteArray data(parsed.pictures[0].data(), qsizetype(parsed.pictures[0].size()));
    // FF D8 opens every JPEG stream.
    EXPECT_TRUE(data.startsWith("\xFF\xD8")) << c.what;
    // Once compressed or size-limited, even a .jpg source is not stored as it is.
    EXPECT_NE(data, Read(c.path)) << c.what;
    // The copy of e.jpg gets the same name, yet the source in the settings folder is left as it
    // was and is the only file there.
    EXPECT_EQ(Read(inSettings), original) << c.what;
    EXPECT_EQ(QDir(job_.temp_folder).entryList(QDir::Files), QStringList{"e.jpg"}) << c.what;
  }
}

TEST_F(Games, OnlyTheFirstPicturesGoInAndUnreadableOnesAreLeftOut) {
  for (int i = 0; i < 25; ++i) job_.paths << Picture(QString("p%1.jpg").arg(i), 8, 8, "JPEG");
  // The second picture is replaced by a path that does not exist.
  job_.paths[1] = dir_.filePath("missing.jpg");
  const QString out = dir_.filePath("snakes.exe");
  // SnakesPictures(25) is 10, so only p0..p9 count; with p1 missing, 9 records remain.
  const Result result = CreateGame(out, template_, SnakesPictures(25), job_, progress_);
  ASSERT_EQ(result.outcome, Outcome::written);
  EXPECT_EQ(result.records, 9);
  EXPECT_EQ(Parse(Read(out)).pictures.size(), 9u);
  // The missing picture still takes a step: 10 steps for 10 pictures.
  EXPECT_EQ(steps_.size(), 10);
  // Left out, but never without a word.
  EXPECT_EQ(messages_, QStringList{"Could not open '" + dir_.filePath("missing.jpg") + "'"});
}

// A picture that must be converted and cannot be read is told of, once.
TEST_F(Games, AnUnreadablePictureToConvertIsToldOfOnce) {
  job_.paths << Picture("a.png");
  // Text bytes under a .png name, which cannot be decoded.
  Write(dir_.filePath("broken.png"), "no picture");
  job_.paths << dir_.filePath("broken.png");
  const Result result = CreateGame(dir_.filePath("puzzle.exe"), template_, 2, job_, progress_);
  ASSERT_EQ(result.outcome, Outcome::written);
  EXPECT_EQ(result.records, 1);
  EXPECT_EQ(messages_, QStringList{"Could not open '" + dir_.filePath("broken.png") + "'"});
}

TEST_F(Games, StopAfterTwoPicturesLeavesNoGameFile) {
  for (int i = 0; i < 4; ++i) job_.paths << Picture(QString("p%1.jpg").arg(i), 8, 8, "JPEG");
  // The third step is refused after two pictures have gone in.
  stop_at_ = 3;
  const QString out = dir_.filePath("g.exe");
  EXPECT_EQ(CreateGame(out, template_, 4, job_, progress_).outcome, Outcome::stopped);
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_EQ(hidden_, 1);
}

// No picture could be read: a game without pictures is no success, and a stopped or failed run
// leaves an earlier game byte for byte.
TEST_F(Games, NoPictureOrStopKeepsAnEarlierGame) {
  const QString out = dir_.filePath("g.exe");
  Write(out, "earlier game");
  job_.paths << dir_.filePath("missing.png") << dir_.filePath("missing.jpg");
  // Both pictures are missing and none is left, so the earlier file stays as it was.
  const Result none = CreateGame(out, template_, 2, job_, progress_);
  EXPECT_EQ(none.outcome, Outcome::failed);
  EXPECT_EQ(none.message, "File error with: " + out);
  EXPECT_EQ(none.records, 0);
  EXPECT_EQ(Read(out), "earlier game");
  job_.paths = QStringList{Picture("p0.jpg", 8, 8, "JPEG"), Picture("p1.jpg", 8, 8, "JPEG")};
  // steps_ still holds the first call's steps, so the refusal comes no later than this call's
  // second step.
  stop_at_ = 2;
  EXPECT_EQ(CreateGame(out, template_, 2, job_, progress_).outcome, Outcome::stopped);
  EXPECT_EQ(Read(out), "earlier game");
  // The pattern, with hidden files included, catches any temporary file made next to the output.
  EXPECT_EQ(QDir(dir_.path()).entryList(QStringList{"g.exe*"}, QDir::Files | QDir::Hidden), QStringList{"g.exe"});
}

// A picture that is read but whose converted copy cannot be written (past a file-size limit,
// SIGXFSZ ignored as the program ignores it) fails the game, which would silently lack it: the
// earlier game stays, and neither a copy nor a temporary is left.
TEST_F(Games, ACopyThatCannotBeWrittenFailsTheGame) {
  // Pseudo-random noise keeps the picture's JPEG copy large; a plain picture would compress below
  // the limit.
  QImage noise(800, 600, QImage::Format_RGB32);
  uint32_t seed = 99;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) {
      seed = seed * 1103515245u + 12345u;
      noise.setPixel(x, y, seed >> 8);
    }
  ASSERT_TRUE(noise.save(dir_.filePath("noise.png")));
  job_.paths = {Picture("small.png"), dir_.filePath("noise.png")};
  const QString out = dir_.filePath("game.exe");
  Write(out, "earlier");

  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
  // process.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &before);
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit limit = saved;
  limit.rlim_cur = 250000;  // the template and the small picture fit, the noise's copy does not
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // The only call made under the limit; the limit and the signal handling are put back right after
  // it.
  const Result result = CreateGame(out, template_, 2, job_, progress_);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &before, nullptr);

  EXPECT_EQ(result.outcome, Outcome::failed);
  EXPECT_EQ(Read(out), "earlier");
  // AllEntries with Hidden counts folders and hidden files too, so nothing made during conversion
  // may remain.
  EXPECT_EQ(QDir(dir_.filePath("settings")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
  EXPECT_EQ(QDir(dir_.path()).entryList({"game.exe*"}, QDir::Files | QDir::Hidden), QStringList{"game.exe"});
}

TEST_F(Games, TemplateThatCannotServeIsAFileError) {
  job_.paths << Picture("p.jpg", 8, 8, "JPEG");
  const QString out = dir_.filePath("g.exe");
  // 83 bytes is one short of the 84 needed to hold four bytes at offset 80.
  Write(dir_.filePath("short"), QByteArray(83, 's'));
  for (const QString& t : {dir_.filePath("short"), dir_.filePath("no-template")}) {
    const Result result = CreateGame(out, t, 1, job_, progress_);
    EXPECT_EQ(result.outcome, Outcome::failed);
    EXPECT_EQ(result.message, "File error with: " + out);
  }
  // An output path whose folder does not exist.
  EXPECT_EQ(CreateGame(dir_.filePath("no-folder/g.exe"), template_, 1, job_, progress_).outcome,
            Outcome::failed);
}

// The game made from the real puzzle template runs and finds its pictures.
TEST_F(Games, RealTemplateRunsWithItsPictures) {
  job_.paths << Picture("a.png") << Picture("b.jpg", 8, 8, "JPEG");
  const QString out = dir_.filePath("puzzle.exe");
  // SUITE_DIR names the folder where the test finds the real puzzle template.
  ASSERT_EQ(CreateGame(out, QString(SUITE_DIR) + "/" + kPuzzleTemplate, 2, job_, progress_).outcome,
            Outcome::written);
  QProcess game;
  game.start(out, {"--pictures"});
  ASSERT_TRUE(game.waitForFinished(30000));
  EXPECT_EQ(game.exitCode(), 0);
  // The game was asked with --pictures and answers with the number of pictures it finds.
  EXPECT_EQ(game.readAllStandardOutput(), "2\n");
}

// A camera photo (45 megapixels) goes into the puzzle, taken as it is (.jpg) or converted
// (.jpeg), and the puzzle plays it: none of its pictures is left out.
TEST_F(Games, CameraPhotosGoInAndThePuzzlePlaysThem) {
  for (const char* name : {"camera.jpg", "camera.jpeg"}) {
    // 8256 × 5504 is 45,441,024 pixels.
    ASSERT_TRUE(picture_camera::write_jpeg(dir_.filePath(name), 8256, 5504, qRgb(30, 140, 220)));
    job_.paths << dir_.filePath(name);
  }
  job_.paths << Picture("a.png");
  const QString out = dir_.filePath("puzzle.exe");
  const Result result = CreateGame(out, QString(SUITE_DIR) + "/" + kPuzzleTemplate, 3, job_, progress_);
  ASSERT_EQ(result.outcome, Outcome::written);
  EXPECT_EQ(result.records, 3);
  // No message means no picture was left out.
  EXPECT_EQ(messages_, QStringList());
  QProcess game;
  game.start(out, {"--pictures"});
  ASSERT_TRUE(game.waitForFinished(60000));
  EXPECT_EQ(game.readAllStandardError(), "");
  EXPECT_EQ(game.readAllStandardOutput(), "3\n");
  EXPECT_EQ(game.exitCode(), 0);
}

}  // namespace
}  // namespace game_creation
