/*
 * Writes animated GIFs through giflib into memory. Quantise rounds each channel of a picture to
 * one of six levels and keeps one index byte per pixel. Encode then writes a 256-entry global
 * palette whose first 216 entries match those indices, an optional looping block, and each frame
 * at the top left with its delay, disposal and transparency, streaming giflib's output into a
 * QByteArray through Collect. Any giflib failure yields an empty array.
 */
#include "slideshow/ui/creators/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace gif_animation {
namespace {

// Clamps, then rounds to the nearest of six levels 0, 51, ..., 255: 25 gives 50/51 = 0, 26 gives
// 51/51 = 1, and 255 gives 5.
int Level(int v) { return (std::clamp(v, 0, 255) + 25) / 51; }

// giflib's write callback: appends each block to the QByteArray passed to EGifOpen as UserData and
// reports every byte as taken.
int Collect(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

}  // namespace

int WebPaletteIndex(int red, int green, int blue) {
  // Levels in base six with red most significant: white is 5*36 + 5*6 + 5 = 215, so indices run
  // from 0 to 215 and fit a byte.
  return Level(red) * 36 + Level(green) * 6 + Level(blue);
}

void Quantise(const QImage& picture, Frame& frame) {
  // Each channel's level times its weight in the index, looked up once per value.
  static const auto kWeighted = [] {
    std::array<std::array<uint8_t, 256>, 3> t{};
    for (int v = 0; v < 256; ++v) {
      t[0][size_t(v)] = uint8_t(Level(v) * 36);
      t[1][size_t(v)] = uint8_t(Level(v) * 6);
      t[2][size_t(v)] = uint8_t(Level(v));
    }
    return t;
  }();
  // RGB32 lets each scan line be read as QRgb values whatever the source format.
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  frame.width = image.width();
  frame.height = image.height();
  frame.indices.resize(size_t(frame.width) * size_t(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uint8_t* out = frame.indices.data() + size_t(y) * size_t(frame.width);
    for (int x = 0; x < frame.width; ++x)
      out[x] = uint8_t(kWeighted[0][qRed(row[x])] + kWeighted[1][qGreen(row[x])] + kWeighted[2][qBlue(row[x])]);
  }
}

QByteArray Encode(const std::vector<Frame>& frames, bool loop) {
  if (frames.empty()) return {};
  // The screen is as large as the largest frame, and at least 1 × 1.
  int width = 1, height = 1;
  for (const Frame& f : frames) {
    width = std::max(width, f.width);
    height = std::max(height, f.height);
  }
  // GIF sizes are 16-bit fields.
  if (width > 65535 || height > 65535) return {};

  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Collect, &error);
  if (!gif) return {};
  bool ok = true;
  GifColorType colors[256] = {};
  // Entry i undoes WebPaletteIndex: i = 215 gives 5 * 51 = 255 for every channel; entries 216 to
  // 255 stay black.
  for (int i = 0; i < 216; ++i) {
    colors[i].Red = GifByteType(i / 36 * 51);
    colors[i].Green = GifByteType(i / 6 % 6 * 51);
    colors[i].Blue = GifByteType(i % 6 * 51);
  }
  ColorMapObject* map = GifMakeMapObject(256, colors);
  // GIF89 is needed for the graphics control and application extensions.
  EGifSetGifVersion(gif, true);
  ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  if (ok && loop) {
    static const GifByteType kName[] = "NETSCAPE2.0";
    // Sub-block id 1, then a 16-bit loop count of 0, which means repeat for ever.
    static const GifByteType kLoopForever[] = {1, 0, 0};
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kName) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, kLoopForever) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
  }
  for (const Frame& f : frames) {
    if (!ok) break;
    // A frame whose index count does not match its size is skipped; the animation is still
    // written.
    if (f.width <= 0 || f.height <= 0 || f.indices.size() != size_t(f.width) * size_t(f.height)) continue;
    GraphicsControlBlock gcb;
    gcb.DisposalMode = DISPOSE_BACKGROUND;
    gcb.UserInputFlag = false;
    gcb.DelayTime = std::clamp(f.delay, 0, 65535);
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    if (f.transparent) {
      const uint32_t c = f.transparent_color;
      // The low byte is red, as in 0x00BBGGRR.
      gcb.TransparentColor = WebPaletteIndex(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
    GifByteType extension[4];
    EGifGCBToExtension(&gcb, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, f.width, f.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < f.height; ++y) {
      GifPixelType* row = const_cast<GifPixelType*>(f.indices.data() + size_t(y) * size_t(f.width));
      ok = EGifPutLine(gif, row, f.width) == GIF_OK;
    }
  }
  // Closing runs even after a failure, so the writer is always released; a failed close also
  // empties the result.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  GifFreeMapObject(map);
  if (!ok) return {};
  return out;
}

}  // namespace gif_animation
