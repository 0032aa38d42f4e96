// One small mesh drawn 8000 times in one instanced draw: the Menger swarm.
// The instances rest on the cube centres of a level-3 Menger sponge; the
// animation `mode` (0 to 3, written by its user) swings them away from there
// with the show time.
//
// The mesh is drawn indexed over its own vertices (smooth shading gives each
// corner its vertex's values, so the triangles are those of the unindexed
// list), and only the instances whose bounding sphere reaches into the view
// are uploaded and drawn, in their order (InstanceCulling.h).
//
// Creation: construct, store device, context, timer, keys and the instanced
// renderer, then Build with the loaded mesh (which gets its normals written).
#pragma once

#include <memory>

#include "fx/InstanceVertices.h"
#include "platform/d3d11/D3D11.h"
#include "scene/PolyMesh.h"

class InstanceShader;
class Timer;
struct KeyState;

class InstanceField {
 public:
  bool Build(PolyMesh& mesh);
  // The current mode's positions, the upload of the instances in view, the
  // indexed instanced draw. No rasterizer, depth or blend state is set: the
  // draw inherits the caller's.
  void Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection);
  void Shutdown();

  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  Timer* timer = nullptr;
  KeyState* keys = nullptr;  // handed over at creation; the swarm reads no keys
  int vertexCount = 0;       // 3 per mesh face: the indices drawn per instance
  int instanceCount = 0;
  int meshVertexCount = 0;   // records in vertexBuffer
  float meshRadius = 0.0f;   // bounding sphere of the mesh about its origin
  int drawnCount = 0;        // instances in instanceBuffer, in view at its last upload
  ID3D11Buffer* vertexBuffer = nullptr;    // the mesh's vertices, never changed
  ID3D11Buffer* indexBuffer = nullptr;     // its faces' corners, never changed
  ID3D11Buffer* instanceBuffer = nullptr;  // one record per instance, per frame
  InstanceShader* shader = nullptr;
  std::unique_ptr<InstanceRecord[]> instances;
  std::unique_ptr<D3DXVECTOR3[]> basePositions;  // rest positions
  int mode = 0;
  int splitWorkers = 0;  // worker contexts that share the draw (gfx/SplitDraws.h); 0: drawn whole
};
