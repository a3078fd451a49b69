// Placing a picture on a printed page, and the page measurements shown in the print preview.
#pragma once

#include <QSize>
#include <QString>

class QPaintDevice;

// The printer as the picture holder sees it. The print preview wraps the system's printer in
// it; tests use a page in memory.
class picture_printer {
 public:
  virtual ~picture_printer() = default;
  // False when no printer is installed.
  virtual bool installed() const = 0;
  // The printable page in printer pixels.
  virtual QSize page_size() const = 0;
  // Starts a document with the job title and returns the page to paint on (nullptr on failure);
  // painting ends when the painter on it ends, then `end_document` finishes the job.
  virtual QPaintDevice* begin_document(const QString& title) = 0;
  virtual bool end_document() = 0;
};

namespace picture_print {

// Alignment codes of the printed picture, in the order of the print preview's list; any other
// value centres.
enum alignment : int { centre = 0, top_left = 1, top_right = 2, bottom_left = 3, bottom_right = 4 };

struct page_rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const page_rect&) const = default;
};

// Zoom outside 1..100 counts as 100.
int effective_zoom(int zoom);

// Fits a w × h picture into a page_width × page_height area, whole-number arithmetic, then
// applies the zoom percentage. A zero size on either side gives 0 × 0.
QSize fit_to_area(int w, int h, int page_width, int page_height, int zoom);

// Where a picture of picture_width × picture_height goes on the page.
page_rect place_on_page(int alignment, int page_height, int page_width, int picture_height,
                        int picture_width);

// The preview page for a printer page and a preview area: the page's longer side counts as
// 29.5 cm.
struct preview_geometry {
  QSize page;                    // the preview page in preview pixels (may be empty)
  long double scale = 0;         // printer pixels per preview pixel
  long double pixels_per_cm = 0; // printer pixels per centimetre
};
preview_geometry preview_for(QSize printer_page, int area_height, int area_width);

// The three-line text of one fitted side of t preview pixels: printer pixels, centimetres and
// inches, lines ended by CR LF.
QString measurement_text(int preview_pixels, long double scale, long double pixels_per_cm);

}  // namespace picture_print
