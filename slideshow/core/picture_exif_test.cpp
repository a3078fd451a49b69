// EXIF orientation, EXIF and IPTC copying and the orientation reset of written JPEGs.
#include <gtest/gtest.h>

#include "slideshow/core/picture.h"
#include "slideshow/core/picture_devil.h"
#include "slideshow/core/picture_test_fixtures.h"

using namespace picture_fixture;

namespace {

// True only when the system's libIL and libILU both load and every entry point resolves, so the
// DevIL cases below run only on machines that have it.
bool devil_installed() { return picture_devil::bind(folder_with_system_devil()) != nullptr; }

// Every case runs once with Qt's readers and, where DevIL is present, once more with DevIL's, so
// each expectation must hold for both readers.
std::vector<QString> folders() {
  std::vector<QString> out = {folder_without_devil()};
  if (devil_installed()) out.push_back(folder_with_system_devil());
  return out;
}

// Each test gets its own temporary directory, removed with the fixture; path() names a file inside
// it.
class PictureExif : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

}  // namespace

TEST_F(PictureExif, OrientationsTurnTheLoadedPicture) {
  // The grid's blocks, row by row: 0 1 2 / 3 4 5.
  struct Case {
    int orientation;
    int applied;       // apply_exif_rotation's result
    QSize blocks;      // columns × rows of blocks after loading
    std::vector<int> expected;
  };
  // Each expected list is the block indices read row by row after loading. For orientation 6 the 3
  // × 2 grid turns clockwise into 2 × 3, whose top row is the old bottom-left block then the old
  // top-left one: {3, 0}. Orientation 1 is upright, so apply_exif_rotation reports 0.
  const Case cases[] = {
      {1, 0, QSize(3, 2), {0, 1, 2, 3, 4, 5}},
      {2, 1, QSize(3, 2), {2, 1, 0, 5, 4, 3}},  // mirrored left to right
      {3, 1, QSize(3, 2), {5, 4, 3, 2, 1, 0}},
      {4, 1, QSize(3, 2), {3, 4, 5, 0, 1, 2}},  // mirrored top to bottom
      {5, 1, QSize(2, 3), {0, 3, 1, 4, 2, 5}},  // mirrored along the top-left diagonal
      {6, 1, QSize(2, 3), {3, 0, 4, 1, 5, 2}},  // turned clockwise
      {7, 1, QSize(2, 3), {5, 2, 4, 1, 3, 0}},  // mirrored along the other diagonal
      {8, 1, QSize(2, 3), {2, 5, 1, 4, 0, 3}},  // turned counter-clockwise
  };
  for (const QString& folder : folders()) {
    for (const Case& c : cases) {
      SCOPED_TRACE("orientation " + std::to_string(c.orientation) + " folder=" +
                   folder.toStdString());
      // One file per orientation, so an earlier case's tag cannot leak into a later one.
      const QString file = path(QString("o%1.jpg").arg(c.orientation));
      ASSERT_TRUE(write_jpeg(block_grid(), file));
      set_orientation(file, c.orientation);

      class_picture holder(folder);
      holder.set_exif_rotate(true);
      ASSERT_EQ(holder.load(file), 1);
      // Blocks are 16 pixels square, so the 3 × 2 grid is 48 × 32 and becomes 32 × 48 after a
      // quarter turn; width and height record the turned size.
      EXPECT_EQ(holder.image.size(), c.blocks * 16);
      EXPECT_EQ(holder.width, unsigned(c.blocks.width() * 16));
      EXPECT_EQ(holder.height, unsigned(c.blocks.height() * 16));
      EXPECT_EQ(blocks_of(holder.image), c.expected);

      // A list thumbnail reads the orientation from its own decode of the file.
      class_picture thumbnail(folder);
      // The thumbnail holds a reduced copy, so only the block order is compared here, not the
      // size.
      thumbnail.set_thumbnail_mode(true);
      thumbnail.set_exif_rotate(true);
      ASSERT_EQ(thumbnail.load(file), 1);
      EXPECT_EQ(blocks_of(thumbnail.image), c.expected);

      // Without exif_rotate the pixels stay as stored; afterwards apply_exif_rotation and
      // needs_exif_rotation both report 1 for every orientation but 1.
      class_picture plain(folder);
      ASSERT_EQ(plain.load(file), 1);
      EXPECT_EQ(blocks_of(plain.image), (std::vector<int>{0, 1, 2, 3, 4, 5}));
      EXPECT_EQ(plain.apply_exif_rotation(file), c.applied);
      EXPECT_EQ(plain.needs_exif_rotation(file), c.applied);
    }
  }
}

// A 1600 × 1200 file with orientation 6: the one-eighth decode gives 200 × 150, turned to 150 ×
// 200, while width and height give the full turned size 1200 × 1600.
TEST_F(PictureExif, ThumbnailKeepsTheTrueSizeWhenTurned) {
  QImage picture(1600, 1200, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(write_jpeg(picture, path("t.jpg")));
  set_orientation(path("t.jpg"), 6);
  class_picture holder(folder_without_devil());
  holder.set_thumbnail_mode(true);
  holder.set_exif_rotate(true);
  ASSERT_EQ(holder.load(path("t.jpg")), 1);
  EXPECT_EQ(holder.image.size(), QSize(150, 200));
  EXPECT_EQ(holder.width, 1200u);
  EXPECT_EQ(holder.height, 1600u);
}

TEST_F(PictureExif, FilesWithoutUsableOrientation) {
  ASSERT_TRUE(write_jpeg(block_grid(), path("none.jpg")));  // no EXIF at all
  ASSERT_TRUE(write_jpeg(block_grid(), path("notag.jpg")));
  // EXIF with only an Artist tag, so the Orientation tag is absent.
  set_exif(path("notag.jpg"), {{"Exif.Image.Artist", "Someone"}});
  ASSERT_TRUE(block_grid().save(path("p.png")));
  struct Case {
    const char* file;
    int needs, applies, resets;
  };
  const Case cases[] = {
      {"none.jpg", 0, 0, 0},
      {"notag.jpg", 1, 1, 1},  // EXIF without the tag counts as not upright
      {"p.png", 0, 0, 0},
      {"missing.jpg", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    class_picture holder(folder_without_devil());
    // take_graphic gives the holder a picture without loading one, so the EXIF calls act on this
    // grid alone.
    holder.take_graphic(block_grid());
    EXPECT_EQ(holder.needs_exif_rotation(path(c.file)), c.needs);
    EXPECT_EQ(holder.apply_exif_rotation(path(c.file)), c.applies);
    // Even where apply_exif_rotation reports 1 for an absent tag, the grid is unchanged, since
    // there is no turn to make.
    EXPECT_EQ(blocks_of(holder.image), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // For notag.jpg the file is rewritten (1), but an absent tag stays absent, as checked after
    // the loop.
    EXPECT_EQ(holder.reset_exif_orientation(path(c.file)), c.resets);
  }
  // Written back unchanged: still no Orientation tag, the other data intact.
  EXPECT_EQ(orientation_of(path("notag.jpg")), -1);
  EXPECT_EQ(exif_text(path("notag.jpg"), "Exif.Image.Artist"), "Someone");
  // None of the calls creates a file that was not there.
  EXPECT_FALSE(QFileInfo::exists(path("missing.jpg")));
}

TEST_F(PictureExif, SaveCopiesExifAndResetsOrientation) {
  ASSERT_TRUE(write_jpeg(block_grid(), path("src.jpg")));
  set_exif(path("src.jpg"), {{"Exif.Image.Artist", "Photographer"},
                             {"Exif.Photo.UserComment", "charset=Ascii kept"},
                             {"Exif.Image.Orientation", "6"}});
  {
    // Adds an IPTC caption with exiv2 itself, so that copying IPTC data is checked alongside EXIF.
    auto image = Exiv2::ImageFactory::open(native(path("src.jpg")));
    image->readMetadata();
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.Caption"] = "A caption";
    image->setIptcData(iptc);
    image->writeMetadata();
  }
  struct Case {
    const char* out;
    bool keep, reset;
    const char* artist;  // expected in the written file
    long orientation;
  };
  // The reset applies to ".jpg" in either case of letters but not to ".jpe". Without keep nothing
  // is copied, so the Artist is empty and the tag absent (-1). A nullptr artist skips the metadata
  // checks for the PNG.
  const Case cases[] = {
      {"copy.jpg", true, false, "Photographer", 6},
      {"copy_reset.jpg", true, true, "Photographer", 1},
      {"copy_reset.JPEG", true, true, "Photographer", 1},
      {"copy.jpe", true, true, "Photographer", 6},  // copied, but not reset for .jpe
      {"plain.jpg", false, true, "", -1},           // nothing copied, nothing to reset
      {"copy.png", true, true, nullptr, 0},         // not a JPEG: no EXIF written
  };
  for (const QString& folder : folders()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.out) + " folder=" + folder.toStdString());
      class_picture holder(folder);
      holder.set_keep_exif(c.keep);
      holder.set_exif_reset(c.reset);
      holder.set_exif_rotate(true);
      ASSERT_EQ(holder.load(path("src.jpg")), 1);
      // read_exif comes after load because loading forgets the data.
      holder.read_exif(path("src.jpg"));
      EXPECT_EQ(holder.exif.has_exif(), c.keep);
      ASSERT_EQ(holder.save(path(c.out)), 1);
      // The picture itself was turned on loading.
      EXPECT_EQ(QImage(path(c.out)).size(), QSize(32, 48));
      if (c.artist == nullptr) continue;
      EXPECT_EQ(exif_text(path(c.out), "Exif.Image.Artist"), c.artist);
      EXPECT_EQ(orientation_of(path(c.out)), c.orientation);
      if (c.keep) {
        auto image = Exiv2::ImageFactory::open(native(path(c.out)));
        image->readMetadata();
        EXPECT_EQ(image->iptcData()["Iptc.Application2.Caption"].toString(), "A caption");
      }
    }
  }
  // The source is never touched.
  EXPECT_EQ(orientation_of(path("src.jpg")), 6);
}

// Without keep_exif, read_exif takes nothing; a file that does not exist leaves the data empty.
TEST_F(PictureExif, ReadExifOnlyWhenKeeping) {
  ASSERT_TRUE(write_jpeg(block_grid(), path("src.jpg")));
  set_exif(path("src.jpg"), {{"Exif.Image.Artist", "Photographer"}});
  class_picture holder(folder_without_devil());
  holder.read_exif(path("src.jpg"));
  EXPECT_FALSE(holder.exif.has_exif());
  holder.set_keep_exif(true);
  holder.read_exif(path("src.jpg"));
  EXPECT_TRUE(holder.exif.has_exif());
  holder.read_exif(path("gone.jpg"));
  EXPECT_FALSE(holder.exif.has_exif());
  holder.read_exif(path("src.jpg"));
  // Loading, taking a graphic or showing the picture forgets the data.
  QImage shown;
  holder.draw_to_image(shown);
  EXPECT_FALSE(holder.exif.has_exif());
  holder.read_exif(path("src.jpg"));
  ASSERT_EQ(holder.load(path("src.jpg")), 1);
  EXPECT_FALSE(holder.exif.has_exif());
}

TEST_F(PictureExif, DamagedMetadataDoesNotStopTheLoad) {
  ASSERT_TRUE(write_jpeg(block_grid(), path("src.jpg")));
  set_exif(path("src.jpg"), {{"Exif.Image.Orientation", "6"}});
  QByteArray bytes = read_file(path("src.jpg"));
  // The TIFF header starts six bytes after "Exif", past its "Exif\0\0" prefix, so overwriting the
  // next fourteen bytes damages it.
  const int exif_at = bytes.indexOf("Exif");
  ASSERT_GT(exif_at, 0);
  // Scramble the TIFF header inside the EXIF block.
  for (int i = exif_at + 6; i < exif_at + 20; ++i) bytes[i] = char(0xEE);
  ASSERT_TRUE(write_file(path("bad.jpg"), bytes));
  class_picture holder(folder_without_devil());
  holder.set_exif_rotate(true);
  holder.set_keep_exif(true);
  ASSERT_EQ(holder.load(path("bad.jpg")), 1);
  holder.read_exif(path("bad.jpg"));
  // The orientation cannot be read, so the picture is not turned and keeps its stored 48 × 32;
  // saving with keep_exif still succeeds.
  EXPECT_EQ(holder.image.size(), QSize(48, 32));
  EXPECT_EQ(holder.save(path("out.jpg")), 1);
}
