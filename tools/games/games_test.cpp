// The game templates: their boards, the header step that frees bytes 80-83, and a built template
// run with pictures appended.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "slideshow/core/game_file.h"
#include "slideshow/core/picture_test_camera.h"
#include "tools/games/puzzle_board.h"
#include "tools/games/snake_field.h"
#include "tools/games/template_header.h"

namespace {

TEST(PuzzleBoard, SlidesOnlyNeighboursOfTheGap) {
  PuzzleBoard board(4);
  EXPECT_TRUE(board.solved());
  EXPECT_EQ(board.gap_cell(), 15);
  struct Case {
    int cell;
    bool slides;
  };
  for (const Case& c : {Case{0, false}, Case{10, false}, Case{12, false}, Case{3, false},
                        Case{-1, false}, Case{16, false}, Case{11, true}}) {
    PuzzleBoard b(4);
    EXPECT_EQ(b.slide(c.cell), c.slides) << c.cell;
  }
  ASSERT_TRUE(board.slide(14));  // the tile left of the gap moves right
  EXPECT_EQ(board.tile_at(15), 14);
  EXPECT_EQ(board.gap_cell(), 14);
  EXPECT_FALSE(board.solved());
  EXPECT_FALSE(board.slide_from(0, 1));  // nothing below the bottom row
  ASSERT_TRUE(board.slide_from(1, 0));   // back again
  EXPECT_TRUE(board.solved());
  // The row end does not wrap to the next row's start.
  PuzzleBoard wrap(4);
  ASSERT_TRUE(wrap.slide_from(0, -1));  // gap to cell 11
  EXPECT_FALSE(wrap.slide(12));
}

TEST(PuzzleBoard, ShuffledBoardsAreNeverSolvedAndHoldEveryTile) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    PuzzleBoard board(4);
    board.shuffle(random, 2);
    EXPECT_FALSE(board.solved());
    std::vector<int> seen(16, 0);
    for (int c = 0; c < 16; ++c) ++seen[size_t(board.tile_at(c))];
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 16);
  }
}

TEST(SnakeField, MovesEatsAndCrashes) {
  SnakeField field(10, 6, 1);  // snake (2,3) (1,3) (0,3) heading right
  field.place_food_at({3, 3});
  EXPECT_EQ(field.step(), SnakeField::Step::ate);
  EXPECT_EQ(field.snake().size(), 4u);
  EXPECT_EQ(field.snake().front(), SnakeField::Cell(3, 3));
  field.place_food_at({0, 0});
  EXPECT_EQ(field.step(), SnakeField::Step::moved);
  EXPECT_EQ(field.snake().size(), 4u);
  field.turn(-1, 0);  // straight back onto the neck: ignored
  EXPECT_EQ(field.step(), SnakeField::Step::moved);
  EXPECT_EQ(field.snake().front(), SnakeField::Cell(5, 3));
  field.turn(0, -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(field.step(), SnakeField::Step::moved);
  EXPECT_EQ(field.step(), SnakeField::Step::crashed);  // top edge
  EXPECT_EQ(field.snake().front(), SnakeField::Cell(5, 0));
}

TEST(SnakeField, RunningIntoItselfCrashesButTheTailCellIsFree) {
  SnakeField field(10, 10, 1);
  field.place_food_at({9, 9});
  // Grow to five: (2,5) (1,5) (0,5) + two bites.
  for (auto food : {SnakeField::Cell{3, 5}, SnakeField::Cell{4, 5}}) {
    field.place_food_at(food);
    ASSERT_EQ(field.step(), SnakeField::Step::ate);
  }
  field.place_food_at({9, 9});
  field.turn(0, 1);
  ASSERT_EQ(field.step(), SnakeField::Step::moved);
  field.turn(-1, 0);
  ASSERT_EQ(field.step(), SnakeField::Step::moved);
  field.turn(0, -1);
  EXPECT_EQ(field.step(), SnakeField::Step::crashed);  // into its own body at (3,5)
  // A snake of four chasing its tail round a square never crashes.
  SnakeField loop(10, 10, 2);
  loop.place_food_at({3, 5});
  ASSERT_EQ(loop.step(), SnakeField::Step::ate);
  loop.place_food_at({9, 9});
  const int turns[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  for (int i = 0; i < 8; ++i) {
    loop.turn(turns[i % 4][0], turns[i % 4][1]);
    EXPECT_EQ(loop.step(), SnakeField::Step::moved) << i;
  }
}

// A fake ELF header with a program header table at 64: entries of 56 bytes whose types are given.
std::string fake_elf(std::initializer_list<uint32_t> types) {
  std::string elf(64 + 56 * types.size(), '\0');
  elf.replace(0, 4, "\x7F" "ELF");
  elf[4] = 2;
  elf[5] = 1;
  elf[32] = 64;  // e_phoff
  elf[54] = 56;  // e_phentsize
  elf[56] = char(types.size());
  int i = 0;
  for (uint32_t t : types) {
    for (int b = 0; b < 4; ++b) elf[size_t(64 + 56 * i + b)] = char(t >> (8 * b));
    elf[size_t(64 + 56 * i + 16)] = char(0x40 + i);  // a marker in p_vaddr
    ++i;
  }
  return elf;
}
uint32_t type_at(const std::string& elf, int i) {
  uint32_t t = 0;
  for (int b = 3; b >= 0; --b) t = t << 8 | uint8_t(elf[size_t(64 + 56 * i + b)]);
  return t;
}

TEST(TemplateHeader, StackMarkerMovesInFrontKeepingTheOtherOrder) {
  const uint32_t phdr = 6, interp = 3, load = 1, stack = 0x6474E551;
  std::string elf = fake_elf({phdr, interp, load, stack, load});
  std::string error;
  ASSERT_TRUE(game_template::free_length_field(elf, error)) << error;
  EXPECT_EQ(type_at(elf, 0), stack);
  EXPECT_EQ(type_at(elf, 1), phdr);
  EXPECT_EQ(type_at(elf, 2), interp);
  EXPECT_EQ(type_at(elf, 3), load);
  EXPECT_EQ(type_at(elf, 4), load);
  EXPECT_EQ(uint8_t(elf[64 + 16]), 0x43);  // the marker's own entry moved whole
  // Done already: unchanged.
  const std::string again = elf;
  ASSERT_TRUE(game_template::free_length_field(elf, error));
  EXPECT_EQ(elf, again);
}

TEST(TemplateHeader, RefusesWhatItCannotFree) {
  std::string error;
  std::string no_stack = fake_elf({6, 3, 1});
  EXPECT_FALSE(game_template::free_length_field(no_stack, error));
  std::string not_elf(200, 'x');
  EXPECT_FALSE(game_template::free_length_field(not_elf, error));
  std::string elf32 = fake_elf({6, 0x6474E551});
  elf32[4] = 1;
  EXPECT_FALSE(game_template::free_length_field(elf32, error));
}

QByteArray jpeg_of(QRgb colour) {
  QImage image(24, 16, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "jpeg").write(image);
  return bytes;
}

// Each built template, with pictures appended as Tavrolin appends them, still runs and finds
// them; the template alone finds none.
TEST(GameTemplates, RunWithTheirAppendedPictures) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"puzzle_game", "quembit_game", "snakes_game"}) {
    QFile source(QString(SUITE_DIR) + "/" + name);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = source.readAll();
    std::string game = game_file::stamp_template(std::string_view(bytes.constData(), size_t(bytes.size())));
    for (QRgb c : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}) {
      const QByteArray j = jpeg_of(c);
      game += game_file::record_head(uint64_t(j.size())) + j.toStdString() + '\0';
    }
    const QString path = dir.filePath(name);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(game.data(), qint64(game.size()));
    out.close();
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const auto& [program, expected] : {std::pair{path, QByteArray("3\n")},
                                            std::pair{source.fileName(), QByteArray("0\n")}}) {
      QProcess p;
      p.start(program, {"--pictures"});
      ASSERT_TRUE(p.waitForFinished(30000)) << name;
      EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << name;
      EXPECT_EQ(p.readAllStandardOutput(), expected) << name;
      EXPECT_EQ(p.exitCode(), expected == "0\n" ? 1 : 0) << name;
    }
  }
}

// A game carrying a camera photo (45 megapixels, more than Qt reads by default) has it among
// its pictures; a record that is no picture at all is told of, never dropped without a word.
TEST(GameTemplates, ReadCameraSizedPicturesAndTellOfUnreadableOnes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(picture_camera::write_jpeg(dir.filePath("camera.jpg"), 8256, 5504, qRgb(30, 140, 220)));
  QFile camera(dir.filePath("camera.jpg"));
  ASSERT_TRUE(camera.open(QIODevice::ReadOnly));
  QFile source(QString(SUITE_DIR) + "/puzzle_game");
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray bytes = source.readAll();
  std::string game = game_file::stamp_template(std::string_view(bytes.constData(), size_t(bytes.size())));
  for (const QByteArray& record : {camera.readAll(), jpeg_of(qRgb(255, 0, 0)), QByteArray("no picture")})
    game += game_file::record_head(uint64_t(record.size())) + record.toStdString() + '\0';
  const QString path = dir.filePath("puzzle");
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(game.data(), qint64(game.size()));
  out.close();
  out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcess p;
  p.start(path, {"--pictures"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.readAllStandardOutput(), "2\n");
  EXPECT_EQ(p.readAllStandardError(), "1 of the 3 pictures of this game cannot be read.\n");
  EXPECT_EQ(p.exitCode(), 0);
}

}  // namespace
