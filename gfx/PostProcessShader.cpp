#include "gfx/PostProcessShader.h"

#include <cstring>
#include <iterator>
#include <new>

#include "app/Timer.h"
#include "gfx/ReleaseAndClear.h"

namespace {

bool CreateDynamicConstantBuffer(ID3D11Device* device, UINT size, ID3D11Buffer** buffer) {
  D3D11_BUFFER_DESC desc{};
  desc.ByteWidth = size;
  desc.Usage = D3D11_USAGE_DYNAMIC;
  desc.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
  return SUCCEEDED(device->CreateBuffer(&desc, nullptr, buffer));
}

// POSTPROCESS_MODE for the plain draw and for each of kLookModes, each list
// ended by a null name.
constexpr D3D10_SHADER_MACRO kPlainMacros[] = {{"POSTPROCESS_MODE", "0"}, {nullptr, nullptr}};
constexpr D3D10_SHADER_MACRO kLookMacros[][2] = {
    {{"POSTPROCESS_MODE", "4"}, {nullptr, nullptr}},  {{"POSTPROCESS_MODE", "6"}, {nullptr, nullptr}},
    {{"POSTPROCESS_MODE", "8"}, {nullptr, nullptr}},  {{"POSTPROCESS_MODE", "9"}, {nullptr, nullptr}},
    {{"POSTPROCESS_MODE", "10"}, {nullptr, nullptr}}, {{"POSTPROCESS_MODE", "11"}, {nullptr, nullptr}},
    {{"POSTPROCESS_MODE", "13"}, {nullptr, nullptr}}, {{"POSTPROCESS_MODE", "15"}, {nullptr, nullptr}},
    {{"POSTPROCESS_MODE", "16"}, {nullptr, nullptr}},
};
static_assert(std::size(kLookMacros) == PostProcessShader::kLookCount);

}  // namespace

bool PostProcessShader::Initialize(HWND window, ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn,
                                   Timer* timerIn) {
  Attach(window, deviceIn, contextIn, timerIn);

  ShaderFiles files;
  files.vertexFile = L"data\\postprocess_VS.hlsl";
  files.vertexEntry = "PostProcess_VS";
  files.pixelFile = L"data\\postprocess_PS.hlsl";
  files.pixelEntry = "PostProcess_PS";
  files.pixelDefines = kPlainMacros;
  for (int i = 0; i < kLookCount; ++i) looks[i].defines = kLookMacros[i];
  const D3D11_INPUT_ELEMENT_DESC layout[3] = {
      {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
  };
  if (!CreateShaders(files, layout, 3, looks, kLookCount)) return false;

  if (!CreateMatrixBuffer()) return false;
  if (!CreateDynamicConstantBuffer(device, sizeof(PostProcessParams), &paramsBuffer)) return false;
  if (!CreateDynamicConstantBuffer(device, kCurveTableBytes, &curveBuffer)) return false;

  D3D11_SAMPLER_DESC sampler{};
  sampler.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
  sampler.AddressU = D3D11_TEXTURE_ADDRESS_CLAMP;
  sampler.AddressV = D3D11_TEXTURE_ADDRESS_CLAMP;
  sampler.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
  sampler.MipLODBias = 0.0f;
  sampler.MaxAnisotropy = 1;
  sampler.ComparisonFunc = D3D11_COMPARISON_ALWAYS;
  sampler.BorderColor[0] = sampler.BorderColor[1] = sampler.BorderColor[2] = sampler.BorderColor[3] = 0.0f;
  sampler.MinLOD = 0.0f;
  sampler.MaxLOD = D3D11_FLOAT32_MAX;
  if (FAILED(device->CreateSamplerState(&sampler, &samplerState))) return false;

  curveTable = new (std::nothrow) CurveEntry[kCurveTableEntries]();
  return curveTable != nullptr;
}

bool PostProcessShader::SetParameters(ID3D11ShaderResourceView* view, const PostProcessRecord& record,
                                      const D3DXMATRIX& world, const D3DXMATRIX& viewMatrix,
                                      const D3DXMATRIX& projection) {
  if (!UploadMatrices(world, viewMatrix, projection)) return false;
  context->VSSetConstantBuffers(0, 1, &matrixBuffer);

  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (FAILED(context->Map(paramsBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped))) return false;
  PostProcessParams params{};
  boundMode = record.mode;
  params.mode = record.mode;
  params.textured = record.textured;
  params.fading = record.fading;
  params.fadeValue = record.fadeValue;
  params.shaderFlag = record.shaderFlag;
  params.reserved = record.reserved;
  params.screenWidth = record.screenWidth;
  params.curveCount = record.curveCount;
  // The wrapper's own clock; the table below follows the caller's word.
  params.elapsedMs = LowClockWord(timer != nullptr ? timer->elapsedMs : 0);
  std::memcpy(mapped.pData, &params, sizeof(params));
  context->Unmap(paramsBuffer, 0);
  context->PSSetConstantBuffers(0, 1, &paramsBuffer);

  if (FAILED(context->Map(curveBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped))) return false;
  const int count = ComputeCurveTable(curveTable, record.curveCount, record.elapsedMs);
  if (count > 0) std::memcpy(mapped.pData, curveTable, static_cast<size_t>(count) * sizeof(CurveEntry));
  context->Unmap(curveBuffer, 0);
  context->PSSetConstantBuffers(1, 1, &curveBuffer);

  context->PSSetShaderResources(0, 1, &view);
  return true;
}

void PostProcessShader::SkipDraw(const PostProcessRecord& record) {
  ComputeCurveTable(curveTable, record.curveCount, record.elapsedMs);
}

void PostProcessShader::Render(int indexCount) {
  context->IASetInputLayout(inputLayout);
  context->VSSetShader(vertexShader, nullptr, 0);
  context->PSSetShader(PixelShaderFor(boundMode), nullptr, 0);
  context->PSSetSamplers(0, 1, &samplerState);
  context->DrawIndexed(static_cast<UINT>(indexCount), 0, 0);
}

ID3D11PixelShader* PostProcessShader::PixelShaderFor(std::int32_t mode) const {
  for (int i = 0; i < kLookCount; ++i)
    if (kLookModes[i] == mode && looks[i].shader != nullptr) return looks[i].shader;
  return pixelShader;
}

void PostProcessShader::Shutdown() {
  ReleaseVariants(looks, kLookCount);
  delete[] curveTable;
  curveTable = nullptr;
  ReleaseAndClear(curveBuffer);
  ReleaseAndClear(paramsBuffer);
  ReleaseSharedMembers();
}
