// A bare triangle mesh read from a c4o file (the Menger swarm's mesh).
#pragma once

#include <cstdint>
#include <vector>

struct PolyMeshVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  // Not read from the file; the instance field fills them with normals.
  float nx = 0.0f, ny = 0.0f, nz = 0.0f;
};

struct PolyMeshFace {
  std::int32_t index[3] = {0, 0, 0};  // each below the vertex count
  // Not read from the file; zero until a user fills them.
  std::int32_t extra[3] = {0, 0, 0};
};

struct PolyMesh {
  std::int32_t vertexCount = 0;
  std::int32_t faceCount = 0;
  std::vector<PolyMeshVertex> vertices;
  std::vector<PolyMeshFace> faces;
};
