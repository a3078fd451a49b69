// png_to_gif INPUT OUTPUT: writes a picture as a single-image GIF with a palette of at most 256
// colours chosen for that picture (median cut), so a chart of flat colours keeps them exactly.
// The output is written whole to OUTPUT.tmp and renamed over OUTPUT.
#include <QImage>
#include <gif_lib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The image must be RGB32, as main converts it, so each scan line can be read as QRgb values.
bool write_gif(const QImage& image, const std::string& path) {
  const int width = image.width();
  const int height = image.height();
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The quantizer takes separate red, green and blue planes and fills one palette index per pixel.
  std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indexes(pixels);
  for (int y = 0; y < height; ++y) {
    // Rows are copied one by one, because scan lines may be padded and the image cannot be read as
    // one flat array.
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      red[at] = static_cast<GifByteType>(qRed(line[x]));
      green[at] = static_cast<GifByteType>(qGreen(line[x]));
      blue[at] = static_cast<GifByteType>(qBlue(line[x]));
    }
  }
  // The palette size is capped at 256, the most an 8-bit GIF can index.
  int colours = 256;
  std::vector<GifColorType> palette(256);
  if (GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height), &colours, red.data(),
                        green.data(), blue.data(), indexes.data(), palette.data()) == GIF_ERROR)
    return false;
  int error = 0;
  // With false, an existing file at the path is overwritten rather than refused.
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return false;
  // Asks for the GIF89 version header.
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(256, palette.data());
  // Each step runs only if the ones before it succeeded; the image uses the global palette, with
  // no local map and no interlacing.
  bool ok = map != nullptr && EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR;
  // Rows go out top to bottom, `width` indexes at a time, and the loop stops at the first failing
  // row.
  for (int y = 0; ok && y < height; ++y)
    ok = EGifPutLine(gif, indexes.data() + static_cast<size_t>(y) * static_cast<size_t>(width), width) !=
         GIF_ERROR;
  GifFreeMapObject(map);
  // The file is closed even after a failed step, and success requires both the close and every
  // earlier step.
  return EGifCloseFile(gif, &error) != GIF_ERROR && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png_to_gif INPUT OUTPUT\n");
    return 2;
  }
  // Converting also makes an unreadable input a null image, which is tested next.
  const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) {
    std::fprintf(stderr, "png_to_gif: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string output = argv[2];
  const std::string staged = output + ".tmp";
  // On any failure the staged file is removed, so OUTPUT keeps its old contents and no partial GIF
  // is left.
  if (!write_gif(image, staged) || std::rename(staged.c_str(), output.c_str()) != 0) {
    std::remove(staged.c_str());
    std::fprintf(stderr, "png_to_gif: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
