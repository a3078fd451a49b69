/*
 * Holds one picture as a QImage with its recorded width and height and an EXIF store, and loads,
 * saves, turns, resizes, frames and prints it. In thumbnail mode a JPEG goes through the JPEG
 * thumbnail decoder. Any other load goes through class_picture_wrapper, or through Qt's readers
 * when the image library is missing, and a JPEG is then turned by its EXIF orientation when
 * exif_rotate is set. Saving writes to a picture_staged_file, adds the held EXIF and IPTC data to
 * JPEG output and commits the staged file. The setters are read by load and save, so they are
 * called first. load, take_graphic and draw_to_image clear the EXIF store that read_exif fills, so
 * read_exif comes after load.
 */
#include "slideshow/core/picture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPalette>
#include <QThread>

#include <cmath>
#include <cstring>
#include <utility>

#include "slideshow/core/native_file_name.h"
#include "slideshow/core/picture_jpeg_thumbnail.h"
#include "slideshow/core/picture_limits.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/core/picture_staged_file.h"
#include "slideshow/core/picture_wrapper.h"

namespace {

// Only these two extensions get the thumbnail decoder and the EXIF turn; the EXIF copy in save
// also takes jpe.
bool is_jpeg_for_loading(const QString& ext) {
  return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
}

// Qt's name of the format a file extension names.
QByteArray qt_format_for(const QString& ext) {
  // Any other extension passes through as its Latin-1 bytes, so png stays png.
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpe")) return "jpeg";
  if (ext == QLatin1String("tif")) return "tiff";
  return ext.toLatin1();
}

QColor system_colour(QPalette::ColorRole role, QColor fallback) {
  // A plain QCoreApplication (command-line use, tools) has no palette to ask, and a holder made
  // on a worker thread must not read the palette while the user-interface thread may change it.
  const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return app != nullptr && QThread::currentThread() == app->thread()
             ? QGuiApplication::palette().color(role)
             : fallback;
}

// Turns (and for the mirrored orientations 2, 4, 5 and 7 also mirrors) the held picture so that
// it stands as the EXIF orientation read before says it is meant to be seen; 1 when that
// orientation is not upright.
int turn_by_orientation(class_picture& holder, const picture_exif& exif) {
  // No EXIF or orientation 1 gives 0. An EXIF block with no orientation, or with one outside 2..8,
  // turns nothing yet gives 1.
  if (!exif.has_exif()) return 0;
  const std::optional<long> orientation = exif.orientation();
  if (orientation == 1L) return 0;
  // A clockwise turn, then a mirroring of the turned picture.
  struct step {
    int angle;
    bool mirror_across;  // left and right exchanged
    bool mirror_down;    // top and bottom exchanged
  };
  // Indexed by orientation minus 2: orientation 6 reads steps[4], a quarter turn clockwise, and 5
  // turns 90 degrees, then exchanges left and right.
  static constexpr step steps[] = {
      {0, true, false},     // 2: mirrored left to right
      {180, false, false},  // 3
      {0, false, true},     // 4: mirrored top to bottom
      {90, true, false},    // 5: mirrored along the diagonal from the top left
      {90, false, false},   // 6
      {90, false, true},    // 7: mirrored along the other diagonal
      {270, false, false},  // 8
  };
  if (orientation && *orientation >= 2 && *orientation <= 8) {
    const step& s = steps[*orientation - 2];
    if (s.angle != 0) holder.normalise_angle(s.angle);
    if ((s.mirror_across || s.mirror_down) && !holder.image.isNull())
      holder.image = holder.image.mirrored(s.mirror_across, s.mirror_down);
  }
  return 1;
}

// In these formats each pixel is one 32-bit word, which rotate_bitmap copies as a quint32.
bool word_format(QImage::Format format) {
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
         format == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

// The thumbnail colours come from the palette only on the user-interface thread of a GUI
// application; otherwise they are white and light grey. set_thumbnail_box replaces them.
class_picture::class_picture(const QString& folder)
    : thumb_back(system_colour(QPalette::Base, Qt::white)),
      thumb_frame(system_colour(QPalette::Button, QColor(240, 240, 240))),
      library_folder(folder) {}

void class_picture::set_quality(int q) {
  // save hands the quality to the wrapper only once this flag is set.
  quality_set = true;
  quality = q;
}
void class_picture::set_keep_exif(bool flag) { keep_exif = flag; }
void class_picture::set_exif_rotate(bool flag) { exif_rotate = flag; }
void class_picture::set_exif_reset(bool flag) { exif_reset = flag; }
void class_picture::set_thumbnail_mode(bool flag) { thumbnail_mode = flag; }
void class_picture::set_thumbnail_box(int w, int h, const QColor& back, const QColor& frame) {
  thumb_width = w;
  thumb_height = h;
  thumb_back = back;
  thumb_frame = frame;
}

int class_picture::load(const QString& file_name) {
  const QString ext = picture_bitmap::extension(file_name);
  // EXIF held from an earlier picture is dropped, so it cannot follow into this one.
  clear_exif();
  if (thumbnail_mode && is_jpeg_for_loading(ext)) {
    // The file is opened once: the picture and its EXIF orientation come from the same reading.
    picture_jpeg::thumbnail decoded =
        picture_jpeg::decode_thumbnail(file_name, 100, 80, exif_rotate);
    if (decoded.result == picture_jpeg::outcome::too_large)
      picture_messages::show(picture_messages::could_not_open(file_name));
    // Only a picture refused for its size is reported; any other failure gives 0 without a
    // message.
    if (decoded.result != picture_jpeg::outcome::decoded) return 0;
    image = std::move(decoded.image);
    width = decoded.width;
    height = decoded.height;
    if (exif_rotate) {
      picture_exif own;
      // The orientation comes from the EXIF block of the same reading and goes into a local store,
      // so the member EXIF stays empty.
      own.process_exif_block(decoded.exif);
      turn_by_orientation(*this, own);
    }
    return 1;
  }
  {
    // The wrapper, and with it the image library when present, is held only for the reading.
    class_picture_wrapper wrapper(library_folder);
    QImage read;
    if (wrapper.library_missing) {
      const auto result = picture_bitmap::read_with_qt(file_name, read);
      // A picture refused for its size is reported; other failures are left to the caller.
      if (result == picture_bitmap::read_result::too_large)
        picture_messages::show(picture_messages::could_not_open(file_name));
      if (result != picture_bitmap::read_result::ok) return 0;
    } else {
      // A failure of the library gives 0 with no message here.
      if (wrapper.load(file_name) == 0) return 0;
      wrapper.get_image(read);
    }
    image = std::move(read);
    width = static_cast<std::uint32_t>(image.width());
    height = static_cast<std::uint32_t>(image.height());
  }
  // Outside thumbnail mode the EXIF is read from the file again, after the wrapper has been
  // released at the end of the block above.
  if (is_jpeg_for_loading(ext) && exif_rotate) apply_exif_rotation(file_name);
  return 1;
}

int class_picture::save(const QString& file_name) {
  const QString ext = picture_bitmap::extension(file_name);
  class_picture_wrapper wrapper(library_folder);
  picture_staged_file staged(file_name);
  if (!staged.ready()) {
    // Messages are shown only when the library is present; without it, the 0 alone tells of the
    // failure.
    if (!wrapper.library_missing)
      picture_messages::show(picture_messages::could_not_save(file_name));
    return 0;
  }
  int result;
  if (wrapper.library_missing) {
    // Qt's writers encode in the format the name's extension gives.
    result = picture_bitmap::write_with_qt(staged.path(), qt_format_for(ext).constData(),
                                           picture_bitmap::opaque(image)) ? 1 : 0;
  } else {
    if (quality_set) wrapper.set_quality(quality);
    wrapper.set_image(image);
    // The wrapper gets both the final name and the staged path it writes to.
    result = wrapper.save(file_name, staged.path());
  }
  if (result != 1) return 0;
  // The metadata is written into the new file in place: a failure there may have cut it.
  bool whole = true;
  // Held metadata goes only into JPEG output with keep_exif set, and jpe counts here.
  if (keep_exif && (exif.has_exif() || exif.has_iptc()) &&
      (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") ||
       ext == QLatin1String("jpe")))
    whole = exif.write_into_jpeg(staged.path());
  // The orientation is reset in the staged file after its metadata is in place; the reset's own
  // result does not change what save returns.
  if (whole && is_jpeg_for_loading(ext) && exif_reset) reset_exif_orientation(staged.path());
  // A cut metadata write skips the commit.
  if (!whole || !staged.commit()) {
    if (!wrapper.library_missing)
      picture_messages::show(picture_messages::could_not_save(file_name));
    return 0;
  }
  return 1;
}

bool class_picture::take_graphic(const QImage& graphic) {
  clear_exif();
  // A graphic from memory has no EXIF, so what was held is dropped.
  image = picture_bitmap::opaque(graphic);
  width = static_cast<std::uint32_t>(image.width());
  height = static_cast<std::uint32_t>(image.height());
  return true;
}

bool class_picture::draw_to_image(QImage& target) {
  clear_exif();
  // target shares the pixel data with image until either is changed, as QImage copies do.
  target = image;
  return true;
}

int class_picture::copy_to_bitmap(QImage& target) {
  target = picture_bitmap::opaque(image);
  return 1;
}

// ---- Turning ---------------------------------------------------------------------------------

int class_picture::normalise_angle(int angle) {
  // -90 and -180 become their clockwise equals. Any other angle, 0 and -270 included, changes
  // nothing and gives 0.
  switch (angle) {
    case 90:
    case 180:
    case 270:
      return rotate_bitmap(angle);
    case -90:
      return rotate_bitmap(270);
    case -180:
      return rotate_bitmap(180);
    default:
      return 0;
  }
}

int class_picture::rotate_bitmap(int angle) {
  if (angle != 90 && angle != 180 && angle != 270) return 0;
  // A null picture counts as turned: 1, with width and height left as they are.
  if (image.isNull()) return 1;
  const QImage::Format original = image.format();
  // The turn copies 32-bit words; other formats go through a 32-bit copy and back.
  const QImage a = word_format(original)
                       ? image
                       : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                        : QImage::Format_RGB32);
  const int w = a.width(), h = a.height();
  // A 3 × 2 picture needs a 2 × 3 target for a quarter turn; a half turn keeps 3 × 2.
  QImage b = angle == 180 ? QImage(w, h, a.format()) : QImage(h, w, a.format());
  if (b.isNull()) return 0;
  // A quarter turn exchanges the horizontal and vertical resolutions.
  b.setDotsPerMeterX(angle == 180 ? a.dotsPerMeterX() : a.dotsPerMeterY());
  b.setDotsPerMeterY(angle == 180 ? a.dotsPerMeterY() : a.dotsPerMeterX());
  auto* out = reinterpret_cast<quint32*>(b.bits());
  // Rows are addressed in 32-bit words, so the stride is bytesPerLine / 4.
  const std::size_t out_stride = static_cast<std::size_t>(b.bytesPerLine()) / 4;
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const quint32*>(a.constScanLine(y));
    switch (angle) {
      case 90:  // B(h-1-y, x) = A(x, y)
        // Clockwise: with w = 3 and h = 2, A(0, 0) lands in row 0, column 1 of B, its top right
        // corner.
        for (int x = 0; x < w; ++x) out[std::size_t(x) * out_stride + std::size_t(h - 1 - y)] = in[x];
        break;
      case 270:  // B(y, w-1-x) = A(x, y)
        // With w = 3, A(0, 0) lands in row 2, column 0 of B, its bottom left corner.
        for (int x = 0; x < w; ++x) out[std::size_t(w - 1 - x) * out_stride + std::size_t(y)] = in[x];
        break;
      default: {  // B(w-1-x, h-1-y) = A(x, y)
        // A(0, 0) lands in the last row and last column of B.
        quint32* row = out + std::size_t(h - 1 - y) * out_stride;
        for (int x = 0; x < w; ++x) row[w - 1 - x] = in[x];
      }
    }
  }
  if (!word_format(original)) {
    const QList<QRgb> palette = image.colorTable();
    // A picture with a colour table is mapped back onto that table by threshold; one without a
    // table is simply converted back.
    b = palette.isEmpty() ? b.convertToFormat(original)
                          : b.convertToFormat(original, palette, Qt::ThresholdDither);
  }
  image = std::move(b);
  // The recorded size turns with the picture; for a list thumbnail it is still the size of the
  // picture in the file rather than of the reduced copy.
  if (angle != 180) std::swap(width, height);
  return 1;
}

int class_picture::apply_exif_rotation(const QString& file_name) {
  // A missing name or a folder gives 0 before any EXIF is read.
  if (!native_file_name::Stat(file_name).isFile) return 0;
  picture_exif own;
  own.process_file(file_name);
  return turn_by_orientation(*this, own);
}

int class_picture::needs_exif_rotation(const QString& file_name) {
  if (!native_file_name::Stat(file_name).isFile) return 0;
  picture_exif own;
  own.process_file(file_name);
  // Any orientation other than 1 gives 1, an EXIF block with no orientation included.
  return own.has_exif() && own.orientation() != 1L ? 1 : 0;
}

int class_picture::reset_exif_orientation(const QString& file_name) {
  if (!native_file_name::Stat(file_name).isFile) return 0;
  picture_exif own;
  own.process_file(file_name);
  if (!own.has_exif() || own.orientation() == 1L) return 0;
  // Only an orientation already present is set to 1. The file is rewritten in place, and the
  // result is 1 only when that write succeeds.
  own.set_orientation_if_present(1);
  return own.write_into_jpeg(file_name) ? 1 : 0;
}

void class_picture::read_exif(const QString& file_name) {
  // With keep_exif off nothing is read, and the EXIF held before stays as it was.
  if (!keep_exif) return;
  clear_exif();
  if (native_file_name::Stat(file_name).isFile) exif.process_file(file_name);
}

void class_picture::clear_exif() { exif.reset(); }

// ---- Thumbnails and resizing -----------------------------------------------------------------

int class_picture::fit_thumbnail(QImage& cell, int& out_width, int& out_height) {
  const int cell_w = thumb_width, cell_h = thumb_height;
  // The cell has a one-pixel thumb_frame border around a thumb_back inside. out_width and
  // out_height report the recorded size, not the drawn one.
  cell = QImage(std::max(cell_w, 0), std::max(cell_h, 0), QImage::Format_RGB32);
  out_width = static_cast<int>(width);
  out_height = static_cast<int>(height);
  // A box with no area gives a null cell and 1, with nothing drawn.
  if (cell.isNull()) return 1;
  cell.fill(thumb_frame);
  QPainter painter(&cell);
  painter.fillRect(QRect(1, 1, cell_w - 2, cell_h - 2), thumb_back);
  const int inner_w = cell_w - 2, inner_h = cell_h - 2;
  const int gw = image.width(), gh = image.height();
  // An empty picture, or a box of 2 pixels or less on a side, leaves an empty framed cell.
  if (gw <= 0 || gh <= 0 || inner_w <= 0 || inner_h <= 0) return 1;
  int tw, th;
  // A picture that fits is drawn at its own size. Otherwise the width fills the inside, and the
  // height rules when that is too tall: 400 × 300 in a 102 × 82 box (inside 100 × 80) gives 100 ×
  // trunc(300 / 4) = 75.
  if (gw <= inner_w && gh <= inner_h) {
    tw = gw;
    th = gh;
  } else {
    tw = inner_w;
    th = static_cast<int>(std::trunc(gh / (static_cast<long double>(gw) / inner_w)));
    if (th > inner_h) {
      th = inner_h;
      tw = static_cast<int>(std::trunc(gw / (static_cast<long double>(gh) / inner_h)));
    }
  }
  if (tw <= 0 || th <= 0) return 1;
  // The picture is centred inside the frame: 100 × 75 in 100 × 80 gives x = 0 / 2 + 1 = 1 and y =
  // 5 / 2 + 1 = 3.
  const int x = (inner_w - tw) / 2 + 1;
  const int y = (inner_h - th) / 2 + 1;
  if (tw == gw && th == gh) {
    painter.drawImage(x, y, image);
  } else {
    painter.drawImage(x, y, image.scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  return 1;
}

int class_picture::resize_picture(int box_width, int box_height, bool keep_proportions) {
  class_picture_wrapper wrapper(library_folder);
  // Resizing needs the image library; without it nothing changes and the result is 0.
  if (wrapper.library_missing) return 0;
  wrapper.set_image(image);
  int new_width = box_width, new_height = box_height;
  if (keep_proportions) {
    if (width == 0 || height == 0) return 0;
    // The box is taken in the picture's own orientation (an 800 × 600 box holds a portrait
    // picture as 600 × 800); then the picture is scaled to fit inside it, so whichever side
    // reaches the box first rules.
    if ((height > width && box_width > box_height) || (width > height && box_height > box_width))
      std::swap(box_width, box_height);
    const auto w = static_cast<long double>(width), h = static_cast<long double>(height);
    if (w * box_height >= h * box_width) {
      new_width = box_width;
      new_height = static_cast<int>(std::trunc(h * box_width / w));
    } else {
      new_height = box_height;
      new_width = static_cast<int>(std::trunc(w * box_height / h));
    }
    // A very long, thin picture keeps at least one pixel across.
    if (box_width > 0 && box_height > 0) {
      // 100000 × 10 in 800 × 600 would get a height of trunc(10 × 800 / 100000) = 0, which is
      // raised here to 1.
      new_width = std::max(new_width, 1);
      new_height = std::max(new_height, 1);
    }
  }
  // Without keep_proportions the box is used as given. The recorded size changes only after the
  // wrapper has scaled.
  if (!wrapper.scale(new_width, new_height)) return 0;
  width = static_cast<std::uint32_t>(new_width);
  height = static_cast<std::uint32_t>(new_height);
  return wrapper.get_image(image);
}

// ---- Printing --------------------------------------------------------------------------------

picture_print::page_rect class_picture::place_on_page(int alignment, int page_height,
                                                      int page_width, int picture_height,
                                                      int picture_width) {
  return picture_print::place_on_page(alignment, page_height, page_width, picture_height,
                                      picture_width);
}

int class_picture::print_picture(int zoom, int alignment, const QString& title,
                                 picture_printer& printer) {
  zoom = picture_print::effective_zoom(zoom);
  // With no printer or an empty picture, nothing is printed and the result is 0.
  if (!printer.installed() || image.isNull()) return 0;
  const QSize page = printer.page_size();
  // An opaque RGB888 copy is printed, and the held picture stays as it was.
  const QImage copy = picture_bitmap::opaque(image).convertToFormat(QImage::Format_RGB888);
  const QSize fitted = picture_print::fit_to_area(copy.width(), copy.height(), page.width(),
                                                  page.height(), zoom);
  if (fitted.isEmpty()) return 0;
  const picture_print::page_rect place = picture_print::place_on_page(
      alignment, page.height(), page.width(), fitted.height(), fitted.width());
  QPaintDevice* device = printer.begin_document(title);
  if (device == nullptr) return 0;
  QPainter painter;
  // When painting cannot begin, the document begun above is ended before the 0.
  if (!painter.begin(device)) {
    printer.end_document();
    return 0;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(place.left, place.top, place.right - place.left, place.bottom - place.top),
                    copy);
  painter.end();
  return printer.end_document() ? 1 : 0;
}

int class_picture::render_print_preview(int zoom, int alignment, QString* height_label,
                                        QString* width_label, int area_height, int area_width,
                                        const picture_printer& printer) {
  zoom = picture_print::effective_zoom(zoom);
  if (!printer.installed()) return 0;
  const picture_print::preview_geometry g =
      picture_print::preview_for(printer.page_size(), area_height, area_width);
  if (g.page.isEmpty()) return 0;
  QImage page(g.page, QImage::Format_RGB32);
  if (page.isNull()) return 0;
  page.fill(Qt::white);
  const QImage copy = picture_bitmap::opaque(image);
  const QSize fitted = picture_print::fit_to_area(copy.width(), copy.height(), g.page.width(),
                                                  g.page.height(), zoom);
  // The labels are filled only when both pointers are given.
  if (height_label != nullptr && width_label != nullptr) {
    *width_label = picture_print::measurement_text(fitted.width(), g.scale, g.pixels_per_cm);
    *height_label = picture_print::measurement_text(fitted.height(), g.scale, g.pixels_per_cm);
  }
  // A picture fitted to nothing leaves a blank white page.
  if (!fitted.isEmpty()) {
    const picture_print::page_rect place = picture_print::place_on_page(
        alignment, g.page.height(), g.page.width(), fitted.height(), fitted.width());
    QPainter painter(&page);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRect(place.left, place.top, place.right - place.left, place.bottom - place.top), copy);
  }
  // The held picture is replaced by the preview page, while width and height keep their values.
  image = std::move(page);
  return 1;
}
