// Placing the picture on the printed page and the print preview's measurements.
#include <gtest/gtest.h>

#include <QPainter>

#include "slideshow/core/picture.h"
#include "slideshow/core/picture_print.h"
#include "slideshow/core/picture_test_fixtures.h"

using namespace picture_fixture;
using picture_print::page_rect;

namespace {

// A printer whose page is a picture in memory.
class memory_printer : public picture_printer {
 public:
  // present = false stands for a machine with no printer installed.
  memory_printer(QSize page, bool present = true) : page_size_(page), present_(present) {}
  bool installed() const override { return present_; }
  QSize page_size() const override { return page_size_; }
  // Each call records the title, counts the document and hands out a fresh white page, so tests
  // can see both whether printing began and what was drawn.
  QPaintDevice* begin_document(const QString& title) override {
    title_ = title;
    ++documents_;
    page_ = QImage(page_size_, QImage::Format_RGB32);
    page_.fill(Qt::white);
    return &page_;
  }
  bool end_document() override {
    ended_ = true;
    return true;
  }
  QImage page_;
  QString title_;
  int documents_ = 0;
  bool ended_ = false;

 private:
  QSize page_size_;
  bool present_;
};

// The smallest rectangle holding every pixel that is not white.
QRect inked(const QImage& page) {
  // Uniting an empty QRect with a pixel gives that pixel's rectangle, so a page with no ink yields
  // an empty rectangle.
  QRect box;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (page.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
  return box;
}

QImage solid(int w, int h, QRgb colour = qRgb(0, 0, 0)) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

}  // namespace

// Alignment 0 centres the picture, and so does any code outside 1..4, such as 7 or -1.
TEST(PicturePlacement, AlignmentsOnThePage) {
  struct Case {
    int alignment;
    page_rect expected;
  };
  // Page 1000 high × 700 wide, picture 301 high × 201 wide.
  const Case cases[] = {
      {0, {250, 350, 451, 651}}, {1, {0, 0, 201, 301}},       {2, {499, 0, 700, 301}},
      {3, {0, 699, 201, 1000}},  {4, {499, 699, 700, 1000}},  {7, {250, 350, 451, 651}},
      {-1, {250, 350, 451, 651}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    // The arguments go height before width, as in place_on_page: page height, page width, picture
    // height, picture width.
    EXPECT_EQ(class_picture::place_on_page(c.alignment, 1000, 700, 301, 201), c.expected);
  }
}

TEST(PicturePlacement, FittingIntoTheArea) {
  struct Case {
    int w, h, area_w, area_h, zoom;
    QSize expected;
  };
  // Whole-number quotients pick the branch, which is why 1200 × 800 and 700 × 495 both count as 1
  // and fit by height first.
  const Case cases[] = {
      {400, 330, 700, 495, 100, QSize(600, 495)},
      {1200, 800, 700, 495, 100, QSize(700, 466)},   // both less than twice as wide: second branch
      {3000, 1000, 700, 495, 100, QSize(700, 233)},  // 3 > 1: first branch
      {3000, 500, 700, 100, 100, QSize(600, 100)},   // first branch, then limited by the height
      {100, 1000, 700, 495, 100, QSize(49, 495)},
      {400, 330, 700, 495, 50, QSize(300, 247)},
      {400, 330, 700, 495, 0, QSize(600, 495)},      // zoom outside 1..100 counts as 100
      {400, 330, 700, 495, 150, QSize(600, 495)},
      {0, 330, 700, 495, 100, QSize(0, 0)},          // nothing to divide by
      {400, 0, 700, 495, 100, QSize(0, 0)},
      {400, 330, 0, 0, 100, QSize(0, 0)},
      {60000, 60000, 60000, 50000, 100, QSize(50000, 50000)},  // no overflow in the products
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " +
                 std::to_string(c.area_w) + "x" + std::to_string(c.area_h));
    EXPECT_EQ(picture_print::fit_to_area(c.w, c.h, c.area_w, c.area_h, c.zoom), c.expected);
  }
}

TEST(PicturePlacement, MeasurementTexts) {
  struct Case {
    int pixels;
    long double scale, per_cm;
    const char* expected;
  };
  // Matches a landscape page whose longer side is 7000 printer pixels, so 6000 pixels at about
  // 237.29 per centimetre read as 25.28 cm.
  const long double landscape_cm = 7000 / 29.5L;
  const Case cases[] = {
      {600, 10, landscape_cm, "6000 pixel,\r\n ~ 25.28 cm,\r\n ~ 9.955 inch."},
      {495, 10, landscape_cm, "4950 pixel,\r\n ~ 20.86 cm,\r\n ~ 8.212 inch."},
      {400, 10, 200, "4000 pixel,\r\n ~ 20 cm,\r\n ~ 7.874 inch."},  // exactly 20 stays "20"
      {0, 10, 200, "0 pixel,\r\n ~ 0 cm,\r\n ~ 0 inch."},
      {7, 1.5L, 100, "10 pixel,\r\n ~ 0.105 cm,\r\n ~ 0.041 inch."},
      {5000, 10, 1, "50000 pixel,\r\n ~ 50000 cm,\r\n ~ 19685 inch."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    EXPECT_EQ(picture_print::measurement_text(c.pixels, c.scale, c.per_cm), QString(c.expected));
  }
}

TEST(PicturePreview, LandscapePageWithLabels) {
  const memory_printer printer(QSize(7000, 4950));
  class_picture holder(folder_without_devil());
  holder.take_graphic(solid(400, 330));
  QString height_label, width_label;
  // The expected labels belong to a 600 × 495 fitted picture on a preview at scale 10: 600 × 10 =
  // 6000 and 495 × 10 = 4950 printer pixels.
  ASSERT_EQ(holder.render_print_preview(100, 0, &height_label, &width_label, 600, 700, printer), 1);
  EXPECT_EQ(width_label, "6000 pixel,\r\n ~ 25.28 cm,\r\n ~ 9.955 inch.");
  EXPECT_EQ(height_label, "4950 pixel,\r\n ~ 20.86 cm,\r\n ~ 8.212 inch.");
  ASSERT_EQ(holder.image.size(), QSize(700, 495));
  // Centred on the 700-wide preview page: 350 - 300 = 50 from the left, at full height.
  EXPECT_EQ(inked(holder.image), QRect(50, 0, 600, 495));
}

TEST(PicturePreview, PortraitPagesAndAlignments) {
  const memory_printer printer(QSize(4950, 7000));
  struct Case {
    int zoom, alignment;
    QRect drawn;
  };
  // Preview page 353 × 500 (4950 × 500 / 7000); a square picture fits as 353 × 353.
  const Case cases[] = {
      {100, 0, QRect(0, 74, 353, 353)},  {100, 1, QRect(0, 0, 353, 353)},
      {50, 4, QRect(177, 324, 176, 176)}, {150, 2, QRect(0, 0, 353, 353)},
      {50, 9, QRect(88, 162, 176, 176)},  // each half dropped separately
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.zoom) + " align " + std::to_string(c.alignment));
    // A new holder for each case, because rendering the preview replaces holder.image with the
    // preview page.
    class_picture holder(folder_without_devil());
    holder.take_graphic(solid(1000, 1000));
    // Zoom 50 halves 353 to 176, so bottom-right starts at 353 - 176 = 177 and 500 - 176 = 324;
    // zoom 150 counts as 100.
    ASSERT_EQ(holder.render_print_preview(c.zoom, c.alignment, nullptr, nullptr, 500, 900, printer), 1);
    ASSERT_EQ(holder.image.size(), QSize(353, 500));
    EXPECT_EQ(inked(holder.image), c.drawn);
  }
}

TEST(PicturePreview, RefusedWithoutPrinterOrArea) {
  struct Case {
    memory_printer printer;
    int area_h, area_w;
  };
  // Each case lacks one requirement: an installed printer, a non-empty page, or a non-zero area
  // height and width.
  const Case cases[] = {
      {memory_printer(QSize(7000, 4950), false), 500, 700},
      {memory_printer(QSize(0, 0)), 500, 700},
      {memory_printer(QSize(7000, 4950)), 0, 0},
      {memory_printer(QSize(7000, 4950)), 500, 0},
  };
  for (const Case& c : cases) {
    class_picture holder(folder_without_devil());
    holder.take_graphic(solid(10, 10));
    QString h = "unchanged", w = "unchanged";
    EXPECT_EQ(holder.render_print_preview(100, 0, &h, &w, c.area_h, c.area_w, c.printer), 0);
    // A refused preview must leave the held picture and the labels exactly as they were.
    EXPECT_EQ(holder.image.size(), QSize(10, 10));
    EXPECT_EQ(h, "unchanged");
  }
  // Only one label given: neither is written.
  const memory_printer printer(QSize(7000, 4950));
  class_picture holder(folder_without_devil());
  holder.take_graphic(solid(10, 10));
  QString w = "unchanged";
  // Labels are written only when both pointers are given, but the preview itself still succeeds.
  EXPECT_EQ(holder.render_print_preview(100, 0, nullptr, &w, 500, 700, printer), 1);
  EXPECT_EQ(w, "unchanged");
}

// The picture's quotient 800 / 200 = 4 beats the page's 2000 / 1000 = 2, so it takes the first
// branch and fills the width.
TEST(PicturePrint, PrintsOnePagePlacedAndTitled) {
  struct Case {
    int zoom, alignment;
    QRect drawn;
  };
  // Page 2000 × 1000; picture 800 × 200 fits as 2000 × 500.
  const Case cases[] = {
      {100, 0, QRect(0, 250, 2000, 500)},   {100, 3, QRect(0, 500, 2000, 500)},
      {50, 2, QRect(1000, 0, 1000, 250)},   {0, 7, QRect(0, 250, 2000, 500)},
      {150, 1, QRect(0, 0, 2000, 500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.zoom) + " align " + std::to_string(c.alignment));
    // A fresh printer for each case, so documents_ counts only this print.
    memory_printer printer(QSize(2000, 1000));
    class_picture holder(folder_without_devil());
    holder.take_graphic(solid(800, 200, qRgb(0, 0, 255)));
    // The title string goes unchanged to begin_document as the job title.
    ASSERT_EQ(holder.print_picture(c.zoom, c.alignment, "Tavrolin - a.jpg", printer), 1);
    EXPECT_EQ(printer.title_, "Tavrolin - a.jpg");
    EXPECT_EQ(printer.documents_, 1);
    EXPECT_TRUE(printer.ended_);
    EXPECT_EQ(inked(printer.page_), c.drawn);
    // The centre pixel's colour shows that the picture itself was drawn, not just some ink in the
    // right place.
    EXPECT_EQ(printer.page_.pixel(c.drawn.center()), qRgb(0, 0, 255));
    EXPECT_EQ(holder.image.size(), QSize(800, 200));  // the held picture is not changed
  }
}

TEST(PicturePrint, NothingToPrintOrNoPrinter) {
  memory_printer absent(QSize(2000, 1000), false);
  memory_printer empty_page(QSize(0, 0));
  memory_printer printer(QSize(2000, 1000));
  class_picture holder(folder_without_devil());
  holder.take_graphic(solid(80, 20));
  // A zero-size page is refused like a missing printer, before any document begins, as the
  // documents_ sum below checks.
  EXPECT_EQ(holder.print_picture(100, 0, "t", absent), 0);
  EXPECT_EQ(holder.print_picture(100, 0, "t", empty_page), 0);
  class_picture nothing(folder_without_devil());
  // A holder that never took a graphic has nothing to print.
  EXPECT_EQ(nothing.print_picture(100, 0, "t", printer), 0);
  EXPECT_EQ(absent.documents_ + empty_page.documents_ + printer.documents_, 0);
}
