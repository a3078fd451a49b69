// The AVI clip that bmp2avi writes: one video stream of uncompressed (24-bit DIB) or MJPEG
// frames, and optionally one PCM audio stream taken from a WAV file. Plain functions over bytes,
// so the tests can parse what they build.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace avi {

struct Audio {
  std::string format;  // the WAV file's "fmt " chunk body (WAVEFORMATEX, 16 bytes or more)
  std::string data;    // its "data" chunk body
};

struct Format {
  int width = 0;
  int height = 0;
  bool mjpeg = false;            // frames are JPEG files; else bottom-up BGR rows, 4-aligned
  double frame_rate = 1.0;       // frames per second
  const Audio* audio = nullptr;  // optional
};

// Writes a clip as its frames come: the headers first (with room for the counts), each frame's
// chunk as it is added, then the index at the end and the counts put into the headers. Only
// the index entries (16 bytes a chunk) stay in memory.
//
// RIFF "AVI ": header list, "movi" list (video chunks "00db"/"00dc", audio chunks "01wb"
// interleaved per frame: after each frame the sound that plays up to its end, the last frame's
// chunk taking the rest) and an "idx1" index with every video frame a key frame.
class ClipWriter {
 public:
  using Append = std::function<bool(std::string_view bytes)>;
  using Patch = std::function<bool(uint64_t offset, std::string_view bytes)>;

  ClipWriter(const Format& format, Append append, Patch patch);
  // The headers, with no frame counted yet.
  bool begin();
  // One encoded frame; false when it cannot be written or the clip would outgrow an AVI file.
  bool add_frame(std::string_view encoded);
  // The rest of the sound, the index, and the headers with their counts.
  bool finish();
  uint32_t frames() const { return frames_; }

 private:
  bool add_chunk(const char* id, std::string_view body);
  bool flush_audio(bool rest);
  std::string headers() const;

  Format format_;
  Append append_;
  Patch patch_;
  std::string index_;
  uint64_t movi_size_ = 4;  // from the "movi" code on
  uint64_t frame_bytes_ = 0;
  size_t largest_ = 0;
  size_t audio_done_ = 0;
  uint32_t frames_ = 0;
};

// A whole clip in memory, through ClipWriter.
std::string build_clip(const Format& format, const std::vector<std::string>& frames);

// Whether a clip of frame_count video frames holding frame_bytes of frame data, with
// audio_bytes of sound (split into as many chunks as there are frames), stays within the 4 GB
// that the 32-bit RIFF sizes and index offsets can express.
bool clip_fits(uint64_t frame_bytes, uint64_t frame_count, uint64_t audio_bytes);

// The "fmt " and "data" chunks of a RIFF WAVE file; false when it is not one or is cut short.
bool parse_wav(const std::string& bytes, Audio& audio);

// Bottom-up BGR rows padded to 4 bytes, from top-down 0xAARRGGBB pixels.
std::string dib_from_argb(const uint32_t* pixels, int width, int height, int stride_pixels);

}  // namespace avi
