// The AVI clip that bmp2avi writes: one video stream of uncompressed (24-bit DIB) or MJPEG
// frames, and optionally one PCM audio stream taken from a WAV file. Plain functions over bytes,
// so the tests can parse what they build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace avi {

struct Audio {
  std::string format;  // the WAV file's "fmt " chunk body (WAVEFORMATEX, 16 bytes or more)
  std::string data;    // its "data" chunk body
};

struct Clip {
  int width = 0;
  int height = 0;
  bool mjpeg = false;               // frames are JPEG files; else bottom-up BGR rows, 4-aligned
  double frame_rate = 1.0;          // frames per second
  std::vector<std::string> frames;  // encoded frames
  const Audio* audio = nullptr;     // optional
};

// RIFF "AVI ": header list, "movi" list (video chunks "00db"/"00dc", audio chunks "01wb"
// interleaved per frame) and an "idx1" index with every video frame a key frame.
std::string build_clip(const Clip& clip);

// The "fmt " and "data" chunks of a RIFF WAVE file; false when it is not one or is cut short.
bool parse_wav(const std::string& bytes, Audio& audio);

// Bottom-up BGR rows padded to 4 bytes, from top-down 0xAARRGGBB pixels.
std::string dib_from_argb(const uint32_t* pixels, int width, int height, int stride_pixels);

}  // namespace avi
