// The show's colours: deep reds and oranges, cold blue-white highlights.
#pragma once

#include "tools/assetgen/pictures/ColorRamp.h"

namespace assetgen::pictures::palette {

inline constexpr Vec3 kColdWhite = Rgb8(220, 234, 255);
inline constexpr Vec3 kEmber = Rgb8(255, 130, 50);
inline constexpr Vec3 kAsh = Rgb8(150, 120, 110);

}  // namespace assetgen::pictures::palette
