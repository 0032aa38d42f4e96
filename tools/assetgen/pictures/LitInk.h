// Titles are drawn as white "ink" on a cairo canvas and then lit: the ink in a
// cold colour over a warm glow and a tight haze, all on
// transparency (or composed onto a background by the caller).
#pragma once

#include "tools/assetgen/pictures/Image.h"

namespace assetgen::pictures {

struct InkLight {
  Vec3 glowColor{1.0f, 0.36f, 0.12f};
  float glowRadius = 22;     // pixels
  float glowStrength = 1.2f;
  Vec3 hazeColor{0.85f, 0.92f, 1.0f};
  float hazeRadius = 4;      // tight bloom hugging the letters
  float hazeStrength = 0.45f;
  // A wide, dark shadow under everything, for titles laid over bright,
  // busy pictures; none by default.
  Vec3 backingColor{0.01f, 0.008f, 0.02f};
  float backingRadius = 0;
  float backingStrength = 0;
};

// `ink` holds the coverage of each element and `color` its colour (already
// premultiplied by the caller's canvas); the glow takes its shape from the
// coverage.
Image LightInk(const Image& ink, const InkLight& light);

}  // namespace assetgen::pictures
