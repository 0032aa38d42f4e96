// A headless device with what drawing a scene takes, as the sections draw
// one: render states, the scene and depth shaders, the texture cache with
// the scene library over it, a float colour target and a shadow target of
// one size sharing a depth buffer, and read-back of the float targets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/DepthShader.h"
#include "gfx/RenderStateManager.h"
#include "gfx/RenderTexture.h"
#include "gfx/TextureCache.h"
#include "scene/SceneLibrary.h"
#include "scene/SceneShader.h"
#include "support/HeadlessDevice.h"

using FloatPixel = std::array<float, 4>;

// Float pixels as 8-bit RGB, each channel clamped to 0..1.
std::vector<std::uint8_t> Rgb8FromFloat(const std::vector<FloatPixel>& pixels);

class SceneRig : public HeadlessDevice {
 public:
  // The device, with the library loading into the texture cache: enough to
  // load scenes. Initialize adds what drawing them takes.
  SceneRig();
  // Shuts everything down in the reverse order, the device last.
  ~SceneRig();

  // The states, the shaders and the targets at width x height. False with a
  // reason in `error`.
  bool Initialize(int width, int height, std::string& error);

  // Binds `target` with the depth buffer and clears both (colour to `clear`,
  // depth to 1).
  void Begin(RenderTexture& target, const FLOAT clear[4]);
  // Draws `scene` as its section does: depth only (into the shadow map) or
  // shaded, with or without the shadow map.
  void Render(Scene& scene, bool depthOnly, bool shadowsEnabled, const D3DXMATRIX& projection);
  // The pixels of a float target, rows top to bottom. False if it cannot be
  // read back.
  bool ReadBack(const RenderTexture& target, std::vector<FloatPixel>& pixels);

  RenderStateManager renderStates;
  SceneShader sceneShader;
  DepthShader depthShader;
  TextureCache textureCache;
  SceneLibrary library;
  RenderTexture sceneTarget;
  RenderTexture shadowTarget;
  ID3D11Texture2D* depthTexture = nullptr;
  ID3D11DepthStencilView* depthView = nullptr;
  ID3D11Texture2D* staging = nullptr;
};
