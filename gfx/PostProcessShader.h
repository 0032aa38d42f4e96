// The wrapper every screen quad is drawn through: the quad vertex layout, the
// orthographic matrices, the parameter words and the per-draw curve table of
// the post-process pixel shader, whose mode picks the look (see the table at
// the top of data/postprocess_PS.hlsl).
#pragma once

#include "gfx/CurveTable.h"
#include "gfx/PostProcessParams.h"
#include "gfx/ShaderWrapper.h"

class PostProcessShader : public ShaderWrapper {
 public:
  bool Initialize(HWND window, ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn, Timer* timerIn);

  // Uploads the matrices (vertex slot 0), the parameter words (pixel slot 0)
  // and the curve table for this draw (pixel slot 1), and binds `view` to
  // pixel slot 0. False when a map fails; nothing is drawn then.
  bool SetParameters(ID3D11ShaderResourceView* view, const PostProcessRecord& record, const D3DXMATRIX& world,
                     const D3DXMATRIX& viewMatrix, const D3DXMATRIX& projection);
  // Draws the bound quad with this wrapper's shaders and sampler.
  void Render(int indexCount);
  // Its own buffers and table, then the shared members.
  void Shutdown();

  ID3D11Buffer* paramsBuffer = nullptr;
  ID3D11Buffer* curveBuffer = nullptr;
  CurveEntry* curveTable = nullptr;  // kCurveTableEntries entries, owned
};
