/*
 * Turns a radiance function into pictures by calling it once per pixel, through the pixel's
 * centre. Both renderers hand their rows to ParallelRows, and each callback writes only its own
 * row, so the radiance function must tolerate concurrent calls.
 */
#include "tools/assetgen/pictures/CubeMap.h"

#include <cmath>

#include "tools/assetgen/pictures/Parallel.h"

namespace assetgen::pictures {

Vec3 CubeDirection(int face, float s, float t) {
  switch (face) {
    case 0: return {1, -t, -s};
    case 1: return {-1, -t, s};
    case 2: return {s, 1, t};
    case 3: return {s, -1, -t};
    case 4: return {s, -t, 1};
    default: return {-s, -t, -1};
  }
}

CubeMap RenderCube(int size, const std::function<Vec3(Vec3 dir)>& radiance) {
  CubeMap cube;
  cube.size = size;
  for (auto& f : cube.faces) f = Image(size, size);
  // The rows of all six faces form one range: with size 256, r = 600 is row 88 of face 2.
  ParallelRows(6 * size, [&](int r) {
    int face = r / size, y = r % size;
    Rgba* row = cube.faces[face].row(y);
    float t = (float(y) + 0.5f) / float(size) * 2 - 1;
    for (int x = 0; x < size; ++x) {
      float s = (float(x) + 0.5f) / float(size) * 2 - 1;
      row[x] = Opaque(radiance(Normalize(CubeDirection(face, s, t))));
    }
  });
  return cube;
}

Image RenderLatitudeLongitude(int width, int height, const std::function<Vec3(Vec3 dir)>& radiance) {
  Image image(width, height);
  ParallelRows(height, [&](int y) {
    // Angle down from +Y, not up from the equator; lon is 0 at mid-width, so the picture's centre
    // looks along +Z.
    const float lat = (float(y) + 0.5f) / float(height) * kPi;
    for (int x = 0; x < width; ++x) {
      const float lon = ((float(x) + 0.5f) / float(width) - 0.5f) * 2 * kPi;
      image.at(x, y) = Opaque(radiance({std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon)}));
    }
  });
  return image;
}

}  // namespace assetgen::pictures
