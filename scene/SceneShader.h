// The scene shader pair data/c4e_VS.hlsl and data/c4e_PS.hlsl with its input
// layout (MeshGpuVertex), its two samplers and four constant buffers, and the
// draw of one polygon object with its material and the scene's lights.
#pragma once

#include <memory>
#include <vector>

#include "gfx/ShaderWrapper.h"
#include "scene/Material.h"
#include "scene/Scene.h"
#include "scene/SceneCamera.h"
#include "scene/SceneLight.h"
#include "scene/SceneShaderBlocks.h"
#include "scene/SceneShaderVariant.h"

// Shared members as the scene wrapper uses them: samplerState is the wrap
// sampler (pixel slot 0), extraSamplerState the clamp sampler (slot 1), and
// matrixBuffer holds SceneMatrices (vertex slot 0, 320 bytes).
// One scene whose materials get builds, and with the first light's shadows
// or without.
struct SceneVariantRequest {
  const Scene* scene = nullptr;
  bool shadowsEnabled = false;
};

class SceneShader : public ShaderWrapper {
 public:
  ID3D11Buffer* cameraBuffer = nullptr;    // CameraBlock, vertex slot 1
  ID3D11Buffer* materialBuffer = nullptr;  // MaterialBlock, pixel slot 0
  ID3D11Buffer* lightingBuffer = nullptr;  // LightingBlock, pixel slot 1

  // Compiles both files (a failure is reported), creates the shaders, the
  // input layout, the four buffers and the two samplers.
  bool Initialize(HWND window, ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn, Timer* timerIn);

  // Fills the four blocks and the six texture slots and draws `indexCount`
  // indices of the bound buffers. False, drawing nothing, when a block cannot
  // be mapped.
  bool Render(int indexCount, const SceneCamera& camera, const Material& material,
              const SceneEnvironment& environment, ID3D11ShaderResourceView* shadowView, bool shadowsEnabled,
              const D3DXMATRIX& world, const D3DXMATRIX& view, const D3DXMATRIX& projection,
              const std::vector<std::unique_ptr<SceneLight>>& lights, const D3DXMATRIX& lightView,
              const D3DXMATRIX& lightProjection);

  // Builds the pixel shader of every material of `scene` with its lights and
  // `shadowsEnabled` fixed (one build per distinct choice, see
  // SceneShaderVariant.h), so that its draws run only the code they use.
  // Draws with choices that have no build take the shader that reads them at
  // run time; both draw the same picture. False after a compile failure (it
  // was reported).
  bool PrepareVariants(const Scene& scene, bool shadowsEnabled);
  // The same for several scenes at once: their builds all compile side by
  // side, and are created in the order of the scenes and their objects.
  bool PrepareVariants(const SceneVariantRequest* requests, int requestCount);
  // The build for `choice`; the run-time shader when it has none.
  ID3D11PixelShader* PixelShaderFor(const SceneShaderChoice& choice) const;
  int VariantCount() const { return static_cast<int>(variants.size()); }
  // Releases the builds: every draw takes the run-time shader again.
  void DropVariants();

  void Shutdown();

  // The block contents, as Render writes them (also for tests).
  static MaterialBlock MakeMaterialBlock(const Material& material);
  static LightingBlock MakeLightingBlock(const SceneEnvironment& environment,
                                         const std::vector<std::unique_ptr<SceneLight>>& lights,
                                         bool shadowsEnabled);

 private:
  struct Variant {
    SceneShaderChoice choice;
    std::vector<std::pair<std::string, std::string>> macros;
    std::vector<D3D10_SHADER_MACRO> list;  // into `macros`, ended by a null name
    PixelVariant build;
  };
  std::vector<std::unique_ptr<Variant>> variants;
};
