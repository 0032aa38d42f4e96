// The wrapper that draws point sprites: each point of a BillboardVertex
// stream, uploaded once per corner, grown into a camera-facing textured quad
// by the vertex stage (data\billboard_VS.hlsl, billboard_PS.hlsl), two
// triangles per point from an index list. The first wrapper the ShaderSet
// creates; the particle systems and curve tracers draw through it.
//
// Per draw the caller binds its corner buffer (stride 36), its index buffer
// (six 32-bit indices per point: 0 1 2, 2 1 3 of its four corners), the
// triangle-list topology and its states, then SetParameters and, only when
// that succeeded, Render.
#pragma once

#include "fx/SpriteFootprint.h"
#include "gfx/ShaderWrapper.h"

class BillboardShader : public ShaderWrapper {
 public:
  // Compiles the two stages, builds the input layout (POSITION, SIZE,
  // COLOR), the matrix and footprint buffers and the linear clamp sampler.
  bool Initialize();
  // Uploads the matrices and the picture's footprint (with the bound
  // viewport's size) for the vertex stage and binds the texture (null clears
  // the slot). False when an upload fails.
  bool SetParameters(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection, ID3D11ShaderResourceView* texture,
                     const SpriteFootprint& footprint);
  // Draws the quads of `pointCount` points, with the geometry stage empty,
  // in draws of at most `pointsPerSlice` points.
  void Render(int pointCount);
  void Shutdown();

  ID3D11Buffer* footprintBuffer = nullptr;
  // Points per draw of a large cloud: the particle box goes in four.
  int pointsPerSlice = 25000;
};
