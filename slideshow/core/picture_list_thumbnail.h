// One thumbnail cell of the picture list, made by a picture holder in thumbnail mode: the file is
// read (a JPEG at one eighth of its size, opened once), turned by its EXIF orientation when asked,
// and drawn into a framed cell. Safe to call on any thread: it touches no widget and hands the
// holder's messages back in the result instead of showing them.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace picture_list_thumbnail {

struct request {
  QString path;
  QString library_folder;  // where the optional image library is looked for first
  bool exif_rotate = false;
  int cell_width = 100;
  int cell_height = 80;
  QColor back = Qt::white;
  QColor frame = Qt::lightGray;
};

struct result {
  QImage cell;  // the framed cell (empty inside when the picture could not be read)
  int width = 0;   // the picture's recorded size, as the holder reports it
  int height = 0;
  QStringList messages;  // what the holder would have shown the user
};

result make(const request& wanted);

}  // namespace picture_list_thumbnail
