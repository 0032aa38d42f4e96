// The wrapper that draws point sprites: a point list of BillboardVertex
// records, grown into camera-facing textured quads by its geometry shader
// (data\billboard_VS.hlsl, billboard_GS.hlsl, billboard_PS.hlsl). The first
// wrapper the ShaderSet creates; the particle systems and curve tracers draw
// through it.
//
// Per draw the caller binds its point buffer (stride 36), the point-list
// topology and its states, then SetParameters and, only when that succeeded,
// Render.
#pragma once

#include "gfx/ShaderWrapper.h"

class BillboardShader : public ShaderWrapper {
 public:
  // Compiles the three stages, builds the input layout (POSITION, SIZE,
  // COLOR), the matrix buffer and the linear clamp sampler.
  bool Initialize();
  // Uploads the matrices for the vertex and geometry stages and binds the
  // texture (null clears the slot). False when the matrix upload fails.
  bool SetParameters(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection, ID3D11ShaderResourceView* texture);
  // Draws `vertexCount` points, then empties the geometry stage again so that
  // later draws of other wrappers do not run through it.
  void Render(int vertexCount);
  void Shutdown();
};
