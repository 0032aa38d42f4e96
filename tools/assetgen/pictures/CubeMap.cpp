#include "tools/assetgen/pictures/CubeMap.h"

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

}  // namespace assetgen::pictures
