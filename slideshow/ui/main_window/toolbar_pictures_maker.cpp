// Build tool: writes the toolbar's pictures as pixels into a C++ fragment (the file named by the
// first argument), taken from the Fusion style's standard icons at 16 × 16 on the offscreen
// platform, so every build holds the same pictures.
#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>

#include <cstdio>
#include <memory>

#include "slideshow/ui/main_window/toolbar_pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: toolbar_pictures_maker OUTPUT\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::unique_ptr<QStyle> style(QStyleFactory::create("Fusion"));
  if (!style) {
    std::fprintf(stderr, "toolbar_pictures_maker: no Fusion style\n");
    return 1;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString part = out + ".part";
  FILE* f = std::fopen(part.toLocal8Bit().constData(), "w");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const int side = toolbar_pictures::kSide;
  std::fprintf(f, "// Written by toolbar_pictures_maker.\nconst std::uint32_t kPixels[%d][%d] = {\n",
               toolbar_pictures::kCount, side * side);
  for (QStyle::StandardPixmap icon : toolbar_pictures::kStandardIcons) {
    QImage image = style->standardIcon(icon).pixmap(side, side).toImage();
    if (image.size() != QSize(side, side)) image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::fprintf(f, "    {");
    for (int y = 0; y < side; ++y) {
      // The stored words themselves: pixel() would give them unpremultiplied.
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < side; ++x) std::fprintf(f, "0x%08xu,%s", unsigned(row[x]), x == side - 1 ? "\n     " : "");
    }
    std::fprintf(f, "},\n");
  }
  std::fprintf(f, "};\n");
  const bool written = std::fflush(f) == 0 && std::ferror(f) == 0;
  if (std::fclose(f) != 0 || !written || std::rename(part.toLocal8Bit().constData(), argv[1]) != 0) {
    std::perror(argv[1]);
    std::remove(part.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
