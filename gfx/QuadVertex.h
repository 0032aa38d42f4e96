// The vertex of every screen quad: sprites, render-texture copies and the blur
// passes all draw these through the post-process input layout.
#pragma once

#include <cstddef>

struct QuadVertex {
  float position[3];
  float colour[4];
  float texcoord[2];
};

// The post-process input layout reads these offsets; the vertex buffers are
// filled record by record, so the struct must stay tightly packed.
static_assert(sizeof(QuadVertex) == 36);
static_assert(offsetof(QuadVertex, colour) == 12);
static_assert(offsetof(QuadVertex, texcoord) == 28);

constexpr unsigned int kQuadVertexStride = sizeof(QuadVertex);
