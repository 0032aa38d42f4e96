#include "tools/assetgen/pictures/Image.h"

#include <cmath>

namespace assetgen::pictures {

Rgba Image::SampleWrapped(float x, float y) const {
  x -= 0.5f;
  y -= 0.5f;
  float fx = std::floor(x), fy = std::floor(y);
  float tx = x - fx, ty = y - fy;
  auto wrap = [](int v, int n) {
    v %= n;
    return v < 0 ? v + n : v;
  };
  int x0 = wrap(int(fx), width_), x1 = wrap(int(fx) + 1, width_);
  int y0 = wrap(int(fy), height_), y1 = wrap(int(fy) + 1, height_);
  auto lerp = [](Rgba a, Rgba b, float t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  };
  return lerp(lerp(at(x0, y0), at(x1, y0), tx), lerp(at(x0, y1), at(x1, y1), tx), ty);
}

void Composite(Image& bottom, const Image& top) {
  for (int y = 0; y < bottom.height(); ++y) {
    Rgba* d = bottom.row(y);
    const Rgba* s = top.row(y);
    for (int x = 0; x < bottom.width(); ++x) d[x] = Over(s[x], d[x]);
  }
}

}  // namespace assetgen::pictures
