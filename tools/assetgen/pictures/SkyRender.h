// Draws the sky of MilkyWaySky into pictures of any projection: a camera view,
// a latitude-longitude map, the faces of a cube map.
#pragma once

#include <functional>

#include "tools/assetgen/pictures/CubeMap.h"
#include "tools/assetgen/pictures/Image.h"
#include "tools/assetgen/pictures/MilkyWaySky.h"

namespace assetgen::pictures {

// How pixels of a picture map to sky directions and back. Pixel coordinates
// have pixel centres at .5.
struct SkyProjection {
  int width = 0, height = 0;
  std::function<Vec3(float x, float y)> direction;
  // False when the direction is not in the picture (behind a camera).
  std::function<bool(Vec3 dir, float* x, float* y)> project;
};

// A pinhole camera looking along `forward` with +Y up and the given vertical
// field of view.
SkyProjection CameraView(int width, int height, Vec3 forward, float verticalFov);
// u = 0.5 + atan2(x, z) / 2π, v = acos(y) / π, as TextureNames.h describes.
SkyProjection LatitudeLongitude(int width, int height);
// One face of a cube map (face order and orientation of CubeMap.h).
SkyProjection CubeFace(int size, int face);

// The glow for every pixel, then every star splatted as a small Gaussian of
// deviation `starSigma` pixels (the brightest with a halo and faint spikes);
// `exposure` scales everything.
Image RenderSky(const MilkyWaySky& sky, const SkyProjection& projection, float starSigma, float exposure);
CubeMap RenderSkyCube(const MilkyWaySky& sky, int size, float exposure);

}  // namespace assetgen::pictures
