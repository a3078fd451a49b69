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
  QImage image;
  int delay = 0;              // hundredths of a second; clamped to 0..65535
  bool transparent = false;
  uint32_t transparent_color = 0;  // 0x00BBGGRR; its nearest palette entry becomes transparent
};

// The web palette index nearest to an RGB colour.
int WebPaletteIndex(int red, int green, int blue);

// The whole GIF file; empty when giflib fails or there is no frame.
QByteArray Encode(const std::vector<Frame>& frames, bool loop);

}  // namespace gif_animation
