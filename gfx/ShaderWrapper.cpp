#include "gfx/ShaderWrapper.h"

#include <cstring>

#include "gfx/ShaderCompile.h"

namespace {

template <typename T>
void ReleaseAndClear(T*& object) {
  if (object != nullptr) {
    object->Release();
    object = nullptr;
  }
}

}  // namespace

void ShaderWrapper::Attach(HWND window, ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn, Timer* timerIn) {
  ownerWindow = window;
  device = deviceIn;
  context = contextIn;
  timer = timerIn;
}

bool ShaderWrapper::CreateShaders(const ShaderFiles& files, const D3D11_INPUT_ELEMENT_DESC* layout, UINT layoutCount,
                                  PixelVariant* variants, int variantCount) {
  ID3D10Blob* vertexCode = nullptr;
  ID3D10Blob* geometryCode = nullptr;
  ID3D10Blob* pixelCode = nullptr;
  bool ok = CompileShaderFile(ownerWindow, files.vertexFile, files.vertexEntry, "vs_5_0", &vertexCode);
  if (ok && files.geometryFile != nullptr)
    ok = CompileShaderFile(ownerWindow, files.geometryFile, files.geometryEntry, "gs_5_0", &geometryCode);
  if (ok)
    ok = CompileShaderFile(ownerWindow, files.pixelFile, files.pixelEntry, "ps_5_0", &pixelCode, files.pixelDefines);

  if (ok)
    ok = SUCCEEDED(device->CreateVertexShader(vertexCode->GetBufferPointer(), vertexCode->GetBufferSize(), nullptr,
                                              &vertexShader));
  if (ok && geometryCode != nullptr)
    ok = SUCCEEDED(device->CreateGeometryShader(geometryCode->GetBufferPointer(), geometryCode->GetBufferSize(),
                                                nullptr, &geometryShader));
  if (ok)
    ok = SUCCEEDED(
        device->CreatePixelShader(pixelCode->GetBufferPointer(), pixelCode->GetBufferSize(), nullptr, &pixelShader));
  if (ok)
    ok = SUCCEEDED(device->CreateInputLayout(layout, layoutCount, vertexCode->GetBufferPointer(),
                                             vertexCode->GetBufferSize(), &inputLayout));
  for (int i = 0; ok && i < variantCount; ++i) ok = CreateVariant(files, layout, layoutCount, vertexCode, variants[i]);
  ReleaseAndClear(pixelCode);
  ReleaseAndClear(geometryCode);
  ReleaseAndClear(vertexCode);
  return ok;
}

bool ShaderWrapper::CreateVariant(const ShaderFiles& files, const D3D11_INPUT_ELEMENT_DESC* layout, UINT layoutCount,
                                  ID3D10Blob* vertexCode, PixelVariant& v) {
  ID3D10Blob* variantCode = nullptr;
  bool ok = CompileShaderFile(ownerWindow, files.pixelFile, files.pixelEntry, "ps_5_0", &variantCode, v.defines);
  if (ok)
    ok = SUCCEEDED(device->CreatePixelShader(variantCode->GetBufferPointer(), variantCode->GetBufferSize(), nullptr,
                                             &v.shader));
  if (ok)
    ok = SUCCEEDED(device->CreateInputLayout(layout, layoutCount, vertexCode->GetBufferPointer(),
                                             vertexCode->GetBufferSize(), &v.layout));
  ReleaseAndClear(variantCode);
  return ok;
}

bool ShaderWrapper::CreatePixelVariants(const ShaderFiles& files, const D3D11_INPUT_ELEMENT_DESC* layout,
                                        UINT layoutCount, ID3D10Blob* vertexCode, PixelVariant* const* variants,
                                        int variantCount) {
  bool ok = vertexCode != nullptr || variantCount <= 0;
  for (int i = 0; ok && i < variantCount; ++i) ok = CreateVariant(files, layout, layoutCount, vertexCode, *variants[i]);
  return ok;
}

void ShaderWrapper::ReleaseVariants(PixelVariant* variants, int variantCount) {
  for (int i = 0; i < variantCount; ++i) {
    ReleaseAndClear(variants[i].layout);
    ReleaseAndClear(variants[i].shader);
  }
}

bool ShaderWrapper::CreateMatrixBuffer() {
  D3D11_BUFFER_DESC desc = {};
  desc.ByteWidth = sizeof(MatrixBuffer);
  desc.Usage = D3D11_USAGE_DYNAMIC;
  desc.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
  desc.MiscFlags = 0;
  desc.StructureByteStride = 0;
  return SUCCEEDED(device->CreateBuffer(&desc, nullptr, &matrixBuffer));
}

bool ShaderWrapper::UploadMatrices(const D3DXMATRIX& world, const D3DXMATRIX& view, const D3DXMATRIX& projection) {
  MatrixBuffer data;
  D3DXMatrixTranspose(&data.world, &world);
  D3DXMatrixTranspose(&data.view, &view);
  D3DXMatrixTranspose(&data.projection, &projection);
  D3D11_MAPPED_SUBRESOURCE mapped = {};
  if (FAILED(context->Map(matrixBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped))) return false;
  std::memcpy(mapped.pData, &data, sizeof(data));
  context->Unmap(matrixBuffer, 0);
  return true;
}

void ShaderWrapper::ReleaseSharedMembers() {
  ReleaseAndClear(matrixBuffer);
  ReleaseAndClear(samplerState);
  ReleaseAndClear(extraSamplerState);
  ReleaseAndClear(inputLayout);
  ReleaseAndClear(pixelShader);
  ReleaseAndClear(geometryShader);
  ReleaseAndClear(vertexShader);
}
