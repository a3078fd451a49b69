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

// Whether a clip of frame_count video frames holding frame_bytes of frame data, with
// audio_bytes of sound (split into as many chunks as there are frames), stays within the 4 GB
// that the 32-bit RIFF sizes and index offsets can express.
bool clip_fits(uint64_t frame_bytes, uint64_t frame_count, uint64_t audio_bytes);

// The "fmt " and "data" chunks of a RIFF WAVE file; false when it is not one or is cut short.
bool parse_wav(const std::string& bytes, Audio& audio);

// Bottom-up BGR rows padded to 4 bytes, from top-down 0xAARRGGBB pixels.
std::string dib_from_argb(const uint32_t* pixels, int width, int height, int stride_pixels);

}  // namespace avi
