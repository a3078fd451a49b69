// Reading the picture a picture window shows. Runs on a worker thread: it touches no widget, and
// the holder's messages come back with the result for the user-interface thread to show.
#pragma once

#include <QImage>
#include <QSize>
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
  // outcome; but a picture read reduced keeps its copy for the full picture (Result::kept_copy).
  bool remove_after = false;
  // A show's screen: a JPEG larger than it is decoded reduced, at the smallest of the decoder's
  // scales that still covers the size it is fitted to there, and held at that fitted size.
  // Empty: the whole picture.
  QSize screen;
};

struct Result {
  QImage image;
  // An own-format picture that could not be read ("Could not open" is among the messages).
  bool own_format_failed = false;
  QStringList messages;  // for the user, naming the picture by the request's name
  // What the decoder said of a damaged picture that it read all the same ("NAME: Corrupt JPEG
  // data: ..."), named as the messages are: worth telling once, not at every reading.
  QStringList warnings;
  // The picture was decoded reduced for the screen; full_size is its whole size, turned.
  bool reduced = false;
  QSize full_size;
  // A private copy that was read reduced and left in place (its path): whoever takes the result
  // removes it once the picture is no longer shown, or at once when it is not taken.
  QString kept_copy;
};

// Whether the program reads this lower-case extension (with its dot) itself.
bool IsOwnFormat(const QString& ext);

Result Load(const Request& request);

// The request that reads the same picture whole (for saving and printing a reduced picture).
Request WholePicture(Request request);

}  // namespace picture_loading
