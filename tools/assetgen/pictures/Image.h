// The working form of every picture: float RGBA with premultiplied alpha, row 0
// at the top. Premultiplied because glows, blurs and layers compose without
// dark fringes that way; the file writers divide the alpha out again.
#pragma once

#include <vector>

#include "tools/assetgen/pictures/Vec3.h"

namespace assetgen::pictures {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba Opaque(Vec3 c) { return {c.x, c.y, c.z, 1.0f}; }
// A premultiplied pixel of colour `c` covering `alpha` of the pixel.
inline Rgba Covering(Vec3 c, float alpha) { return {c.x * alpha, c.y * alpha, c.z * alpha, alpha}; }
inline Vec3 ColorOf(Rgba p) { return {p.r, p.g, p.b}; }

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgba fill = {}) : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

  int width() const { return width_; }
  int height() const { return height_; }
  Rgba& at(int x, int y) { return pixels_[size_t(y) * width_ + x]; }
  const Rgba& at(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  Rgba* row(int y) { return &pixels_[size_t(y) * width_]; }
  const Rgba* row(int y) const { return &pixels_[size_t(y) * width_]; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba> pixels_;
};

// Porter-Duff "over" of premultiplied pixels.
inline Rgba Over(Rgba top, Rgba bottom) {
  float k = 1.0f - top.a;
  return {top.r + bottom.r * k, top.g + bottom.g * k, top.b + bottom.b * k, top.a + bottom.a * k};
}
inline Rgba Plus(Rgba a, Rgba b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Rgba Scaled(Rgba p, float s) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }

// `top` laid over `bottom` pixel by pixel; both the same size.
void Composite(Image& bottom, const Image& top);

// Single-channel float field, used for heights, masks and densities.
struct Field {
  int width = 0;
  int height = 0;
  std::vector<float> values;

  Field() = default;
  Field(int w, int h, float fill = 0) : width(w), height(h), values(size_t(w) * h, fill) {}
  float& at(int x, int y) { return values[size_t(y) * width + x]; }
  float at(int x, int y) const { return values[size_t(y) * width + x]; }
  // Wrapping read for tileable fields.
  float wrapped(int x, int y) const {
    x %= width;
    y %= height;
    return at(x < 0 ? x + width : x, y < 0 ? y + height : y);
  }
};

}  // namespace assetgen::pictures
