// The SWF movie that jpeg2swf writes: one JPEG picture per frame, shown on a stage of a fixed
// size. Plain functions over bytes, so the tests can parse what they build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swf {

struct Frame {
  std::string jpeg;  // a whole JPEG file
  int width = 0;     // its size in pixels
  int height = 0;
};

struct MovieOptions {
  double frame_rate = 1.0;  // frames per second (stored as 8.8 fixed point, at least 1/256)
  bool fit = false;         // stretch every frame to the stage; else its own size, centred
                            // (shrunk with its proportions kept when larger than the stage)
  int stage_width = 0;      // 0: the largest frame's width
  int stage_height = 0;     // 0: the largest frame's height
};

// Uncompressed SWF ("FWS", version 6): background black, then per frame the JPEG bitmap, a
// rectangle filled with it, the rectangle placed at depth 1 (replacing the previous frame's) and
// one ShowFrame.
std::string build_movie(const std::vector<Frame>& frames, const MovieOptions& options);

// The width and height written in a JPEG file's first start-of-frame marker; false when none.
bool jpeg_size(const std::string& jpeg, int& width, int& height);

// 8.8 fixed-point frame rate as stored in the header.
uint16_t fixed_rate(double frames_per_second);

}  // namespace swf
