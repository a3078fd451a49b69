// A list of images of one cell size (the toolbar's images, the thumbnail cells).
#pragma once

#include <QPixmap>
#include <QVector>

struct TImageList {
  int Width = 16;
  int Height = 16;
  QVector<QPixmap> Images;
};
