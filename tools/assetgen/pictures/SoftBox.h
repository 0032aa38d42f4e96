// Rectangular studio lights in an environment picture: a box seen as a patch
// of directions around its centre, with soft edges and a fabric that is
// brightest in the middle.
#pragma once

#include "tools/assetgen/pictures/Vec3.h"

namespace assetgen::pictures {

struct SoftBox {
  Vec3 centre;         // direction to its middle
  float halfW, halfH;  // half extents in tangent units
  Vec3 color;          // radiance at its middle
};

// How much of direction `dir` the box covers (0..1), with edges `soft` wide
// in tangent units; `falloff` gets the fabric's brightness there.
float BoxMask(const SoftBox& box, Vec3 dir, float soft, float* falloff);

}  // namespace assetgen::pictures
