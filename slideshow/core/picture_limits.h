// The largest picture the holder decodes. A header can claim any size; anything above this is
// refused before a single pixel buffer is allocated (at four bytes a pixel this is 1 GiB).
#pragma once

#include <cstdint>

namespace picture_limits {

inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

// Qt's readers refuse by default what needs more than 128 MB (Qt 6.4; a 45-megapixel photo
// needs 180 MB); every reader of the program goes as far as the holder's own limit, at up to
// eight bytes a pixel.
inline constexpr int kQtAllocationLimitMb = int((kMaxPixels * 8) >> 20);

inline bool acceptable(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 &&
         static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= kMaxPixels;
}

}  // namespace picture_limits
