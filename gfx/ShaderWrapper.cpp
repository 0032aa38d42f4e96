/*
 * Builds and releases the Direct3D objects that derived shader wrappers share. CreateShaders
 * compiles the files and variants in one batch, then takes the results in list order and creates
 * the objects from them. CreatePixelVariants adds builds later through the same two helpers,
 * VariantJob and CreateVariant. Attach has to come first, since the create steps use the stored
 * device and the upload uses the stored context.
 */
#include "gfx/ShaderWrapper.h"

#include <vector>

#include "gfx/BufferCreation.h"
#include "gfx/BufferUpload.h"
#include "gfx/ReleaseAndClear.h"
#include "gfx/ShaderCompileBatch.h"

void ShaderWrapper::Attach(HWND window, ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn, Timer* timerIn) {
  ownerWindow = window;
  device = deviceIn;
  context = contextIn;
  timer = timerIn;
}

// On false, objects already created stay in the members and in the variants, for
// ReleaseSharedMembers and ReleaseVariants to free.
bool ShaderWrapper::CreateShaders(const ShaderFiles& files, const D3D11_INPUT_ELEMENT_DESC* layout, UINT layoutCount,
                                  PixelVariant* variants, int variantCount) {
  // Every file and build compiles at once; the code is then taken, and the
  // shaders created, in the order vertex, geometry, pixel, variants.
  std::vector<ShaderCompileJob> jobs;
  jobs.push_back({files.vertexFile, files.vertexEntry, "vs_5_0", nullptr});
  // This optional job shifts the later indices: without it the pixel file is job 1 and the
  // variants start at 2, with it they are 2 and 3. The Take calls below must follow the same
  // order.
  if (files.geometryFile != nullptr) jobs.push_back({files.geometryFile, files.geometryEntry, "gs_5_0", nullptr});
  jobs.push_back({files.pixelFile, files.pixelEntry, "ps_5_0", files.pixelDefines});
  for (int i = 0; i < variantCount; ++i) jobs.push_back(VariantJob(files, variants[i]));
  ShaderCompileBatch batch(std::move(jobs));

  int next = 0;
  ID3D10Blob* vertexCode = nullptr;
  ID3D10Blob* geometryCode = nullptr;
  ID3D10Blob* pixelCode = nullptr;
  // Once ok is false no later result is taken, so the user sees one message even if several files
  // failed.
  bool ok = batch.Take(ownerWindow, next++, &vertexCode);
  if (ok && files.geometryFile != nullptr) ok = batch.Take(ownerWindow, next++, &geometryCode);
  if (ok) ok = batch.Take(ownerWindow, next++, &pixelCode);

  // Creation starts only when the main stages have all compiled, so a compile error in one of them
  // leaves no shader behind.
  if (ok)
    ok = SUCCEEDED(device->CreateVertexShader(vertexCode->GetBufferPointer(), vertexCode->GetBufferSize(), nullptr,
                                              &vertexShader));
  if (ok && geometryCode != nullptr)
    ok = SUCCEEDED(device->CreateGeometryShader(geometryCode->GetBufferPointer(), geometryCode->GetBufferSize(),
                                                nullptr, &geometryShader));
  if (ok)
    ok = SUCCEEDED(
        device->CreatePixelShader(pixelCode->GetBufferPointer(), pixelCode->GetBufferSize(), nullptr, &pixelShader));
  // Direct3D checks the layout against the input signature in the vertex code, so that blob must
  // live until here.
  if (ok)
    ok = SUCCEEDED(device->CreateInputLayout(layout, layoutCount, vertexCode->GetBufferPointer(),
                                             vertexCode->GetBufferSize(), &inputLayout));
  for (int i = 0; ok && i < variantCount; ++i) ok = CreateVariant(batch, next++, variants[i]);
  // Reached on success and failure alike; blobs that were not taken are null and are skipped. The
  // created shaders do not need them any more.
  ReleaseAndClear(pixelCode);
  ReleaseAndClear(geometryCode);
  ReleaseAndClear(vertexCode);
  return ok;
}

// Only the macros differ from the main pixel build; file, entry point and profile are the same.
ShaderCompileJob ShaderWrapper::VariantJob(const ShaderFiles& files, const PixelVariant& variant) {
  return {files.pixelFile, files.pixelEntry, "ps_5_0", variant.defines};
}

// v.shader should be null on entry, because the new pointer is written over it without a release.
bool ShaderWrapper::CreateVariant(ShaderCompileBatch& batch, int index, PixelVariant& v) {
  ID3D10Blob* variantCode = nullptr;
  bool ok = batch.Take(ownerWindow, index, &variantCode);
  if (ok)
    ok = SUCCEEDED(device->CreatePixelShader(variantCode->GetBufferPointer(), variantCode->GetBufferSize(), nullptr,
                                             &v.shader));
  ReleaseAndClear(variantCode);
  return ok;
}

// Takes an array of pointers, so the chosen variants need not lie next to each other. Builds made
// before a failure keep their shaders.
bool ShaderWrapper::CreatePixelVariants(const ShaderFiles& files, PixelVariant* const* variants, int variantCount) {
  if (variantCount <= 0) return true;
  std::vector<ShaderCompileJob> jobs;
  for (int i = 0; i < variantCount; ++i) jobs.push_back(VariantJob(files, *variants[i]));
  ShaderCompileBatch batch(std::move(jobs));
  bool ok = true;
  for (int i = 0; ok && i < variantCount; ++i) ok = CreateVariant(batch, i, *variants[i]);
  return ok;
}

// The defines stay in place, so the same variants can be built again.
void ShaderWrapper::ReleaseVariants(PixelVariant* variants, int variantCount) {
  for (int i = 0; i < variantCount; ++i) {
    ReleaseAndClear(variants[i].shader);
  }
}

bool ShaderWrapper::CreateMatrixBuffer() {
  return CreateDynamicConstantBuffer(device, sizeof(MatrixBuffer), &matrixBuffer);
}

// D3DX keeps a translation in the fourth row, while HLSL by default reads constant buffer matrices
// by column; the transpose makes the two agree. The inputs are not changed.
bool ShaderWrapper::UploadMatrices(const D3DXMATRIX& world, const D3DXMATRIX& view, const D3DXMATRIX& projection) {
  MatrixBuffer data;
  D3DXMatrixTranspose(&data.world, &world);
  D3DXMatrixTranspose(&data.view, &view);
  D3DXMatrixTranspose(&data.projection, &projection);
  return UploadDiscard(context, matrixBuffer, data);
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
