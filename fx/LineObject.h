// A fixed set of coloured line segments in static buffers (the particle box's
// outline): 24 points, two per segment, all in one colour.
//
// Creation: construct, store device, context, render states and the line
// renderer, then Initialize with the points and the colour.
#pragma once

#include "platform/d3d11/D3D11.h"
#include "platform/d3dx/D3DXMath.h"

class LineShader;
class RenderStateManager;

class LineObject {
 public:
  static constexpr int kPointCount = 24;

  bool Initialize(const D3DXVECTOR3* points, D3DXVECTOR4 newColor);
  // Drawn additively without depth test: overlapping lines brighten.
  void Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection);
  void Shutdown();

  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  RenderStateManager* renderStates = nullptr;
  LineShader* shader = nullptr;
  D3DXVECTOR4 color;
  int vertexCount = 0;
  int indexCount = 0;
  ID3D11Buffer* vertexBuffer = nullptr;  // LineVertex records
  ID3D11Buffer* indexBuffer = nullptr;   // 32-bit indices 0 .. 23
};
