// A polygon object of a c4e scene: geometry with a material, optional vertex
// animation, and the GPU buffers BuildMesh makes from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "anim/VertexKey.h"
#include "platform/d3d11/D3D11.h"
#include "scene/Material.h"
#include "scene/MeshTypes.h"
#include "scene/SceneObject.h"

struct PolyObject : SceneObject {
  PolyObject() = default;
  PolyObject(const PolyObject&) = delete;
  PolyObject& operator=(const PolyObject&) = delete;
  ~PolyObject();

  ID3D11Device* device = nullptr;          // borrowed, stored by BuildMesh
  ID3D11DeviceContext* context = nullptr;  // borrowed
  Material* material = nullptr;            // borrowed; linked after loading
  std::wstring materialName;
  float uvScaleU = 0.0f;  // 0 unless the file gives them
  float uvScaleV = 0.0f;
  ID3D11Buffer* vertexBuffer = nullptr;  // owned
  ID3D11Buffer* indexBuffer = nullptr;   // owned
  // Vertex-animated objects only.
  std::vector<D3DXVECTOR3> animatedPositions;  // one per vertex
  std::vector<D3DXVECTOR3> animatedNormals;
  std::vector<MeshGpuVertex> stagingVertices;  // three per face, rewritten every frame
  bool smoothNormals = false;
  bool hasVertexAnimation = false;
  std::int32_t vertexKeyCount = 0;
  std::vector<VertexKey> vertexKeys;
  std::int32_t vertexCount = 0;
  std::int32_t faceCount = 0;
  std::vector<MeshVertex> vertices;
  std::vector<MeshFace> faces;
  std::vector<FaceUV> faceUVs;  // one per face

  bool IsVertexAnimated() const { return hasVertexAnimation && !vertexKeys.empty(); }

  // Prepares the GPU data once, at load: tangent frames, normals, three
  // vertices per face, the per-key normals of a vertex animation, and the
  // vertex and index buffers (dynamic vertex buffer for vertex animation).
  // Once both buffers exist, an object without vertex animation lets go of
  // vertices, faces and faceUVs (the counts stay).
  bool BuildMesh(ID3D11Device* device, ID3D11DeviceContext* context);

  // The CPU half of BuildMesh, without buffers: fills face frames and vertex
  // normals and returns the expanded vertices (3 per face, in face order).
  std::vector<MeshGpuVertex> PrepareMesh();

  // Per frame: interpolates the vertex keys at t, rebuilds stagingVertices and
  // uploads them. Nothing for objects without vertex animation.
  void UpdateVertexAnimation(std::int64_t t);
  // The rebuild step alone (no upload).
  void RebuildStagingVertices();

 private:
  void ReleaseBuffers();
};
