// class_picture: holds one picture while the slideshow program reads, turns, scales, saves or
// prints it.
//
// Every user makes a holder for one job and passes the program folder, where the optional image
// library DevIL is looked for first. Loading picks the reader by the file's extension (JPEG list
// thumbnails take a fast one-eighth-scale decode); saving writes a temporary file beside the
// target and renames it over the target only when it is complete. Messages the holder shows
// itself go through picture_messages.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>

#include "slideshow/core/picture_exif.h"
#include "slideshow/core/picture_print.h"

class class_picture {
 public:
  explicit class_picture(const QString& library_folder);

  // The recorded size of the held picture (for a JPEG read as a list thumbnail, the size of the
  // picture in the file, not of the reduced copy held).
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // The held picture.
  QImage image;
  bool quality_set = false;
  bool thumbnail_mode = false;
  bool keep_exif = false;
  bool exif_rotate = false;
  bool exif_reset = false;
  // JPEG quality of the next save: callers pass 100 minus a compression percentage.
  int quality = 0;
  // EXIF and IPTC data of the last source read into it (read_exif).
  picture_exif exif;
  int thumb_width = 100;
  int thumb_height = 80;
  QColor thumb_back;
  QColor thumb_frame;
  QString library_folder;

  // Reads a picture file; 1 on success, 0 on failure.
  int load(const QString& file_name);
  // Writes the held picture in the format its name's extension gives; 1 on success, 0 on
  // failure, and then any existing file of that name is left as it was.
  int save(const QString& file_name);
  // The held picture becomes a bitmap copy of `graphic`.
  bool take_graphic(const QImage& graphic);
  // `target` becomes a copy of the held picture.
  bool draw_to_image(QImage& target);
  int copy_to_bitmap(QImage& target);

  void set_quality(int q);
  void set_keep_exif(bool flag);
  void set_exif_rotate(bool flag);
  void set_exif_reset(bool flag);
  void set_thumbnail_mode(bool flag);
  void set_thumbnail_box(int w, int h, const QColor& back, const QColor& frame);

  // Quarter turns: 90 clockwise, 180, 270 (or -90) counter-clockwise, -180; other angles are
  // refused (0) and change nothing.
  int normalise_angle(int angle);
  // Turns the held picture by 90, 180 or 270 degrees clockwise, keeping its pixel format and
  // palette.
  int rotate_bitmap(int angle);
  // Turns, and for a mirrored orientation mirrors, the held picture as the file's EXIF
  // orientation asks; 1 when that orientation is not upright.
  int apply_exif_rotation(const QString& file_name);
  // 1 when the file has EXIF data whose orientation is not upright (an absent tag included).
  int needs_exif_rotation(const QString& file_name);
  // Sets the orientation of a written JPEG to upright; 1 when it rewrote the file.
  int reset_exif_orientation(const QString& file_name);
  // With keep_exif set, takes the EXIF and IPTC data of `file_name` for the next save.
  void read_exif(const QString& file_name);
  void clear_exif();

  // Draws the held picture into a thumbnail cell of thumb_width × thumb_height with a one-pixel
  // frame; the out values are the recorded size.
  int fit_thumbnail(QImage& cell, int& out_width, int& out_height);
  // Scales the held picture to the box (Lanczos3, needs DevIL); 0 and no change without it.
  // Keeping its proportions, the picture fits inside the box taken in the picture's own
  // orientation, up or down; without, it takes the box's size.
  int resize_picture(int box_width, int box_height, bool keep_proportions);
  // Prints the held picture on one page.
  int print_picture(int zoom, int alignment, const QString& title, picture_printer& printer);
  // Replaces the held picture by a preview of the printed page area_width × area_height at most;
  // the labels (when both are given) receive the fitted size in pixels, centimetres and inches.
  int render_print_preview(int zoom, int alignment, QString* height_label, QString* width_label,
                           int area_height, int area_width, const picture_printer& printer);
  static picture_print::page_rect place_on_page(int alignment, int page_height, int page_width,
                                                int picture_height, int picture_width);
};
