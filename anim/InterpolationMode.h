// The interpolation code stored in every key of a transform track and every
// frame of a vertex animation. It decides how the segment that starts at that
// key is blended; any other code leaves the values of that segment untouched.
#pragma once

#include <cstdint>

enum class InterpolationMode : std::int32_t {
  Smooth = 1,  // cubic Hermite with zero tangents at both ends (ease in and out)
  Linear = 2,  // straight linear blend
  Step = 3,    // the earlier key's values until the next key
};

// Key times are frame numbers at 25 frames per second: 40 ms per frame, kept in
// 32 bits. The product wraps rather than overflowing for absurd frame numbers.
constexpr std::int32_t KeyTimeFromFrame(std::int32_t frame) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(frame) * 40u);
}

// Key times compare as unsigned 32-bit values against the 64-bit clock.
constexpr std::int64_t KeyTimeForComparison(std::int32_t time) {
  return static_cast<std::int64_t>(static_cast<std::uint32_t>(time));
}
