// The show's sky: black space crossed by a red Milky Way (a band of glowing
// star clouds torn by dark dust lanes, a bright bulge, a few red nebulae) and
// a field of stars, mostly faint, the brightest a cold blue-white. Defined on
// directions, so milkyred.jpg, the space environment map and the space cube
// map all show the same sky. World frame: +Y up, +Z forward (the view of
// milkyred.jpg).
#pragma once

#include <vector>

#include "tools/assetgen/pictures/Vec3.h"

namespace assetgen::pictures {

struct Star {
  Vec3 direction;  // unit
  Vec3 color;      // brightness times colour; dust in front already applied
};

class MilkyWaySky {
 public:
  MilkyWaySky();

  // The diffuse light of the sky (band, dust, nebulae) seen along a unit
  // direction; stars are separate so that they can be drawn as sharp points.
  Vec3 Glow(Vec3 dir) const;
  const std::vector<Star>& stars() const { return stars_; }

 private:
  float BandProfile(Vec3 dir, float* latitude, float* longitude) const;
  float DustTransmission(Vec3 dir, float latitude, float width) const;

  Vec3 pole_, centre_, side_;
  std::vector<Vec3> nebulae_;
  std::vector<Star> stars_;
};

}  // namespace assetgen::pictures
