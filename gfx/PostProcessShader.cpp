/*
 * Draws textured quads through one vertex shader and a set of pixel shader builds, one per look.
 * Initialize must succeed before the other calls. For each draw SetParameters uploads the
 * constants and remembers the mode in boundMode, then Render picks the build for that mode.
 * SkipDraw stands in for a draw made elsewhere and only advances the curve table. RenderOver uses
 * its own build and leaves boundMode unread.
 */
#include "gfx/PostProcessShader.h"

#include <cstring>
#include <iterator>
#include <new>

#include "base/Timer.h"
#include "gfx/BufferCreation.h"
#include "gfx/BufferUpload.h"
#include "gfx/ReleaseAndClear.h"
#include "gfx/StateDescriptions.h"

namespace {

// POSTPROCESS_MODE for the plain draw and for each of kLookModes, each list
// ended by a null name.
constexpr D3D10_SHADER_MACRO kPlainMacros[] = {{"POSTPROCESS_MODE", "0"}, {nullptr, nullptr}};
// Row i supplies the macros of builds[i] and has to stand at the same place as its mode in
// kLookModes: row 3 holds "9", and kLookModes[3] is BlurHorizontal, 9. A new look needs an entry
// at the same position in both lists.
constexpr D3D10_SHADER_MACRO kLookMacros[][2] = {
    {{"POSTPROCESS_MODE", "4"}, {nullptr, nullptr}},  {{"POSTPROCESS_MODE", "6"}, {nullptr, nullptr}},
    {{"POSTPROCESS_MODE", "8"}, {nullptr, nullptr}},  {{"POSTPROCESS_MODE", "9"}, {nullptr, nullptr}},
    {{"POSTPROCESS_MODE", "10"}, {nullptr, nullptr}}, {{"POSTPROCESS_MODE", "11"}, {nullptr, nullptr}},
    {{"POSTPROCESS_MODE", "13"}, {nullptr, nullptr}}, {{"POSTPROCESS_MODE", "15"}, {nullptr, nullptr}},
    {{"POSTPROCESS_MODE", "16"}, {nullptr, nullptr}},
};
// Compares the lengths only; the matching order is kept by hand.
static_assert(std::size(kLookMacros) == PostProcessShader::kLookCount);
constexpr D3D10_SHADER_MACRO kOverMacros[] = {
    {"POSTPROCESS_MODE", "0"}, {"POSTPROCESS_OVER", "1"}, {nullptr, nullptr}};

}  // namespace

// Stops at the first failure and leaves what was already made in the members, where Shutdown finds
// it.
bool PostProcessShader::Initialize(HWND window, ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn,
                                   Timer* timerIn) {
  Attach(window, deviceIn, contextIn, timerIn);

  ShaderFiles files;
  files.vertexFile = L"data\\postprocess_VS.hlsl";
  files.vertexEntry = "PostProcess_VS";
  files.pixelFile = L"data\\postprocess_PS.hlsl";
  files.pixelEntry = "PostProcess_PS";
  files.pixelDefines = kPlainMacros;
  // The macros must be in place before CreateShaders, which turns each variant's defines into a
  // compile job. Only pointers are stored, which is fine because the tables are static.
  for (int i = 0; i < kLookCount; ++i) builds[i].defines = kLookMacros[i];
  builds[kOverBuild].defines = kOverMacros;
  // The appended offsets come to 0, 12 and 28, with 36 bytes in all, the layout QuadVertex
  // asserts. Change the two together.
  const D3D11_INPUT_ELEMENT_DESC layout[3] = {
      {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
  };
  // Ten variants, nine looks and the draw over a picture, so with the vertex file and the plain
  // build twelve compiles go into one batch.
  if (!CreateShaders(files, layout, 3, builds, kLookCount + 1)) return false;

  if (!CreateMatrixBuffer()) return false;
  if (!CreateDynamicConstantBuffer(device, sizeof(PostProcessParams), &paramsBuffer)) return false;
  if (!CreateDynamicConstantBuffer(device, kCurveTableBytes, &curveBuffer)) return false;

  const D3D11_SAMPLER_DESC sampler = LinearSamplerDescription(D3D11_TEXTURE_ADDRESS_CLAMP);
  if (FAILED(device->CreateSamplerState(&sampler, &samplerState))) return false;

  // The nothrow form turns a failed allocation into the false returned below instead of an
  // exception.
  curveTable = new (std::nothrow) CurveEntry[kCurveTableEntries]();
  return curveTable != nullptr;
}

bool PostProcessShader::SetParameters(ID3D11ShaderResourceView* view, const PostProcessRecord& record,
                                      const D3DXMATRIX& world, const D3DXMATRIX& viewMatrix,
                                      const D3DXMATRIX& projection) {
  if (!UploadMatrices(world, viewMatrix, projection)) return false;
  context->VSSetConstantBuffers(0, 1, &matrixBuffer);

  // The braces zero the three padding floats, which bring the 36 bytes of parameters to 48, since
  // a constant buffer's size must be a multiple of 16.
  PostProcessParams params{};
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
  if (!UploadDiscard(context, paramsBuffer, params)) return false;
  // Set only once the parameters are uploaded, so the build Render chooses agrees with the mode
  // word in the buffer.
  boundMode = record.mode;
  context->PSSetConstantBuffers(0, 1, &paramsBuffer);

  // The table is computed only into a mapped buffer: a failed map leaves the
  // random sequence where it was.
  const bool curvesWritten = WriteDiscard(context, curveBuffer, [&](void* mapped) {
    const int count = ComputeCurveTable(curveTable, record.curveCount, record.elapsedMs);
    // Copies just the entries computed for this draw. The test also keeps a negative count from
    // becoming a huge size_t.
    if (count > 0) std::memcpy(mapped, curveTable, static_cast<size_t>(count) * sizeof(CurveEntry));
  });
  if (!curvesWritten) return false;
  context->PSSetConstantBuffers(1, 1, &curveBuffer);

  context->PSSetShaderResources(0, 1, &view);
  return true;
}

// The record needs the same curveCount and elapsedMs the real draw would have had. boundMode and
// the GPU buffers keep the values of the previous SetParameters.
void PostProcessShader::SkipDraw(const PostProcessRecord& record) {
  ComputeCurveTable(curveTable, record.curveCount, record.elapsedMs);
}

// The constants and the picture come from SetParameters; the vertex and index buffers and the
// topology must have been bound by the caller.
void PostProcessShader::Render(int indexCount) {
  context->IASetInputLayout(inputLayout);
  context->VSSetShader(vertexShader, nullptr, 0);
  context->PSSetShader(PixelShaderFor(boundMode), nullptr, 0);
  context->PSSetSamplers(0, 1, &samplerState);
  context->DrawIndexed(static_cast<UINT>(indexCount), 0, 0);
}

void PostProcessShader::RenderOver(int indexCount, ID3D11ShaderResourceView* under) {
  context->IASetInputLayout(inputLayout);
  context->VSSetShader(vertexShader, nullptr, 0);
  context->PSSetShader(builds[kOverBuild].shader, nullptr, 0);
  context->PSSetShaderResources(1, 1, &under);
  context->PSSetSamplers(0, 1, &samplerState);
  context->DrawIndexed(static_cast<UINT>(indexCount), 0, 0);
  // The picture may be a target of a later pass.
  ID3D11ShaderResourceView* none = nullptr;
  context->PSSetShaderResources(1, 1, &none);
}

// Mode 9 matches at index 3 and gives builds[3].shader. Mode 5 is not in the list and gets the
// plain build, as does a look whose shader is null.
ID3D11PixelShader* PostProcessShader::PixelShaderFor(std::int32_t mode) const {
  for (int i = 0; i < kLookCount; ++i)
    if (kLookModes[i] == mode && builds[i].shader != nullptr) return builds[i].shader;
  return pixelShader;
}

// Each pointer is null afterwards, so a second call does nothing.
void PostProcessShader::Shutdown() {
  ReleaseVariants(builds, kLookCount + 1);
  delete[] curveTable;
  curveTable = nullptr;
  ReleaseAndClear(curveBuffer);
  ReleaseAndClear(paramsBuffer);
  ReleaseSharedMembers();
}
