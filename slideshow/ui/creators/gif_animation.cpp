#include "slideshow/ui/creators/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace gif_animation {
namespace {

int Level(int v) { return (std::clamp(v, 0, 255) + 25) / 51; }

int Collect(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

}  // namespace

int WebPaletteIndex(int red, int green, int blue) {
  return Level(red) * 36 + Level(green) * 6 + Level(blue);
}

QByteArray Encode(const std::vector<Frame>& frames, bool loop) {
  if (frames.empty()) return {};
  int width = 1, height = 1;
  for (const Frame& f : frames) {
    width = std::max(width, f.image.width());
    height = std::max(height, f.image.height());
  }
  if (width > 65535 || height > 65535) return {};

  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Collect, &error);
  if (!gif) return {};
  bool ok = true;
  GifColorType colors[256] = {};
  for (int i = 0; i < 216; ++i) {
    colors[i].Red = GifByteType(i / 36 * 51);
    colors[i].Green = GifByteType(i / 6 % 6 * 51);
    colors[i].Blue = GifByteType(i % 6 * 51);
  }
  ColorMapObject* map = GifMakeMapObject(256, colors);
  EGifSetGifVersion(gif, true);
  ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  if (ok && loop) {
    static const GifByteType kName[] = "NETSCAPE2.0";
    static const GifByteType kLoopForever[] = {1, 0, 0};
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kName) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, kLoopForever) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
  }
  std::vector<GifPixelType> line;
  for (const Frame& f : frames) {
    if (!ok) break;
    const QImage image = f.image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) continue;
    GraphicsControlBlock gcb;
    gcb.DisposalMode = DISPOSE_BACKGROUND;
    gcb.UserInputFlag = false;
    gcb.DelayTime = std::clamp(f.delay, 0, 65535);
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    if (f.transparent) {
      const uint32_t c = f.transparent_color;
      gcb.TransparentColor = WebPaletteIndex(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
    GifByteType extension[4];
    EGifGCBToExtension(&gcb, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    line.resize(size_t(image.width()));
    for (int y = 0; ok && y < image.height(); ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        line[size_t(x)] = GifPixelType(WebPaletteIndex(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
      ok = EGifPutLine(gif, line.data(), image.width()) == GIF_OK;
    }
  }
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  GifFreeMapObject(map);
  if (!ok) return {};
  return out;
}

}  // namespace gif_animation
