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

// Shared members as the scene wrapper uses them: samplerState is the wrap
// sampler (pixel slot 0), extraSamplerState the clamp sampler (slot 1), and
// matrixBuffer holds SceneMatrices (vertex slot 0, 320 bytes).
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

  void Shutdown();

  // The block contents, as Render writes them (also for tests).
  static MaterialBlock MakeMaterialBlock(const Material& material);
  static LightingBlock MakeLightingBlock(const SceneEnvironment& environment,
                                         const std::vector<std::unique_ptr<SceneLight>>& lights,
                                         bool shadowsEnabled);
};
