// Reading the picture a picture window shows. Runs on a worker thread: it touches no widget, and
// the holder's messages come back with the result for the user-interface thread to show.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace picture_loading {

struct Request {
  QString path;
  // The name the messages give the picture: its path, or the name stored in a show for a
  // private copy taken out of it (empty: the path).
  QString name;
  // Bitmaps, GIF, icons and JPEG are read by the program's own reader; every other format
  // through the picture holder (and its optional image library).
  bool own_format = false;
  bool icon = false;             // an icon, drawn on icon_background
  bool exif_rotation = false;    // a JPEG turned by its EXIF orientation
  uint32_t icon_background = 0xFFFFFF;  // a colour value 0x00BBGGRR
  QString library_folder;
  // A private copy taken out of a slideshow: removed as soon as it has been read, whatever the
  // outcome.
  bool remove_after = false;
};

struct Result {
  QImage image;
  // An own-format picture that could not be read ("Could not open" is among the messages).
  bool own_format_failed = false;
  QStringList messages;  // for the user, naming the picture by the request's name
};

// Whether the program reads this lower-case extension (with its dot) itself.
bool IsOwnFormat(const QString& ext);

Result Load(const Request& request);

}  // namespace picture_loading
