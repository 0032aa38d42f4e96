/*
 * Ties the line shader pair to the LineVertex layout and passes parameter writing and drawing to
 * the shared matrix-only helpers. Initialize has to succeed before Render is called.
 */
#include "fx/LineShader.h"

#include <iterator>

#include "gfx/MatrixOnlyDraw.h"

namespace {

// Must match LineVertex: POSITION takes three floats, 12 bytes, so the appended COLOR starts at
// offset 12, where the struct keeps its colour.
const D3D11_INPUT_ELEMENT_DESC kLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

}  // namespace

bool LineShader::Initialize() {
  ShaderFiles files;
  files.vertexFile = L"data\\line_VS.hlsl";
  files.vertexEntry = "Line_VS";
  files.pixelFile = L"data\\line_PS.hlsl";
  files.pixelEntry = "Line_PS";
  if (!CreateShaders(files, kLayout, static_cast<UINT>(std::size(kLayout)))) return false;
  return CreateMatrixBuffer();
}

bool LineShader::SetParameters(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection) {
  return SetMatrixParameters(*this, world, view, projection);
}

bool LineShader::Render(int indexCount, D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection) {
  return RenderMatrixOnly(*this, indexCount, world, view, projection);
}

void LineShader::Shutdown() { ReleaseSharedMembers(); }
