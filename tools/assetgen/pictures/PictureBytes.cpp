/*
 * Turns float pixels into interleaved bytes, dividing colour by alpha only when alpha is written
 * too, then scaling to 255 and rounding.
 */
#include "tools/assetgen/pictures/PictureBytes.h"

#include <cmath>

#include "tools/assetgen/pictures/Noise.h"

namespace assetgen::pictures {

std::vector<uint8_t> PictureBytes(const Image& image, int channels, Dither dither) {
  std::vector<uint8_t> out;
  out.reserve(size_t(image.width()) * image.height() * channels);
  for (int y = 0; y < image.height(); ++y) {
    const Rgba* row = image.row(y);
    for (int x = 0; x < image.width(); ++x) {
      Rgba p = row[x];
      // Nearly clear pixels become black rather than dividing by almost zero.
      float inv = p.a > 1e-6f ? 1.0f / p.a : 0.0f;
      float v[4] = {p.r * inv, p.g * inv, p.b * inv, p.a};
      if (channels != 4) v[0] = p.r, v[1] = p.g, v[2] = p.b;  // opaque pictures: colour as stored
      float offset = 0.5f;
      // The offset now spans 0 to just under 1, so 10.3 becomes 11 at about 30% of positions,
      // where plain rounding gives 10.
      if (dither == Dither::On) offset = float(Hash(x, y, 0, 0x5eed) & 0xFFFF) / 65536.0f;
      for (int c = 0; c < channels; ++c) {
        float s = std::floor(Clamp01(v[c]) * 255.0f + offset);
        out.push_back(uint8_t(s > 255.0f ? 255.0f : s));
      }
    }
  }
  return out;
}

}  // namespace assetgen::pictures
