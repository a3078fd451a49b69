#include "tools/avi_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "tools/little_endian.h"

namespace avi {
namespace {

using little_endian::get16;
using little_endian::get32;
using little_endian::put16;
using little_endian::put32;

// A chunk: four-character code, length, body, a pad byte to an even length.
std::string chunk(const char* id, const std::string& body) {
  std::string out(id, 4);
  put32(out, uint32_t(body.size()));
  out += body;
  if (body.size() % 2) out.push_back(0);
  return out;
}
std::string list(const char* type, const std::string& body) {
  return chunk("LIST", std::string(type, 4) + body);
}

}  // namespace

std::string dib_from_argb(const uint32_t* pixels, int width, int height, int stride_pixels) {
  const size_t row = (size_t(width) * 3 + 3) / 4 * 4;
  std::string out(row * size_t(height), '\0');
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = pixels + size_t(height - 1 - y) * size_t(stride_pixels);
    char* dst = out.data() + row * size_t(y);
    for (int x = 0; x < width; ++x) {
      dst[3 * x] = char(src[x] & 0xFF);
      dst[3 * x + 1] = char((src[x] >> 8) & 0xFF);
      dst[3 * x + 2] = char((src[x] >> 16) & 0xFF);
    }
  }
  return out;
}

bool parse_wav(const std::string& bytes, Audio& audio) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return false;
  bool have_format = false, have_data = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const size_t len = get32(bytes, at + 4);
    const size_t body = at + 8;
    const size_t available = std::min(len, bytes.size() - body);
    if (id == "fmt ") {
      if (available < 16) return false;
      audio.format = bytes.substr(body, available);
      have_format = true;
    } else if (id == "data") {
      audio.data = bytes.substr(body, available);  // a cut-short file keeps what it has
      have_data = true;
    }
    if (len > bytes.size() - body) break;
    at = body + len + (len % 2);
  }
  if (!have_format || !have_data) return false;
  // Only PCM can be split per frame at block boundaries without knowing the codec.
  const uint16_t block = get16(audio.format, 12);
  return get16(audio.format, 0) == 1 && block > 0 && get32(audio.format, 8) > 0;
}

bool clip_fits(uint64_t frame_bytes, uint64_t frame_count, uint64_t audio_bytes) {
  // Per chunk: its header, a pad byte and its index entry, for the video and the audio chunk of
  // each frame; the headers of the file take well under 4096 bytes.
  const uint64_t per_frame = 2 * (8 + 1 + 16);
  const uint64_t limit = 0xFFFFFFFFull - 4096;
  if (frame_count > limit / per_frame) return false;
  const uint64_t overhead = frame_count * per_frame;
  return frame_bytes <= limit - overhead && audio_bytes <= limit - overhead - frame_bytes;
}

ClipWriter::ClipWriter(const Format& format, Append append, Patch patch)
    : format_(format), append_(std::move(append)), patch_(std::move(patch)) {}

std::string ClipWriter::headers() const {
  const Format& clip = format_;
  const uint32_t frames = frames_;
  const double rate = clip.frame_rate > 0 ? clip.frame_rate : 1.0;
  const uint32_t scale = 1000;
  const uint32_t rate_scaled = std::max<uint32_t>(1, uint32_t(std::lround(rate * scale)));
  const uint32_t usec_per_frame = uint32_t(std::lround(1e6 / rate));
  const Audio* audio = clip.audio;
  const uint32_t block = audio ? get16(audio->format, 12) : 0;
  const uint32_t bytes_per_sec = audio ? get32(audio->format, 8) : 0;
  const size_t largest = largest_;

  const uint32_t streams = audio ? 2 : 1;
  std::string avih;
  put32(avih, usec_per_frame);
  // Bytes per second of video and sound, held within the 32-bit field however large a frame or
  // a WAV header's rate.
  put32(avih, uint32_t(std::min<double>(4294967295.0, double(largest) * rate + double(bytes_per_sec))));
  put32(avih, 0);
  put32(avih, 0x10 | (audio ? 0x100 : 0));  // has index, interleaved
  put32(avih, frames);
  put32(avih, 0);
  put32(avih, streams);
  put32(avih, uint32_t(largest));
  put32(avih, uint32_t(clip.width));
  put32(avih, uint32_t(clip.height));
  for (int i = 0; i < 4; ++i) put32(avih, 0);

  const uint32_t image_size = clip.mjpeg ? 0 : uint32_t((clip.width * 3 + 3) / 4 * 4 * clip.height);
  std::string strh = "vids";
  strh += clip.mjpeg ? "MJPG" : std::string("\0\0\0\0", 4);
  put32(strh, 0);  // flags
  put32(strh, 0);  // priority, language
  put32(strh, 0);  // initial frames
  put32(strh, scale);
  put32(strh, rate_scaled);
  put32(strh, 0);  // start
  put32(strh, frames);
  put32(strh, uint32_t(largest));
  put32(strh, 0xFFFFFFFFu);  // default quality
  put32(strh, 0);            // sample size: frames vary
  put16(strh, 0);
  put16(strh, 0);
  put16(strh, uint32_t(clip.width));
  put16(strh, uint32_t(clip.height));

  std::string strf;
  put32(strf, 40);
  put32(strf, uint32_t(clip.width));
  put32(strf, uint32_t(clip.height));
  put16(strf, 1);
  put16(strf, 24);
  if (clip.mjpeg)
    strf += "MJPG";
  else
    put32(strf, 0);
  put32(strf, image_size);
  for (int i = 0; i < 4; ++i) put32(strf, 0);

  std::string hdrl = chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf));
  if (audio) {
    std::string ah = "auds";
    put32(ah, 0);
    put32(ah, 0);
    put32(ah, 0);
    put32(ah, 0);
    put32(ah, block);
    put32(ah, bytes_per_sec);
    put32(ah, 0);
    put32(ah, uint32_t(audio->data.size() / block));
    put32(ah, bytes_per_sec);
    put32(ah, 0xFFFFFFFFu);
    put32(ah, block);
    for (int i = 0; i < 4; ++i) put16(ah, 0);
    hdrl += list("strl", chunk("strh", ah) + chunk("strf", audio->format));
  }

  // RIFF header, "AVI ", the header list, and the head of the "movi" list; the sizes count what
  // follows: the movi list's body, the index chunk.
  const uint64_t index_chunk = 8 + index_.size();
  const std::string head_list = list("hdrl", hdrl);
  std::string out = "RIFF";
  put32(out, uint32_t(4 + head_list.size() + 8 + movi_size_ + index_chunk));
  out += "AVI ";
  out += head_list;
  out += "LIST";
  put32(out, uint32_t(movi_size_));
  out += "movi";
  return out;
}

bool ClipWriter::begin() { return append_(headers()); }

bool ClipWriter::add_chunk(const char* id, std::string_view body) {
  put32(index_, 0);
  index_.replace(index_.size() - 4, 4, id, 4);
  put32(index_, 0x10);  // every chunk is a key frame
  put32(index_, uint32_t(movi_size_));
  put32(index_, uint32_t(body.size()));
  std::string head(id, 4);
  put32(head, uint32_t(body.size()));
  const bool pad = body.size() % 2 != 0;
  movi_size_ += 8 + body.size() + (pad ? 1 : 0);
  largest_ = std::max(largest_, body.size());
  return append_(head) && append_(body) && (!pad || append_(std::string_view("\0", 1)));
}

// The sound of the frames written so far (whole blocks), or all the rest.
bool ClipWriter::flush_audio(bool rest) {
  const Audio* audio = format_.audio;
  if (!audio) return true;
  size_t upto = audio->data.size();
  if (!rest) {
    const uint32_t block = get16(audio->format, 12);
    const uint32_t bytes_per_sec = get32(audio->format, 8);
    const double rate = format_.frame_rate > 0 ? format_.frame_rate : 1.0;
    const double seconds = double(frames_) / rate;
    upto = std::min(upto, size_t(seconds * bytes_per_sec) / block * block);
  }
  if (upto <= audio_done_) return true;
  const bool ok = add_chunk("01wb", std::string_view(audio->data).substr(audio_done_, upto - audio_done_));
  audio_done_ = upto;
  return ok;
}

bool ClipWriter::add_frame(std::string_view encoded) {
  // The sound of the frame before this one goes in only now: a last frame takes all the rest.
  if (frames_ > 0 && !flush_audio(false)) return false;
  const uint64_t audio_left = format_.audio ? format_.audio->data.size() : 0;
  if (!clip_fits(frame_bytes_ + encoded.size(), uint64_t(frames_) + 1, audio_left)) return false;
  frame_bytes_ += encoded.size();
  ++frames_;
  return add_chunk(format_.mjpeg ? "00dc" : "00db", encoded);
}

bool ClipWriter::finish() {
  if (frames_ > 0 && !flush_audio(true)) return false;
  std::string index_head = "idx1";
  put32(index_head, uint32_t(index_.size()));
  if (!append_(index_head) || !append_(index_)) return false;
  return patch_(0, headers());
}

std::string build_clip(const Format& format, const std::vector<std::string>& frames) {
  std::string out;
  ClipWriter writer(
      format,
      [&](std::string_view bytes) {
        out.append(bytes);
        return true;
      },
      [&](uint64_t offset, std::string_view bytes) {
        out.replace(size_t(offset), bytes.size(), bytes);
        return true;
      });
  bool ok = writer.begin();
  for (const std::string& f : frames) ok = ok && writer.add_frame(f);
  return ok && writer.finish() ? out : std::string();
}

}  // namespace avi
