// Small helpers for the Direct3D stand-in's tests: a headless device, shader
// blobs made from hand-written GLSL (the shape the HLSL compiler produces),
// render targets, and read-back the Direct3D way (staging texture,
// CopyResource, Map for reading).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/d3d11/D3D11.h"
#include "platform/d3d11/ShaderCode.h"
#include "support/HeadlessDevice.h"

namespace d3d11test {

template <class T>
void SafeRelease(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

using Float4 = std::array<float, 4>;

// Shader blob from GLSL; inputs/outputs as (semantic, index) and the reflection.
struct ShaderSpec {
  shadercode::Stage stage = shadercode::Stage::Vertex;
  std::string glsl;
  std::vector<shadercode::Varying> inputs;
  std::vector<shadercode::Varying> outputs;
  std::vector<shadercode::ConstantBuffer> constantBuffers;
  std::vector<shadercode::SamplerPair> samplers;
};
std::vector<std::uint8_t> Blob(const ShaderSpec& spec);
shadercode::Varying Input(const char* semantic, std::uint32_t index, int location, std::uint32_t components = 4);
shadercode::Varying Varying(const char* semantic, std::uint32_t index, std::uint32_t components = 4);
shadercode::ConstantBuffer Constants(shadercode::Stage stage, std::uint32_t slot, std::uint32_t size);
shadercode::SamplerPair Pair(shadercode::Stage stage, std::uint32_t pairIndex, std::uint32_t texture,
                             std::uint32_t sampler, bool cube = false);

// A colour target (and optionally its own depth-stencil target) with views.
struct Target {
  ID3D11Texture2D* texture = nullptr;
  ID3D11RenderTargetView* view = nullptr;
  ID3D11ShaderResourceView* resource = nullptr;
  ID3D11Texture2D* depth = nullptr;
  ID3D11DepthStencilView* depthView = nullptr;
  UINT width = 0, height = 0;
  void Release();
};

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Targets are released with the fixture.
  Target& MakeTarget(UINT width, UINT height, DXGI_FORMAT format = DXGI_FORMAT_R32G32B32A32_FLOAT,
                     bool withDepth = false);
  // Binds `target` (and `depth`, default its own) with a full viewport.
  void Bind(const Target& target, ID3D11DepthStencilView* depth = nullptr);

  // Create a state (released with the fixture) and bind it.
  void SetRaster(const D3D11_RASTERIZER_DESC& desc);
  void SetDepth(const D3D11_DEPTH_STENCIL_DESC& desc, UINT stencilRef = 0);

  ID3D11Buffer* Buffer(UINT bytes, D3D11_USAGE usage, UINT bind, const void* data);
  ID3D11VertexShader* VertexShader(const ShaderSpec& spec);
  ID3D11GeometryShader* GeometryShader(const ShaderSpec& spec);
  ID3D11PixelShader* PixelShader(const ShaderSpec& spec);
  ID3D11InputLayout* Layout(const std::vector<D3D11_INPUT_ELEMENT_DESC>& elements, const ShaderSpec& vs);

  // The common pipeline: POSITION (float3) and COLOR (float4) in slot 0,
  // clip-space positions, the colour passed through; bound with its layout.
  void UseColorPipeline();
  // A vertex buffer of (x, y, z, r, g, b, a) vertices, stride 28, bound to slot 0.
  void SetVertices(const std::vector<std::array<float, 7>>& vertices);

  std::vector<Float4> ReadFloat4(ID3D11Texture2D* texture);
  std::vector<std::array<std::uint8_t, 4>> ReadRgba8(ID3D11Texture2D* texture);
  // D24_UNORM_S8_UINT words as Direct3D lays them out: depth low 24 bits,
  // stencil high 8.
  std::vector<std::uint32_t> ReadDepthStencil(ID3D11Texture2D* texture);

  std::optional<HeadlessDevice> headless;
  ID3D11Device* device = nullptr;  // the headless device's, for short
  ID3D11DeviceContext* context = nullptr;
  std::vector<IUnknown*> owned;  // released in TearDown, last first
  std::deque<Target> targets;  // stable addresses: MakeTarget hands out references
};

// The shaders of UseColorPipeline.
ShaderSpec ColorVertexShader();
ShaderSpec ColorPixelShader();

}  // namespace d3d11test

namespace d3d11test {
// State descriptions the tests vary from.
D3D11_RASTERIZER_DESC RasterDesc(D3D11_CULL_MODE cull, BOOL frontCounterClockwise = FALSE);
D3D11_DEPTH_STENCIL_DESC DepthDesc(BOOL depth, D3D11_DEPTH_WRITE_MASK write, D3D11_COMPARISON_FUNC func);
D3D11_BLEND_DESC BlendDesc(BOOL enable, D3D11_BLEND src, D3D11_BLEND dst, D3D11_BLEND_OP op = D3D11_BLEND_OP_ADD);
}  // namespace d3d11test
