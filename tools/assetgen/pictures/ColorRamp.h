// Piecewise-linear colour gradients, the palette tool of every generator.
#pragma once

#include <initializer_list>
#include <vector>

#include "tools/assetgen/pictures/Vec3.h"

namespace assetgen::pictures {

class ColorRamp {
 public:
  struct Stop {
    float at;
    Vec3 color;
  };
  // Stops in increasing `at`; values outside the first and last stop clamp.
  ColorRamp(std::initializer_list<Stop> stops) : stops_(stops) {}

  Vec3 operator()(float t) const {
    if (t <= stops_.front().at) return stops_.front().color;
    for (size_t i = 1; i < stops_.size(); ++i) {
      if (t <= stops_[i].at) {
        const Stop& a = stops_[i - 1];
        const Stop& b = stops_[i];
        return Mix(a.color, b.color, (t - a.at) / (b.at - a.at));
      }
    }
    return stops_.back().color;
  }

 private:
  std::vector<Stop> stops_;
};

// Colour from 0-255 components, as palettes are usually written.
constexpr Vec3 Rgb8(int r, int g, int b) { return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f}; }

}  // namespace assetgen::pictures
