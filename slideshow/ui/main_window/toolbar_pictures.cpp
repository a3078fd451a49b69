#include "slideshow/ui/main_window/toolbar_pictures.h"

#include <QImage>

#include <cstdint>

namespace {

// kPixels[picture][row * kSide + column], 0xAARRGGBB premultiplied as the style gives them,
// written by toolbar_pictures_maker.
#include "toolbar_pictures_data.inc"

static_assert(sizeof(kPixels) / sizeof(kPixels[0]) == toolbar_pictures::kCount,
              "one stored picture for each toolbar icon");

}  // namespace

namespace toolbar_pictures {

QVector<QPixmap> Pictures() {
  QVector<QPixmap> pictures;
  pictures.reserve(kCount);
  for (const auto& pixels : kPixels) {
    // The image only reads the stored pixels; the pixmap takes a copy of its own.
    const QImage image(reinterpret_cast<const uchar*>(pixels), kSide, kSide, kSide * 4,
                       QImage::Format_ARGB32_Premultiplied);
    pictures.push_back(QPixmap::fromImage(image));
  }
  return pictures;
}

}  // namespace toolbar_pictures
