// Quarter turns, thumbnail cells and resizing of the held picture.
#include <gtest/gtest.h>

#include <QPainter>

#include "slideshow/core/picture.h"
#include "slideshow/core/picture_devil.h"
#include "slideshow/core/picture_test_fixtures.h"

using namespace picture_fixture;

namespace {

// True only when binding DevIL from the folder given by folder_with_system_devil() yields entry
// points; that folder is an empty string, and tests that need the library skip when this is false.
bool devil_installed() { return picture_devil::bind(folder_with_system_devil()) != nullptr; }

// A 3 × 2 picture of six different colours, one a pixel.
QImage three_by_two(QImage::Format format) {
  // Blocks of one pixel give a 3 × 2 picture whose six pixels are the six grid colours, row by
  // row, in the asked format.
  QImage image = block_grid(1).convertToFormat(format);
  return image;
}

// The colour of each pixel, row by row.
std::vector<QRgb> colours_of(const QImage& image) {
  std::vector<QRgb> out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) out.push_back(image.pixel(x, y) | 0xFF000000u);
  return out;
}

}  // namespace

TEST(PictureRotation, QuarterTurnsInEveryPixelFormat) {
  const auto& c = grid_colours();  // source, row by row: c0 c1 c2 / c3 c4 c5
  struct Turn {
    int angle;
    QSize size;
    std::vector<QRgb> expected;
  };
  // Angles with no expected pixels must be refused with 0 and leave the picture as it was: -270,
  // 0, 45 and 360. -90 gives the same result as 270, and -180 the same as 180. Worked example for
  // 90: the new first row is the old first column read upward, c3 then c0, and the size becomes 2
  // × 3.
  const Turn turns[] = {
      // Clockwise: the former bottom-left pixel comes to the top left.
      {90, QSize(2, 3), {c[3], c[0], c[4], c[1], c[5], c[2]}},
      {-270, QSize(3, 2), {}},  // refused
      {180, QSize(3, 2), {c[5], c[4], c[3], c[2], c[1], c[0]}},
      {270, QSize(2, 3), {c[2], c[5], c[1], c[4], c[0], c[3]}},
      {-90, QSize(2, 3), {c[2], c[5], c[1], c[4], c[0], c[3]}},
      {-180, QSize(3, 2), {c[5], c[4], c[3], c[2], c[1], c[0]}},
      {0, QSize(3, 2), {}},
      {45, QSize(3, 2), {}},
      {360, QSize(3, 2), {}},
  };
  // Formats from 16 to 64 bits a pixel, with and without alpha, and a palette one, so each storage
  // layout is turned.
  const QImage::Format formats[] = {QImage::Format_RGB32,         QImage::Format_ARGB32,
                                    QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                                    QImage::Format_Indexed8,      QImage::Format_RGBX8888,
                                    QImage::Format_BGR888,        QImage::Format_RGB16,
                                    QImage::Format_RGB555,        QImage::Format_RGBA64};
  for (QImage::Format format : formats) {
    for (const Turn& t : turns) {
      SCOPED_TRACE("format " + std::to_string(int(format)) + " angle " + std::to_string(t.angle));
      // A fresh holder for each case, made with the folder that has no DevIL, so every quarter
      // turn is expected to work without the library.
      class_picture holder(folder_without_devil());
      holder.image = three_by_two(format);
      // The image is assigned directly, so the recorded size is set by hand; after a quarter turn
      // both it and the image size must read 2 × 3.
      holder.width = 3;
      holder.height = 2;
      const int result = holder.normalise_angle(t.angle);
      if (t.expected.empty()) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(colours_of(holder.image), colours_of(three_by_two(format)));
        continue;
      }
      EXPECT_EQ(result, 1);
      // A turn keeps the pixel format instead of converting the picture to another one.
      EXPECT_EQ(holder.image.format(), format);
      EXPECT_EQ(holder.image.size(), t.size);
      EXPECT_EQ(holder.width, unsigned(t.size.width()));
      EXPECT_EQ(holder.height, unsigned(t.size.height()));
      EXPECT_EQ(colours_of(holder.image), t.expected);
    }
  }
}

TEST(PictureRotation, PaletteAndOneBitPicturesKeepTheirPalette) {
  QImage mono(5, 3, QImage::Format_Mono);
  mono.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
  mono.fill(0);
  // Index 1 sits only at the bottom-left pixel. A clockwise turn brings it to the top left, and
  // the old top right (4, 0) becomes the new bottom right (2, 4), which must still hold index 0.
  mono.setPixel(0, 2, 1);  // bottom left
  class_picture holder(folder_without_devil());
  holder.image = mono;
  ASSERT_EQ(holder.rotate_bitmap(90), 1);
  EXPECT_EQ(holder.image.format(), QImage::Format_Mono);
  EXPECT_EQ(holder.image.colorTable(), mono.colorTable());
  ASSERT_EQ(holder.image.size(), QSize(3, 5));
  EXPECT_EQ(holder.image.pixelIndex(0, 0), 1);
  EXPECT_EQ(holder.image.pixelIndex(2, 4), 0);
}

TEST(PictureRotation, GreyPicturesStayGrey) {
  QImage grey(4, 2, QImage::Format_Grayscale8);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) grey.scanLine(y)[x] = uchar(y * 100 + x * 7 + 3);
  class_picture holder(folder_without_devil());
  holder.image = grey;
  ASSERT_EQ(holder.rotate_bitmap(270), 1);
  ASSERT_EQ(holder.image.format(), QImage::Format_Grayscale8);
  ASSERT_EQ(holder.image.size(), QSize(2, 4));
  // 270: B(y, w-1-x) = A(x, y).
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(holder.image.constScanLine(3 - x)[y], grey.constScanLine(y)[x]) << x << "," << y;
}

TEST(PictureRotation, LargePictureTurnsBackToItself) {
  // Odd sides (613 × 401) and a pattern that differs at every pixel catch errors at row ends and
  // in non-square turns.
  QImage picture(613, 401, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
  class_picture holder(folder_without_devil());
  holder.take_graphic(picture);
  ASSERT_EQ(holder.rotate_bitmap(90), 1);
  EXPECT_EQ(holder.image.size(), QSize(401, 613));
  // Under a clockwise turn the old top-left pixel lands at the top right, here (400, 0).
  EXPECT_EQ(holder.image.pixel(400, 0), picture.pixel(0, 0));
  ASSERT_EQ(holder.rotate_bitmap(90), 1);
  // Together with the two turns of 90 before it, this makes a full 360, which must give back the
  // picture unchanged, recorded width included.
  ASSERT_EQ(holder.rotate_bitmap(180), 1);
  EXPECT_EQ(holder.image, picture);
  EXPECT_EQ(holder.width, 613u);
}

TEST(PictureThumbnail, FitsTheCell) {
  struct Case {
    int w, h;
    QRect drawn;  // where the picture lands in the 100 × 80 cell
  };
  // The cell keeps a one-pixel frame, leaving 98 × 78 inside, and the picture is centred there.
  // Example, 200 × 150: the scale is min(98/200, 78/150) = 0.49, giving 98 × 73; the top is 1 +
  // (78 - 73)/2 = 3. A 50 × 40 picture is not enlarged: its left is 1 + (98 - 50)/2 = 25. A 1000 ×
  // 10 picture scales to a height below one pixel.
  const Case cases[] = {
      {200, 150, QRect(1, 3, 98, 73)},
      {50, 40, QRect(25, 20, 50, 40)},
      {300, 400, QRect(21, 1, 58, 78)},
      {98, 78, QRect(1, 1, 98, 78)},
      {99, 78, QRect(1, 1, 98, 77)},
      {1000, 10, QRect(1, 40, 98, 0)},  // too flat to show: nothing drawn
  };
  const QRgb back = qRgb(255, 255, 255), frame = qRgb(128, 128, 128), ink = qRgb(0, 0, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    class_picture holder(folder_without_devil());
    holder.set_thumbnail_box(100, 80, QColor(back), QColor(frame));
    QImage picture(c.w, c.h, QImage::Format_RGB32);
    picture.fill(ink);
    holder.take_graphic(picture);
    // The recorded size differs from the image's, to show that the returned width and height come
    // from these fields, not from the pixels.
    holder.width = 4000;  // the recorded size is what the cell reports
    holder.height = 3000;
    QImage cell;
    int out_w = 0, out_h = 0;
    ASSERT_EQ(holder.fit_thumbnail(cell, out_w, out_h), 1);
    EXPECT_EQ(out_w, 4000);
    EXPECT_EQ(out_h, 3000);
    ASSERT_EQ(cell.size(), QSize(100, 80));
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 100; ++x) {
        const bool border = x == 0 || y == 0 || x == 99 || y == 79;
        const QRgb expected = border ? frame : c.drawn.contains(x, y) ? ink : back;
        // The test stops at the first wrong pixel, so a bad case reports once instead of once per
        // pixel.
        if (cell.pixel(x, y) != expected) {
          ADD_FAILURE() << "pixel " << x << "," << y;
          return;
        }
      }
    }
  }
}

TEST(PictureThumbnail, EmptyPictureOrTinyCellDrawsOnlyTheCell) {
  struct Case {
    int cell_w, cell_h;
    QSize picture;
  };
  // Cells of 2 × 2 or less have no room inside the frame, and zero or negative cells may yield an
  // empty image, for which the loops below run zero times. Each case must still return 1 and draw
  // no red.
  for (const Case& c : {Case{100, 80, QSize()}, Case{2, 2, QSize(10, 10)}, Case{1, 1, QSize(10, 10)},
                        Case{0, 0, QSize(10, 10)}, Case{-5, 3, QSize(10, 10)}}) {
    SCOPED_TRACE(std::to_string(c.cell_w) + "x" + std::to_string(c.cell_h));
    class_picture holder(folder_without_devil());
    holder.set_thumbnail_box(c.cell_w, c.cell_h, Qt::white, Qt::black);
    if (c.picture.isValid()) {
      QImage picture(c.picture, QImage::Format_RGB32);
      picture.fill(Qt::red);
      holder.take_graphic(picture);
    }
    QImage cell;
    int w = -1, h = -1;
    EXPECT_EQ(holder.fit_thumbnail(cell, w, h), 1);
    for (int y = 0; y < cell.height(); ++y)
      for (int x = 0; x < cell.width(); ++x) EXPECT_NE(cell.pixel(x, y), qRgb(255, 0, 0));
  }
}

TEST(PictureResize, BoxesWithAndWithoutProportions) {
  if (!devil_installed()) GTEST_SKIP() << "DevIL is not installed";
  struct Case {
    int w, h, box_w, box_h;
    bool keep;
    QSize expected;
  };
  // With proportions kept, the box is turned to the picture's orientation, then the tighter ratio
  // rules. Example, 1600 × 900 into 800 × 600: min(0.5, 0.667) = 0.5, giving 800 × 450. For 333 ×
  // 111 into 100 × 50, 111 × 0.3003 = 33.3 becomes 33. For 2000 × 10 the height of 0.5 is raised
  // to 1.
  const Case cases[] = {
      // Smaller, keeping proportions: the picture fits inside the box, turned to its orientation.
      {1200, 1600, 800, 600, true, QSize(600, 800)},   // portrait picture: the box turns
      {1600, 1200, 600, 800, true, QSize(800, 600)},   // landscape picture, portrait box
      {1200, 1600, 600, 800, true, QSize(600, 800)},   // both portrait: the box stays
      {1600, 1200, 800, 600, true, QSize(800, 600)},
      {1600, 900, 800, 600, true, QSize(800, 450)},    // wider than the box: the width rules
      {1000, 1000, 800, 600, true, QSize(600, 600)},   // square picture: the shorter side rules
      {1600, 1200, 600, 600, true, QSize(600, 450)},   // square box
      {320, 240, 100, 100, true, QSize(100, 75)},
      {240, 320, 100, 100, true, QSize(75, 100)},
      {333, 111, 100, 50, true, QSize(100, 33)},
      {2000, 10, 100, 100, true, QSize(100, 1)},       // never thinner than one pixel
      // Larger: callers that ask for it get the picture grown until it meets the box.
      {40, 30, 800, 600, true, QSize(800, 600)},
      {30, 40, 800, 600, true, QSize(600, 800)},
      {100, 50, 800, 600, true, QSize(800, 400)},
      {50, 50, 100, 80, true, QSize(80, 80)},
      // Without proportions the picture takes the box's size.
      {1600, 1200, 300, 500, false, QSize(300, 500)},
      {40, 30, 100, 100, false, QSize(100, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " into " +
                 std::to_string(c.box_w) + "x" + std::to_string(c.box_h));
    QImage picture(c.w, c.h, QImage::Format_RGB32);
    picture.fill(qRgb(30, 60, 90));
    // A white left half, to see that the picture is scaled and not cropped or flipped.
    QPainter(&picture).fillRect(0, 0, c.w / 2, c.h, Qt::white);
    class_picture holder(folder_with_system_devil());
    holder.take_graphic(picture);
    ASSERT_EQ(holder.resize_picture(c.box_w, c.box_h, c.keep), 1);
    EXPECT_EQ(holder.image.size(), c.expected);
    EXPECT_EQ(holder.width, unsigned(c.expected.width()));
    EXPECT_EQ(holder.height, unsigned(c.expected.height()));
    const QImage& out = holder.image;
    EXPECT_EQ(out.pixel(out.width() / 4, out.height() / 2), qRgb(255, 255, 255));
    // Lanczos scaling may shift the flat colour slightly, so red and blue are compared within 2.
    const QRgb right = out.pixel(out.width() * 3 / 4, out.height() / 2);
    EXPECT_NEAR(qRed(right), 30, 2);
    EXPECT_NEAR(qBlue(right), 90, 2);
  }
}

TEST(PictureResize, RefusedWithoutDevilOrWithNothingToScale) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  class_picture without(folder_without_devil());
  without.take_graphic(picture);
  // Without DevIL the resize is refused and leaves the picture and its recorded width untouched.
  EXPECT_EQ(without.resize_picture(20, 10, true), 0);
  EXPECT_EQ(without.image, picture);
  EXPECT_EQ(without.width, 40u);
  // The skip comes after the checks without DevIL, so those checks run even where the library is
  // absent.
  if (!devil_installed()) GTEST_SKIP() << "DevIL is not installed";
  struct Case {
    QSize picture;
    int box_w, box_h;
    bool keep;
  };
  // Each of these must return 0 and change nothing: no picture, a zero or negative box, and a box
  // of 100000 × 100000.
  for (const Case& c : {Case{QSize(), 20, 10, true}, Case{QSize(), 20, 10, false},
                        Case{QSize(40, 30), 0, 0, false}, Case{QSize(40, 30), 0, 0, true},
                        Case{QSize(40, 30), -5, 10, false}, Case{QSize(40, 30), 100000, 100000, false}}) {
    SCOPED_TRACE(std::to_string(c.box_w) + "x" + std::to_string(c.box_h));
    class_picture holder(folder_with_system_devil());
    if (c.picture.isValid()) holder.take_graphic(picture);
    const QImage before = holder.image;
    const auto w = holder.width;
    EXPECT_EQ(holder.resize_picture(c.box_w, c.box_h, c.keep), 0);
    EXPECT_EQ(holder.image, before);
    EXPECT_EQ(holder.width, w);
  }
}
