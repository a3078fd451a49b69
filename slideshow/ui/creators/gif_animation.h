// Animated GIF writing through giflib: every frame reduced to the 216-colour web palette
// (nearest colour, no dithering), placed at the top left corner, with its own delay and
// optionally a transparent colour; a Netscape looping extension (repeat for ever) on request.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

namespace gif_animation {

struct Frame {
  // The picture as web palette indices, one byte a pixel, rows top down (a quarter of the memory
  // of the picture itself, so a long animation is held in little space until it is written).
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;
  int delay = 0;              // hundredths of a second; clamped to 0..65535
  bool transparent = false;
  uint32_t transparent_color = 0;  // 0x00BBGGRR; its nearest palette entry becomes transparent
};

// The web palette index nearest to an RGB colour.
int WebPaletteIndex(int red, int green, int blue);

// A picture reduced to the web palette (nearest colour, no dithering) into frame.
void Quantise(const QImage& image, Frame& frame);

// The whole GIF file; empty when giflib fails or there is no frame.
QByteArray Encode(const std::vector<Frame>& frames, bool loop);

}  // namespace gif_animation
