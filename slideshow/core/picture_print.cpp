/*
 * Page arithmetic for printing and previewing. fit_to_area scales a picture to the page while
 * keeping its proportions, and place_on_page turns an alignment code into corner coordinates.
 * preview_for shrinks the printer page into the preview area. measurement_text turns preview
 * pixels back into printer pixels, centimetres and inches, using the scale and density that
 * preview_for returns.
 */
#include "slideshow/core/picture_print.h"

#include <cmath>
#include <cstdint>

namespace picture_print {

int effective_zoom(int zoom) { return zoom >= 1 && zoom <= 100 ? zoom : 100; }

QSize fit_to_area(int w, int h, int page_width, int page_height, int zoom) {
  // Guards every later division: a missing picture or page gives an empty size instead of a
  // division by zero.
  if (w <= 0 || h <= 0 || page_width <= 0 || page_height <= 0) return QSize(0, 0);
  // Each product below has a 64-bit operand, so sizes such as 60000 × 60000 cannot overflow int.
  const std::int64_t pw = page_width, ph = page_height;
  std::int64_t fit_w, fit_h;
  // The aspect test compares whole-number quotients on purpose: pictures and pages that are both
  // less than twice as wide as high take the second branch.
  if (w / h > page_width / page_height) {
    fit_w = pw;
    fit_h = h * pw / w;
    // Example: 3000 × 500 into 700 × 100 first gives 700 × 116, which is too high, so the height
    // is cut to 100 and the width becomes 3000 × 100 / 500 = 600.
    if (fit_h > ph) {
      fit_h = ph;
      fit_w = w * ph / h;
    }
  } else {
    fit_h = ph;
    fit_w = w * ph / h;
    if (fit_w > pw) {
      fit_w = pw;
      fit_h = h * pw / w;
    }
  }
  zoom = effective_zoom(zoom);
  return QSize(static_cast<int>(fit_w * zoom / 100), static_cast<int>(fit_h * zoom / 100));
}

page_rect place_on_page(int alignment, int page_height, int page_width, int picture_height,
                        int picture_width) {
  switch (alignment) {
    case top_left:
      return {0, 0, picture_width, picture_height};
    case top_right:
      return {page_width - picture_width, 0, page_width, picture_height};
    case bottom_left:
      return {0, page_height - picture_height, picture_width, page_height};
    case bottom_right:
      return {page_width - picture_width, page_height - picture_height, page_width, page_height};
    default: {
      // Each half is truncated on its own: a page 700 wide and a picture 201 wide give 350 - 100 =
      // 250.
      const int left = page_width / 2 - picture_width / 2;
      const int top = page_height / 2 - picture_height / 2;
      return {left, top, left + picture_width, top + picture_height};
    }
  }
}

preview_geometry preview_for(QSize printer_page, int area_height, int area_width) {
  preview_geometry g;
  const int pw = printer_page.width(), ph = printer_page.height();
  if (pw <= 0 || ph <= 0 || area_width <= 0 || area_height <= 0) return g;
  if (pw > ph) {
    g.page = QSize(area_width, static_cast<int>(std::int64_t{ph} * area_width / pw));
    // A 7000 × 4950 page in a 700-wide area becomes 700 × 495 with scale 10 and 7000 / 29.5 ≈
    // 237.29 pixels per centimetre.
    g.pixels_per_cm = pw / 29.5L;
    g.scale = static_cast<long double>(pw) / area_width;
  } else {
    g.page = QSize(static_cast<int>(std::int64_t{pw} * area_height / ph), area_height);
    g.pixels_per_cm = ph / 29.5L;
    g.scale = static_cast<long double>(ph) / area_height;
  }
  return g;
}

namespace {

// General decimal form with up to 15 significant digits, cut to at most five characters.
QString short_number(long double value) {
  // left(5) truncates rather than rounds, so 25.2857 shows as 25.28.
  return QString::number(static_cast<double>(value), 'g', 15).left(5);
}

}  // namespace

QString measurement_text(int preview_pixels, long double scale, long double pixels_per_cm) {
  const long double printer_pixels = preview_pixels * scale;
  const long double cm = pixels_per_cm > 0 ? printer_pixels / pixels_per_cm : 0;
  const long double inches = cm * 0.3937007874015748L;
  return QString::number(static_cast<long long>(std::trunc(printer_pixels))) +
         QStringLiteral(" pixel,\r\n ~ ") + short_number(cm) + QStringLiteral(" cm,\r\n ~ ") +
         short_number(inches) + QStringLiteral(" inch.");
}

}  // namespace picture_print
