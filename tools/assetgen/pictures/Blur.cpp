#include "tools/assetgen/pictures/Blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen::pictures {
namespace {

Rgba operator+(Rgba x, Rgba y) { return Plus(x, y); }
Rgba operator-(Rgba x, Rgba y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
Rgba operator*(Rgba x, float k) { return Scaled(x, k); }

// One running-sum box pass over `n` values spaced `stride` apart; outside the
// line the edge value repeats.
template <typename T>
void BoxLine(T* data, int n, int stride, int r, std::vector<T>& scratch) {
  scratch.resize(n);
  for (int i = 0; i < n; ++i) scratch[i] = data[size_t(i) * stride];
  auto get = [&](int i) -> const T& { return scratch[std::clamp(i, 0, n - 1)]; };
  T sum{};
  for (int i = -r; i <= r; ++i) sum = sum + get(i);
  float k = 1.0f / float(2 * r + 1);
  for (int i = 0; i < n; ++i) {
    data[size_t(i) * stride] = sum * k;
    sum = sum + get(i + r + 1) - get(i - r);
  }
}


// Box radius whose three passes approximate a Gaussian of deviation `sigma`.
int BoxRadius(float sigma) { return std::max(1, int(std::lround(std::sqrt(4.0f * sigma * sigma + 1.0f) / 2.0f))); }

template <typename T>
void Blur2D(T* data, int w, int h, float radius) {
  if (radius <= 0.0f) return;
  int r = BoxRadius(radius);
  std::vector<T> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) BoxLine(data + size_t(y) * w, w, 1, r, scratch);
    for (int x = 0; x < w; ++x) BoxLine(data + x, h, w, r, scratch);
  }
}

}  // namespace

void Blur(Field& field, float radius) { Blur2D(field.values.data(), field.width, field.height, radius); }

void Blur(Image& image, float radius) {
  Blur2D(image.row(0), image.width(), image.height(), radius);
}

}  // namespace assetgen::pictures
