/*
 * Sets up a position-only shader pair and hands the matrix upload and the draw to the shared
 * functions of MatrixOnlyDraw. Initialize must succeed first, since those functions use the
 * shaders, input layout and matrix buffer it makes.
 */
#include "gfx/DepthShader.h"

#include "gfx/MatrixOnlyDraw.h"

bool DepthShader::Initialize(HWND window, ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn, Timer* timerIn) {
  Attach(window, deviceIn, contextIn, timerIn);
  ShaderFiles files;
  files.vertexFile = L"data\\depth_VS.hlsl";
  files.vertexEntry = "Depth_VS";
  files.pixelFile = L"data\\depth_PS.hlsl";
  files.pixelEntry = "Depth_PS";
  // Only the position: any vertex that starts with a float3 draws, whatever
  // its stride.
  const D3D11_INPUT_ELEMENT_DESC layout[1] = {
      {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
  };
  if (!CreateShaders(files, layout, 1)) return false;
  // SetMatrixParameters binds this buffer for each draw, so set-up fails without it even when the
  // shaders compiled.
  return CreateMatrixBuffer();
}

bool DepthShader::SetParameters(const D3DXMATRIX& world, const D3DXMATRIX& view, const D3DXMATRIX& projection) {
  return SetMatrixParameters(*this, world, view, projection);
}

bool DepthShader::Render(int indexCount, const D3DXMATRIX& world, const D3DXMATRIX& view,
                         const D3DXMATRIX& projection) {
  return RenderMatrixOnly(*this, indexCount, world, view, projection);
}

void DepthShader::Shutdown() { ReleaseSharedMembers(); }
