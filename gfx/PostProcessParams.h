// The parameter words a screen quad hands to the post-process shader: the
// nine-word record the caller builds, and the 48-byte constant buffer the
// wrapper uploads from it (pixel-shader slot 0).
#pragma once

#include <cstdint>

struct PostProcessRecord {
  std::int32_t mode;         // the look the pixel shader applies
  std::int32_t textured;     // 0 or 1
  std::int32_t fading;       // 0 or 1: alpha blended with fadeValue
  float fadeValue;           // not clamped: values above 1 overexpose
  std::int32_t shaderFlag;   // 0 or 1: an overlay with its own look
  std::int32_t reserved;     // 0
  std::int32_t screenWidth;  // width of the target in pixels
  std::int32_t curveCount;   // the width again: entries of the curve table
  std::int32_t elapsedMs;    // low 32 bits of the caller's show clock
};
static_assert(sizeof(PostProcessRecord) == 36);

struct PostProcessParams {
  std::int32_t mode;
  std::int32_t textured;
  std::int32_t fading;
  float fadeValue;
  std::int32_t shaderFlag;
  std::int32_t reserved;
  std::int32_t screenWidth;
  std::int32_t curveCount;
  std::int32_t elapsedMs;  // from the wrapper's own timer
  float padding[3];
};
static_assert(sizeof(PostProcessParams) == 48);

// Low 32 bits of a millisecond clock, as a signed word.
inline std::int32_t LowClockWord(std::int64_t ms) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)));
}
