// Environment pictures of a radiance over directions. A cube map as six square faces in Direct3D's order (+X, -X, +Y, -Y, +Z, -Z),
// each face's row 0 at its top, seen from inside the cube; left-handed world
// with +Y up and +Z forward.
#pragma once

#include <array>
#include <functional>

#include "tools/assetgen/pictures/Image.h"

namespace assetgen::pictures {

struct CubeMap {
  int size = 0;
  std::array<Image, 6> faces;
};

// The world direction through face `face` at face coordinates s (left to right)
// and t (top to bottom), both in [-1, 1]; not normalised.
Vec3 CubeDirection(int face, float s, float t);

// Fills every texel of a `size`³ cube with `radiance(direction)` (unit
// direction through the texel centre).
CubeMap RenderCube(int size, const std::function<Vec3(Vec3 dir)>& radiance);
// The same radiance as a latitude-longitude picture (see TextureNames.h).
Image RenderLatitudeLongitude(int width, int height, const std::function<Vec3(Vec3 dir)>& radiance);

}  // namespace assetgen::pictures
