// The wrapper for hardware-instanced, untextured, lit meshes (the Menger
// swarm): a mesh stream (slot 0: position, normal, colour) paired with a
// per-instance stream (slot 1: position, colour, scale), the three matrices
// for the vertex stage and one fixed directional light for the pixel stage
// (data\instance_VS.hlsl, instance_PS.hlsl). The fourth wrapper the ShaderSet
// creates.
//
// The caller binds both vertex streams and the topology before Render.
#pragma once

#include "gfx/ShaderWrapper.h"

// The pixel stage's light, 32 bytes: a white light travelling along
// normalise(-500, -500, 500), rewritten on every draw.
struct LightBuffer {
  D3DXVECTOR3 lightColor;
  float colorPadding;
  D3DXVECTOR3 lightDirection;
  float directionPadding;
};
static_assert(sizeof(LightBuffer) == 32);

class InstanceShader : public ShaderWrapper {
 public:
  bool Initialize();
  // The matrices (vertex constant buffer 0), then the light (pixel constant
  // buffer 0). False when either map fails; the matrices may then already be
  // bound.
  bool SetParameters(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection);
  // SetParameters, then the shaders and one instanced draw; false (no draw)
  // when the parameters could not be written.
  bool Render(int vertexCount, int instanceCount, D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection);
  // As Render, drawing `indexCount` indices of the bound index buffer per
  // instance, in batches of instances in their order with a flush after
  // each: a software rasterizer holds every binned triangle of what was sent
  // since the last flush, which for the whole swarm at once is hundreds of
  // megabytes. The picture is the same as from one draw. With
  // `splitWorkers` > 0 the draw is split over that many worker contexts
  // besides the device's own where the device can (the same picture again,
  // platform/d3d11/SplitDraw.h).
  bool RenderIndexed(int indexCount, int instanceCount, D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection,
                     int splitWorkers = 0);
  void Shutdown();

  ID3D11Buffer* lightBuffer = nullptr;

 private:
  bool Bind(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection);
};
