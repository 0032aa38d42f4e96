// The geometry records of a polygon object as loaded, and the vertex of every
// scene vertex buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

struct MeshVertex {
  D3DXVECTOR3 position;  // from the file
  D3DXVECTOR3 normal;    // smoothed normal from BuildMesh; only with smoothNormals
};

struct MeshFace {
  std::int32_t index[3] = {0, 0, 0};  // zero-based, each below the vertex count
  D3DXVECTOR3 tangent;                // from BuildMesh
  D3DXVECTOR3 binormal;
  D3DXVECTOR3 normal;  // unit face normal
};

// Texture coordinates of a face's corners, as read (before the uv scale).
struct FaceUV {
  float u[3] = {0.0f, 0.0f, 0.0f};
  float v[3] = {0.0f, 0.0f, 0.0f};
};

// The scene shader's vertex: every face gets three of its own.
struct MeshGpuVertex {
  D3DXVECTOR3 position;  // offset 0
  D3DXVECTOR3 normal;    // 12
  D3DXVECTOR4 color;     // 24: the material colour, alpha 0
  D3DXVECTOR2 texcoord;  // 40: corner uv x the object's uv scale
  D3DXVECTOR3 tangent;   // 48
  D3DXVECTOR3 binormal;  // 60
};
static_assert(sizeof(MeshGpuVertex) == 72, "the scene input layout expects 72-byte vertices");
static_assert(offsetof(MeshGpuVertex, color) == 24 && offsetof(MeshGpuVertex, texcoord) == 40 &&
              offsetof(MeshGpuVertex, tangent) == 48 && offsetof(MeshGpuVertex, binormal) == 60);
