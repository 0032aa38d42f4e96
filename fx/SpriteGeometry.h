// The six vertices of a sprite: four corners given in percent of the target,
// x to the right and y downwards, turned into the target's orthographic space
// (origin at the centre, y up) as two clockwise triangles.
#pragma once

#include "gfx/QuadVertex.h"

struct SpriteCorners {
  float p[4][2];   // top-left, top-right, bottom-left, bottom-right, in percent
  float uv[4][2];  // texture coordinate of each corner
};

constexpr int kSpriteVertexCount = 6;
constexpr int kSpriteIndexCount = 6;

// The whole target with the whole picture.
SpriteCorners FullScreenCorners();

// Writes the triangles P0-P3-P2 and P0-P1-P3 into `out`, every vertex with
// `colour` and z = 1.
void BuildSpriteVertices(const SpriteCorners& corners, const float colour[4], int targetWidth,
                         int targetHeight, QuadVertex out[kSpriteVertexCount]);
