#include "tools/swf_writer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "tools/little_endian.h"

namespace swf {
namespace {

constexpr int32_t kTwips = 20;

using little_endian::put16;
using little_endian::put32;

// Bit-packed fields (rectangles, matrices, shape records), most significant bit first.
class BitWriter {
 public:
  void bits(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      acc_ = uint8_t((acc_ << 1) | ((value >> i) & 1));
      if (++used_ == 8) flush_byte();
    }
  }
  void sbits(int32_t value, int count) { bits(uint32_t(value), count); }
  std::string finish() {
    if (used_ > 0) {
      acc_ = uint8_t(acc_ << (8 - used_));
      flush_byte();
    }
    return std::move(out_);
  }

 private:
  void flush_byte() {
    out_.push_back(char(acc_));
    acc_ = 0;
    used_ = 0;
  }
  std::string out_;
  uint8_t acc_ = 0;
  int used_ = 0;
};

// Bits needed for a signed value, sign bit included.
int signed_bits(std::initializer_list<int32_t> values) {
  int n = 1;
  for (int32_t v : values)
    while (n < 31 && (v < -(int32_t(1) << (n - 1)) || v >= (int32_t(1) << (n - 1)))) ++n;
  return n;
}

std::string rect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax) {
  BitWriter w;
  const int n = signed_bits({xmin, xmax, ymin, ymax});
  w.bits(uint32_t(n), 5);
  w.sbits(xmin, n);
  w.sbits(xmax, n);
  w.sbits(ymin, n);
  w.sbits(ymax, n);
  return w.finish();
}

// A matrix with a scale (16.16 fixed point) and a translation in twips.
std::string matrix(int32_t scale_x, int32_t scale_y, int32_t tx, int32_t ty) {
  BitWriter w;
  w.bits(1, 1);
  const int sn = signed_bits({scale_x, scale_y});
  w.bits(uint32_t(sn), 5);
  w.sbits(scale_x, sn);
  w.sbits(scale_y, sn);
  w.bits(0, 1);  // no rotation
  const int tn = (tx == 0 && ty == 0) ? 0 : signed_bits({tx, ty});
  w.bits(uint32_t(tn), 5);
  if (tn > 0) {
    w.sbits(tx, tn);
    w.sbits(ty, tn);
  }
  return w.finish();
}

void tag(std::string& out, int code, const std::string& body) {
  // Bitmap tags always take the long form, as players expect.
  const bool long_form = body.size() >= 0x3F || code == 21;
  if (!long_form) {
    put16(out, uint32_t(code << 6) | uint32_t(body.size()));
  } else {
    put16(out, uint32_t(code << 6) | 0x3F);
    put32(out, uint32_t(body.size()));
  }
  out += body;
}

// A rectangle of w × h twips at (x, y) filled with bitmap `bitmap_id`, the bitmap scaled by
// sx, sy (16.16 fixed point, twips per pixel included).
std::string define_shape(int shape_id, int bitmap_id, int32_t x, int32_t y, int32_t w, int32_t h,
                         int32_t sx, int32_t sy) {
  std::string body;
  put16(body, uint32_t(shape_id));
  body += rect(x, x + w, y, y + h);
  body.push_back(1);           // one fill style
  body.push_back(char(0x41));  // clipped bitmap fill
  put16(body, uint32_t(bitmap_id));
  body += matrix(sx, sy, x, y);
  body.push_back(0);  // no line styles
  BitWriter b;
  b.bits(1, 4);  // fill style index bits
  b.bits(0, 4);  // line style index bits
  // Style change record: move to (x, y) with fill style 1 on the right-hand side (fill 1).
  b.bits(0, 1);
  b.bits(0, 1);  // no new styles
  b.bits(0, 1);  // no line style
  b.bits(1, 1);  // fill style 1
  b.bits(0, 1);  // no fill style 0
  b.bits(1, 1);  // move
  const int mn = signed_bits({x, y});
  b.bits(uint32_t(mn), 5);
  b.sbits(x, mn);
  b.sbits(y, mn);
  b.bits(1, 1);  // fill style 1 index
  auto straight = [&](int32_t dx, int32_t dy) {
    b.bits(1, 1);  // edge record
    b.bits(1, 1);  // straight edge
    const int n = std::max(2, signed_bits({dx, dy}));
    b.bits(uint32_t(n - 2), 4);
    b.bits(0, 1);  // not a general line
    b.bits(dx == 0 ? 1 : 0, 1);  // vertical
    b.sbits(dx == 0 ? dy : dx, n);
  };
  straight(w, 0);
  straight(0, h);
  straight(-w, 0);
  straight(0, -h);
  b.bits(0, 6);  // end of shape
  body += b.finish();
  return body;
}

std::string place_object(int character_id, bool replace) {
  std::string body;
  body.push_back(char(replace ? 0x03 : 0x02));  // has character (+ move when replacing)
  put16(body, 1);                               // depth 1
  put16(body, uint32_t(character_id));
  return body;
}

}  // namespace

uint16_t fixed_rate(double frames_per_second) {
  double v = std::round(frames_per_second * 256.0);
  if (!(v >= 1)) v = 1;  // also for NaN
  if (v > 65535) v = 65535;
  return uint16_t(v);
}

bool jpeg_size(const std::string& jpeg, int& width, int& height) {
  const auto* p = reinterpret_cast<const unsigned char*>(jpeg.data());
  const size_t n = jpeg.size();
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= n) {
    if (p[i] != 0xFF) return false;
    const unsigned char marker = p[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    const size_t len = size_t(p[i + 2]) << 8 | p[i + 3];
    if (len < 2) return false;
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC;
    if (sof) {
      if (i + 9 > n) return false;
      height = int(p[i + 5]) << 8 | p[i + 6];
      width = int(p[i + 7]) << 8 | p[i + 8];
      return width > 0 && height > 0;
    }
    if (marker == 0xDA || marker == 0xD9) return false;
    i += 2 + len;
  }
  return false;
}

std::string build_movie(const std::vector<Frame>& frames, const MovieOptions& options) {
  int stage_w = options.stage_width, stage_h = options.stage_height;
  for (const Frame& f : frames) {
    if (options.stage_width <= 0) stage_w = std::max(stage_w, f.width);
    if (options.stage_height <= 0) stage_h = std::max(stage_h, f.height);
  }
  stage_w = std::max(stage_w, 1);
  stage_h = std::max(stage_h, 1);

  std::string tags;
  tag(tags, 9, std::string("\0\0\0", 3));  // background black
  int previous_shape = 0;
  int next_id = 1;
  for (const Frame& f : frames) {
    const int bitmap_id = next_id++;
    const int shape_id = next_id++;
    std::string bits;
    put16(bits, uint32_t(bitmap_id));
    bits += f.jpeg;
    tag(tags, 21, bits);  // DefineBitsJPEG2

    const int fw = std::max(f.width, 1), fh = std::max(f.height, 1);
    int32_t x = 0, y = 0, w = stage_w * kTwips, h = stage_h * kTwips;
    int32_t sx = kTwips * 65536, sy = kTwips * 65536;
    if (options.fit) {
      sx = int32_t(std::llround(double(stage_w) * kTwips * 65536.0 / fw));
      sy = int32_t(std::llround(double(stage_h) * kTwips * 65536.0 / fh));
    } else {
      // A frame larger than the stage is shrunk to the largest size with its proportions that
      // fits; a smaller one keeps its size. Either is centred.
      int64_t dw = fw, dh = fh;
      if (dw > stage_w || dh > stage_h) {
        if (dw * stage_h > dh * stage_w) {
          dh = std::max<int64_t>(1, dh * stage_w / dw);
          dw = stage_w;
        } else {
          dw = std::max<int64_t>(1, dw * stage_h / dh);
          dh = stage_h;
        }
        sx = int32_t(std::llround(double(dw) * kTwips * 65536.0 / fw));
        sy = int32_t(std::llround(double(dh) * kTwips * 65536.0 / fh));
      }
      w = int32_t(dw) * kTwips;
      h = int32_t(dh) * kTwips;
      x = (stage_w - int32_t(dw)) / 2 * kTwips;
      y = (stage_h - int32_t(dh)) / 2 * kTwips;
    }
    tag(tags, 2, define_shape(shape_id, bitmap_id, x, y, w, h, sx, sy));
    tag(tags, 26, place_object(shape_id, previous_shape != 0));
    tag(tags, 1, "");  // ShowFrame
    previous_shape = shape_id;
  }
  tag(tags, 0, "");

  std::string head = rect(0, stage_w * kTwips, 0, stage_h * kTwips);
  put16(head, fixed_rate(options.frame_rate));
  put16(head, uint32_t(std::min<size_t>(frames.size(), 65535)));
  std::string out = "FWS";
  out.push_back(6);
  put32(out, uint32_t(8 + head.size() + tags.size()));
  out += head;
  out += tags;
  return out;
}

}  // namespace swf
