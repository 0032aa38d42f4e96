#include "fx/BillboardShader.h"

#include <algorithm>
#include <iterator>

#include "gfx/BufferCreation.h"
#include "gfx/BufferUpload.h"
#include "gfx/ReleaseAndClear.h"
#include "gfx/StateDescriptions.h"

namespace {

const D3D11_INPUT_ELEMENT_DESC kLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"SIZE", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

}  // namespace

bool BillboardShader::Initialize() {
  ShaderFiles files;
  files.vertexFile = L"data\\billboard_VS.hlsl";
  files.vertexEntry = "Billboard_VS";
  files.pixelFile = L"data\\billboard_PS.hlsl";
  files.pixelEntry = "Billboard_PS";
  if (!CreateShaders(files, kLayout, static_cast<UINT>(std::size(kLayout)))) return false;
  if (!CreateMatrixBuffer()) return false;
  if (!CreateDynamicConstantBuffer(device, sizeof(SpriteFootprint), &footprintBuffer)) return false;

  const D3D11_SAMPLER_DESC sampler = LinearSamplerDescription(D3D11_TEXTURE_ADDRESS_CLAMP);
  return SUCCEEDED(device->CreateSamplerState(&sampler, &samplerState));
}

bool BillboardShader::SetParameters(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection,
                                    ID3D11ShaderResourceView* texture, const SpriteFootprint& footprint) {
  if (!UploadMatrices(world, view, projection)) return false;
  // The quads are cut by their size on screen: the target's size in pixels.
  // Without a viewport it stays 0, which keeps the whole quad.
  SpriteFootprint cut = footprint;
  UINT viewports = 1;
  D3D11_VIEWPORT viewport{};
  context->RSGetViewports(&viewports, &viewport);
  if (viewports == 1) {
    cut.sizes.z = viewport.Width;
    cut.sizes.w = viewport.Height;
  }
  if (!UploadDiscard(context, footprintBuffer, cut)) return false;
  ID3D11Buffer* const buffers[2] = {matrixBuffer, footprintBuffer};
  context->VSSetConstantBuffers(0, 2, buffers);
  context->PSSetShaderResources(0, 1, &texture);
  return true;
}

void BillboardShader::Render(int pointCount) {
  context->IASetInputLayout(inputLayout);
  context->VSSetShader(vertexShader, nullptr, 0);
  context->GSSetShader(nullptr, nullptr, 0);
  context->PSSetShader(pixelShader, nullptr, 0);
  context->PSSetSamplers(0, 1, &samplerState);
  // Large clouds go in slices with a flush after each but the last: a
  // software rasterizer starts on one slice while the next one is being set
  // up, instead of waiting for the whole cloud. The slices draw in order into
  // the same target, so the picture is the one a single draw makes.
  const int slice = std::max(1, pointsPerSlice);
  for (int first = 0; first < pointCount; first += slice) {
    const int count = std::min(slice, pointCount - first);
    context->DrawIndexed(6u * static_cast<UINT>(count), 6u * static_cast<UINT>(first), 0);
    if (first + count < pointCount) context->Flush();
  }
}

void BillboardShader::Shutdown() {
  ReleaseAndClear(footprintBuffer);
  ReleaseSharedMembers();
}
