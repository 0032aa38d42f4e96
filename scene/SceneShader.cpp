/*
 * Creates the scene shader pair with its buffers and samplers, and draws one object per Render
 * call. Initialize must succeed first. PrepareVariants is optional: it reduces each material,
 * light set and shadow flag to a SceneShaderChoice and compiles one pixel shader for each new
 * choice. Render packs its arguments into the constant blocks, binds them and asks PixelShaderFor
 * for the matching build or the run-time shader. Both sides use ChoiceFor, so a build is found
 * only while material, lights and shadow flag still give the choice that was prepared.
 */
#include "scene/SceneShader.h"

#include <algorithm>
#include <cmath>

#include "gfx/BufferCreation.h"
#include "gfx/BufferUpload.h"
#include "gfx/ReleaseAndClear.h"
#include "gfx/StateDescriptions.h"

namespace {

// Appended elements follow each other without gaps, at offsets 0, 12, 24, 40, 48 and 60, for 72
// bytes in all. Reordering or resizing one shifts all that follow, so MeshGpuVertex must change
// with it.
const D3D11_INPUT_ELEMENT_DESC kLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TANGENT", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"BINORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

bool CreateSampler(ID3D11Device* device, D3D11_TEXTURE_ADDRESS_MODE address, ID3D11SamplerState** sampler) {
  const D3D11_SAMPLER_DESC desc = LinearSamplerDescription(address);
  return SUCCEEDED(device->CreateSamplerState(&desc, sampler));
}

// File values reach the shader unchecked; a non-finite one becomes 0 so that
// no material or light can turn a pixel into a non-number.
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }
// Works per component, so one bad channel does not cost the others: (1, NaN, 0.5, 0) becomes (1,
// 0, 0.5, 0).
D3DXVECTOR4 Finite(const D3DXVECTOR4& v) { return D3DXVECTOR4(Finite(v.x), Finite(v.y), Finite(v.z), Finite(v.w)); }

// Shared by Initialize and PrepareVariants, so the run-time shader and the builds come from the
// same source and entry point.
ShaderFiles SceneFiles() {
  ShaderFiles files;
  files.vertexFile = L"data\\c4e_VS.hlsl";
  files.vertexEntry = "c4e_VS";
  files.pixelFile = L"data\\c4e_PS.hlsl";
  files.pixelEntry = "c4e_PS";
  return files;
}

}  // namespace

// Attach goes first because the calls after it use the device member. The chain stops at the first
// failure and releases nothing itself; what was already created stays in the members until
// Shutdown.
bool SceneShader::Initialize(HWND window, ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn, Timer* timerIn) {
  Attach(window, deviceIn, contextIn, timerIn);
  if (!CreateShaders(SceneFiles(), kLayout, static_cast<UINT>(std::size(kLayout)))) return false;
  return CreateDynamicConstantBuffer(device, sizeof(SceneMatrices), &matrixBuffer) &&
         CreateDynamicConstantBuffer(device, sizeof(CameraBlock), &cameraBuffer) &&
         CreateDynamicConstantBuffer(device, sizeof(MaterialBlock), &materialBuffer) &&
         CreateDynamicConstantBuffer(device, sizeof(LightingBlock), &lightingBuffer) &&
         CreateSampler(device, D3D11_TEXTURE_ADDRESS_WRAP, &samplerState) &&
         CreateSampler(device, D3D11_TEXTURE_ADDRESS_CLAMP, &extraSamplerState);
}

bool SceneShader::PrepareVariants(const Scene& scene, bool shadowsEnabled) {
  const SceneVariantRequest request{&scene, shadowsEnabled};
  return PrepareVariants(&request, 1);
}

bool SceneShader::PrepareVariants(const SceneVariantRequest* requests, int requestCount) {
  std::vector<PixelVariant*> added;
  for (int r = 0; r < requestCount; ++r) {
    const Scene& scene = *requests[r].scene;
    for (const auto& object : scene.polyobjects) {
      // Scene::Render skips the shaded draw of an object without a material, so no build is
      // needed.
      if (object->material == nullptr) continue;
      const SceneShaderChoice choice = ChoiceFor(*object->material, scene.lights, requests[r].shadowsEnabled);
      // New entries join the list before they are compiled, so this also catches repeats within
      // one call: ten objects with equal choices add one build.
      if (std::any_of(variants.begin(), variants.end(), [&](const auto& v) { return v->choice == choice; })) continue;
      // Each variant lives on the heap because `list` points into the strings of `macros` and
      // `added` points at `build`. Growing the vector moves only the unique_ptrs, so those
      // addresses hold. `macros` must not change once `list` is filled.
      auto v = std::make_unique<Variant>();
      v->choice = choice;
      v->macros = MacrosFor(choice);
      for (const auto& [name, value] : v->macros) v->list.push_back({name.c_str(), value.c_str()});
      v->list.push_back({nullptr, nullptr});
      v->build.defines = v->list.data();
      added.push_back(&v->build);
      variants.push_back(std::move(v));
    }
  }
  // Only the new choices are compiled. After a failure the entries stay listed, so a later call
  // with the same choice does not compile it again until DropVariants has run.
  return CreatePixelVariants(SceneFiles(), added.data(), static_cast<int>(added.size()));
}

ID3D11PixelShader* SceneShader::PixelShaderFor(const SceneShaderChoice& choice) const {
  // An entry whose shader is null is passed over, so a choice without a finished build still draws
  // with the run-time shader.
  for (const auto& v : variants)
    if (v->build.shader != nullptr && v->choice == choice) return v->build.shader;
  return pixelShader;
}

MaterialBlock SceneShader::MakeMaterialBlock(const Material& m) {
  // Zeroing first also clears the padding, which is uploaded with the rest.
  MaterialBlock b = {};
  b.brightness = Finite(m.brightness);
  b.hasTexture = m.hasTexture ? 1u : 0u;
  b.textureMixMode = m.textureMixMode;
  b.textureMixStrength = Finite(m.textureMixStrength);
  b.specularColor = Finite(D3DXVECTOR4(m.specularColor.x, m.specularColor.y, m.specularColor.z, 0.0f));
  b.hasSpecular = m.hasSpecular ? 1u : 0u;
  b.specularStrength = Finite(m.specularStrength);
  // A width of 0.75 gives 25, and a width of 1 gives 0. Finite wraps the result, so a NaN width
  // also ends as 0.
  b.specularWidthTerm = Finite(100.0f * (1.0f - m.specularWidth));
  b.hasNormalMap = m.hasNormalMap ? 1u : 0u;
  b.isTransparent = m.isTransparent ? 1u : 0u;
  // Transparency 0.25 gives opacity 0.75; a NaN transparency gives opacity 0, not 1.
  b.opacity = Finite(1.0f - m.transparency);
  b.hasLuminance = m.hasLuminance ? 1u : 0u;
  b.hasEnvironmentMap = m.hasEnvironmentMap ? 1u : 0u;
  b.hasReflection = m.hasReflection ? 1u : 0u;
  return b;
}

LightingBlock SceneShader::MakeLightingBlock(const SceneEnvironment& environment,
                                             const std::vector<std::unique_ptr<SceneLight>>& lights,
                                             bool shadowsEnabled) {
  LightingBlock b = {};
  const D3DXVECTOR4& c = environment.environmentColor;
  b.environmentColor = Finite(D3DXVECTOR4(c.x, c.y, c.z, 1.0f));
  b.environmentStrength = Finite(environment.environmentStrength);
  // The loader accepts at most eight lights; the block has room for no more.
  const std::size_t count = std::min<std::size_t>(lights.size(), kSceneShaderMaxLights);
  b.lightCount = static_cast<std::int32_t>(count);
  // Entries from `count` on stay zero, and lightCount tells the shader how many to read.
  for (std::size_t i = 0; i < count; ++i) {
    const SceneLight& l = *lights[i];
    // The type travels as a float in w; an integer converts to a finite float, so it needs no
    // Finite.
    b.lightTypes[i] = D3DXVECTOR4(0.0f, 0.0f, 0.0f, static_cast<float>(l.lightType));
    b.lightPositions[i] = Finite(D3DXVECTOR4(l.position.x, l.position.y, l.position.z, 0.0f));
    b.lightColors[i] = Finite(D3DXVECTOR4(l.color.x, l.color.y, l.color.z, 0.0f));
    b.lightIntensities[i] = Finite(D3DXVECTOR4(0.0f, 0.0f, 0.0f, l.intensity));
    b.lightDirections[i] = Finite(D3DXVECTOR4(l.direction.x, l.direction.y, l.direction.z, 0.0f));
    b.lightAttenuations[i] = Finite(D3DXVECTOR4(1.0f, 0.001f, 0.001f, l.lightParamA));
    // A lightParamB of 0.5 is stored as 5.
    b.lightExtras[i] = Finite(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 10.0f * l.lightParamB));
  }
  b.shadowsEnabled = shadowsEnabled ? 1u : 0u;
  return b;
}

bool SceneShader::Render(int indexCount, const SceneCamera& camera, const Material& material,
                         const SceneEnvironment& environment, ID3D11ShaderResourceView* shadowView,
                         bool shadowsEnabled, const D3DXMATRIX& world, const D3DXMATRIX& view,
                         const D3DXMATRIX& projection, const std::vector<std::unique_ptr<SceneLight>>& lights,
                         const D3DXMATRIX& lightView, const D3DXMATRIX& lightProjection) {
  // D3DX matrices are stored by rows while HLSL packs constant matrices by columns by default,
  // hence the transposes. They go into a copy, leaving the caller's matrices unchanged.
  SceneMatrices matrices;
  D3DXMatrixTranspose(&matrices.world, &world);
  D3DXMatrixTranspose(&matrices.view, &view);
  D3DXMatrixTranspose(&matrices.projection, &projection);
  D3DXMatrixTranspose(&matrices.lightView, &lightView);
  D3DXMatrixTranspose(&matrices.lightProjection, &lightProjection);
  if (!UploadDiscard(context, matrixBuffer, matrices)) return false;
  context->VSSetConstantBuffers(0, 1, &matrixBuffer);

  CameraBlock cameraBlock;
  cameraBlock.position = camera.position;
  if (!UploadDiscard(context, cameraBuffer, cameraBlock)) return false;
  context->VSSetConstantBuffers(1, 1, &cameraBuffer);

  if (!UploadDiscard(context, materialBuffer, MakeMaterialBlock(material))) return false;
  context->PSSetConstantBuffers(0, 1, &materialBuffer);

  if (!UploadDiscard(context, lightingBuffer, MakeLightingBlock(environment, lights, shadowsEnabled))) return false;
  context->PSSetConstantBuffers(1, 1, &lightingBuffer);

  // Array position is the pixel shader slot, so the shadow map sits in slot 4, between the
  // environment and reflection textures. Null views are bound too, which clears the slot of the
  // previous object's texture.
  ID3D11ShaderResourceView* views[6] = {material.colorTexture,       material.normalTexture,
                                        material.luminanceTexture,   material.environmentTexture,
                                        shadowView,                  material.reflectionTexture};
  for (UINT slot = 0; slot < 6; ++slot) context->PSSetShaderResources(slot, 1, &views[slot]);

  context->IASetInputLayout(inputLayout);
  context->VSSetShader(vertexShader, nullptr, 0);
  // Takes the same material, lights and flag that filled the blocks above, so the build's fixed
  // values agree with the uploaded ones.
  context->PSSetShader(PixelShaderFor(ChoiceFor(material, lights, shadowsEnabled)), nullptr, 0);
  context->PSSetSamplers(0, 1, &samplerState);
  context->PSSetSamplers(1, 1, &extraSamplerState);
  // Vertex buffer, index buffer and topology are not set here; Scene::Render binds them before the
  // call.
  context->DrawIndexed(static_cast<UINT>(indexCount), 0, 0);
  return true;
}

void SceneShader::DropVariants() {
  // The shaders are released before clear() destroys the entries that hold their pointers.
  for (const auto& v : variants) ReleaseVariants(&v->build, 1);
  variants.clear();
}

void SceneShader::Shutdown() {
  DropVariants();
  ReleaseAndClear(lightingBuffer);
  ReleaseAndClear(materialBuffer);
  ReleaseAndClear(cameraBuffer);
  // Comes last and covers the members held by ShaderWrapper; the three buffers above belong to
  // this class.
  ReleaseSharedMembers();
}
