// Our own noise functions. Everything is built on an integer hash, so a seed
// picks an independent pattern and results do not depend on tables or on the
// platform's random generator.
//   - GradientNoise (3D, Perlin's improved gradients) for spheres, skies and
//     cube maps: evaluated on the direction, so it has no seams.
//   - TileNoise (2D, lattice wrapped at an integer period) and TileCells
//     (Worley cells on a wrapped grid) for textures that must tile; Cells
//     (Worley cells in 3D) for surfaces on solids.
#pragma once

#include <cstdint>

#include "tools/assetgen/pictures/Vec3.h"

namespace assetgen::pictures {

uint32_t Hash(uint32_t x);
uint32_t Hash(int32_t i, int32_t j, int32_t k, uint32_t seed);

// Gradient noise in about [-1, 1].
float GradientNoise(Vec3 p, uint32_t seed);
// Sum of `octaves` gradient noises, each twice the frequency and `gain` times
// the amplitude of the one before; normalised to about [-1, 1].
float Fbm(Vec3 p, int octaves, uint32_t seed, float gain = 0.5f);
// 1 - |noise| summed like Fbm: sharp crests, for dust lanes and veins; [0, 1].
float RidgedFbm(Vec3 p, int octaves, uint32_t seed, float gain = 0.5f);

// Tileable 2D gradient noise: (u, v) in lattice units, periods in lattice
// cells (a different period per axis makes streaks: brushed metal, bands).
float TileNoise(float u, float v, int periodU, int periodV, uint32_t seed);
// Tileable fBm over texture coordinates (u, v) in [0, 1): the first octave has
// `cells` lattice cells across the texture, each next octave twice as many.
float TileFbm(float u, float v, int cells, int octaves, uint32_t seed, float gain = 0.5f);

// Worley cells on a wrapped grid of `cells` × `cells` over texture coordinates
// in [0, 1): distances (in cell units) to the nearest and second-nearest
// feature points, the nearest point's id and its position (texture units).
struct CellSample {
  float f1 = 0, f2 = 0;
  uint32_t id = 0;
  float px = 0, py = 0;
};
CellSample TileCells(float u, float v, int cells, uint32_t seed);
// TileCells looked up at a point pushed around by tiling noise (`warp` in
// texture units): organic cells instead of polygons, still tiling.
CellSample WarpedTileCells(float u, float v, int cells, float warp, uint32_t seed);

// Worley cells in 3D, one feature point per unit lattice cell: distances to
// the nearest and second-nearest (only f1 and f2 are filled), for surfaces
// defined on a solid such as a sphere.
CellSample Cells(Vec3 p, uint32_t seed);

}  // namespace assetgen::pictures
