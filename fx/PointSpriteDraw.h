// The draw both point-sprite effects share (particle systems and curve
// tracers): their dynamic point buffer as a point list, no culling, no depth,
// the effect's blend mode, then the billboard renderer.
#pragma once

#include <string>

#include "platform/d3d11/D3D11.h"
#include "platform/d3dx/D3DXMath.h"

class BillboardShader;
class RenderStateManager;
class TextureCache;

// Blend modes of the effects' settings; any other value keeps the blend state
// that was bound last.
constexpr int kBlendModeAlpha = 0;
constexpr int kBlendModeAdditive = 1;

struct PointSpriteBatch {
  ID3D11DeviceContext* context;
  RenderStateManager* renderStates;
  BillboardShader* shader;
  ID3D11Buffer* vertexBuffer;
  ID3D11ShaderResourceView* texture;  // may be null: drawn untextured
  int blendMode;
};

void DrawPointSprites(const PointSpriteBatch& batch, int pointCount, const D3DXMATRIX& world,
                      const D3DXMATRIX& view, const D3DXMATRIX& projection);

// The view of `name` in the cache, loading it on first use; null when the
// picture cannot be loaded (the effect then draws untextured).
ID3D11ShaderResourceView* LookUpEffectTexture(TextureCache* cache, const std::wstring& name);
