// The layout of a texture atlas for a cube-sphere: the six faces of a cube
// blown up onto a sphere, each in its own square cell of the picture, with a
// gutter around it that carries on the surface beyond the face's edge (so
// filtering at the edges reads the right neighbours). Directions through a
// face are spaced at equal angles, so every texel covers about the same patch
// of the sphere and there is no pole. Shared by the mesh builder and the
// picture that wraps it.
#pragma once

#include <cmath>

namespace assetgen::pictures::atlas {

inline constexpr int kWidth = 1024, kHeight = 512;  // four cells by two
inline constexpr int kCell = 256;
inline constexpr int kGutter = 4;
inline constexpr int kFaces = 6;

// The (not normalised) direction through face `face` (+X, -X, +Y, -Y, +Z, -Z)
// at face coordinates s, t in [-1, 1] (slightly beyond in the gutter).
inline void FaceDirection(int face, double s, double t, double out[3]) {
  const double quarter = 0.78539816339744831;
  const double a = std::tan(s * quarter), b = std::tan(t * quarter);
  const double d[6][3] = {{1, -b, -a}, {-1, -b, a}, {a, 1, b}, {a, -1, -b}, {a, -b, 1}, {-a, -b, -1}};
  out[0] = d[face][0], out[1] = d[face][1], out[2] = d[face][2];
}

// Texture coordinates (0..1 over the atlas) of face coordinates s, t.
inline void FaceUv(int face, double s, double t, double* u, double* v) {
  const double inner = kCell - 2 * kGutter;
  *u = ((face % 4) * kCell + kGutter + (s + 1.0) * 0.5 * inner) / kWidth;
  *v = ((face / 4) * kCell + kGutter + (t + 1.0) * 0.5 * inner) / kHeight;
}

// The face and face coordinates of texel centre (x, y); false outside the
// six cells.
inline bool TexelFace(int x, int y, int* face, double* s, double* t) {
  const int column = x / kCell, row = y / kCell;
  *face = row * 4 + column;
  if (*face >= kFaces) return false;
  const double inner = kCell - 2 * kGutter;
  *s = (x - column * kCell - kGutter + 0.5) / inner * 2.0 - 1.0;
  *t = (y - row * kCell - kGutter + 0.5) / inner * 2.0 - 1.0;
  return true;
}

}  // namespace assetgen::pictures::atlas
