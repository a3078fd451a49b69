// Reads any bytes as a WAV file and as a run of frames, and writes a clip from them through the
// streaming clip writer: the clip's RIFF size, its "movi" list and its index must add up, and
// every index entry must point at a chunk inside the "movi" list.
// fuzz-sources: tools/avi_writer.cpp
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/avi_writer.h"
#include "tools/little_endian.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  avi::Audio audio;
  const bool has_audio = avi::parse_wav(bytes, audio);
  avi::Format format;
  format.width = size > 0 ? 1 + data[0] % 16 : 1;
  format.height = size > 1 ? 1 + data[1] % 16 : 1;
  format.mjpeg = size > 2 && (data[2] & 1);
  format.frame_rate = size > 3 ? 0.25 + data[3] / 8.0 : 1.0;
  format.audio = has_audio ? &audio : nullptr;
  // Frames: the input cut into pieces whose lengths its own bytes give.
  std::vector<std::string> frames;
  for (size_t at = 4; at < size && frames.size() < 64;) {
    const size_t length = std::min<size_t>(data[at] + 1, size - at);
    frames.push_back(bytes.substr(at, length));
    at += length;
  }
  const std::string clip = avi::build_clip(format, frames);
  if (clip.empty()) return 0;
  using little_endian::get32;
  if (clip.compare(0, 4, "RIFF") != 0 || uint64_t(get32(clip, 4)) + 8 != clip.size()) std::abort();
  // The header list, then the "movi" list.
  if (clip.size() < 24 || clip.compare(8, 4, "AVI ") != 0 || clip.compare(12, 4, "LIST") != 0) std::abort();
  const uint64_t hdrl = get32(clip, 16);
  const uint64_t movi_list = 20 + hdrl + (hdrl % 2);
  if (movi_list + 12 > clip.size() || clip.compare(movi_list, 4, "LIST") != 0 ||
      clip.compare(movi_list + 8, 4, "movi") != 0)
    std::abort();
  const size_t movi = movi_list + 8;
  const uint64_t movi_size = get32(clip, movi - 4);
  const size_t index = movi + movi_size;
  if (index + 8 > clip.size() || clip.compare(index, 4, "idx1") != 0) std::abort();
  const uint64_t index_size = get32(clip, index + 4);
  if (index + 8 + index_size != clip.size() || index_size % 16 != 0) std::abort();
  for (uint64_t e = 0; e < index_size; e += 16) {
    const uint64_t offset = get32(clip, index + 8 + e + 8);
    const uint64_t length = get32(clip, index + 8 + e + 12);
    if (offset + 8 + length > movi_size) std::abort();
    if (clip.compare(movi + offset, 4, clip, index + 8 + e, 4) != 0) std::abort();
  }
  return 0;
}
