// What the warm-up knows (see D3D11Device.h): the pipelines to warm, the
// samplers their wrappers made for them, and the kinds of texture that exist,
// each with a small stand-in texture of its own.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace d3d11 {

struct ShaderStage;
class D3D11SamplerState;
class D3D11InputLayout;

// What a software GL (llvmpipe) compiles into a shader variant about a bound
// texture: its format, cube or 2D, whether each side is a power of two and
// whether it has more than one mip level.
struct WarmTextureKey {
  GLenum internalFormat = 0;
  bool cube = false;
  bool potWidth = false, potHeight = false;
  bool mipped = false;
  bool operator==(const WarmTextureKey&) const = default;
};

struct WarmTextureKind {
  WarmTextureKey key;
  GLuint texture = 0;  // the stand-in (or the device's zero texture for kind 0 and 1)
  bool owned = false;
  bool floating = false;  // float texels (render textures)
};

struct WarmPipeline {
  const ShaderStage* vertex = nullptr;
  const ShaderStage* geometry = nullptr;
  const ShaderStage* pixel = nullptr;
  D3D11InputLayout* layout = nullptr;  // not referenced: it tells its destruction
  std::uint32_t slotMask = 0;
  std::vector<std::uint32_t> strides;
  // Samplers created after the layout and before the next vertex shader: the
  // wrapper's own, in slot order.
  std::vector<const D3D11SamplerState*> samplers;
  // Texture kinds per texture slot already drawn with (one assignment each).
  std::vector<std::vector<std::uint8_t>> warmed;
  double spentMs = 0.0;
};

struct WarmUpState {
  std::vector<WarmPipeline> pipelines;
  std::vector<WarmTextureKind> kinds;
  bool collecting = false;  // samplers go to the last pipeline
  bool pending = false;     // something new to warm
  bool holding = false;     // until the first Present
  GLuint targets[2] = {0, 0};
  GLuint depth = 0;
  GLuint framebuffers[2] = {0, 0};
  double totalMs = 0.0;  // time spent warming, all told
  std::uint32_t draws = 0;
};

}  // namespace d3d11
