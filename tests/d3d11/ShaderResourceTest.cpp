// Shader inputs: per-stage constant-buffer slots, texture and sampler pairs,
// null views, write-discard maps between draws, and the ring coming round.
#include <cstring>

#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

constexpr Float4 kClear{0, 0, 0, 0};
using shadercode::Stage;

class ShaderResourceTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    target = &MakeTarget(8, 8);
    Bind(*target);
    context->ClearRenderTargetView(target->view, kClear.data());
    SetRaster(RasterDesc(D3D11_CULL_NONE));
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  }
  // A vertex shader drawing the quad (x0..x1) x (-1..1) from SV_VertexID, with
  // its x shifted by VS constant b<slot>.x; and a pixel shader writing PS
  // constant b<slot>.
  void UseConstantPipeline(UINT vsSlot, UINT psSlot) {
    ShaderSpec vs;
    vs.glsl = "#version 450\nlayout(std140, binding = " + std::to_string(vsSlot) +
              ") uniform Shift { vec4 shift; };\n"
              "const vec2 corners[6] = vec2[](vec2(-1, 1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(1, -1), vec2(-1, -1));\n"
              "void main() { vec2 c = corners[gl_VertexID % 6]; gl_Position = vec4(c.x * shift.y + shift.x, c.y, 0, 1); }\n";
    vs.constantBuffers = {Constants(Stage::Vertex, vsSlot, 16)};
    ShaderSpec ps;
    ps.stage = Stage::Pixel;
    ps.glsl = "#version 450\nlayout(std140, binding = " +
              std::to_string(shadercode::UniformBinding(Stage::Pixel, psSlot)) +
              ") uniform Color { vec4 color; };\nlayout(location = 0) out vec4 outColor;\n"
              "void main() { outColor = color; }\n";
    ps.constantBuffers = {Constants(Stage::Pixel, psSlot, 16)};
    context->VSSetShader(VertexShader(vs), nullptr, 0);
    context->PSSetShader(PixelShader(ps), nullptr, 0);
    context->IASetInputLayout(nullptr);
  }
  ID3D11Buffer* Dynamic(const Float4& value) {
    return Buffer(16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, value.data());
  }
  void Write(ID3D11Buffer* buffer, const Float4& value) {
    D3D11_MAPPED_SUBRESOURCE m{};
    ASSERT_EQ(context->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &m), S_OK);
    std::memcpy(m.pData, value.data(), 16);
    context->Unmap(buffer, 0);
  }
  // Draws the whole target with pixel shader `ps` reading `views` (t0...) and
  // `samplers` (s0...); returns a pixel from the middle.
  Float4 Shade(const ShaderSpec& ps, std::vector<ID3D11ShaderResourceView*> views,
               std::vector<ID3D11SamplerState*> samplers) {
    UseConstantPipeline(0, 0);
    context->PSSetShader(PixelShader(ps), nullptr, 0);
    ID3D11Buffer* shift = Dynamic({0, 1, 0, 0});
    context->VSSetConstantBuffers(0, 1, &shift);
    if (!views.empty()) context->PSSetShaderResources(0, UINT(views.size()), views.data());
    if (!samplers.empty()) context->PSSetSamplers(0, UINT(samplers.size()), samplers.data());
    context->Draw(6, 0);
    return ReadFloat4(target->texture)[27];
  }
  static ShaderSpec PixelSpec(const char* glsl, std::vector<shadercode::SamplerPair> pairs) {
    ShaderSpec ps;
    ps.stage = Stage::Pixel;
    ps.glsl = glsl;
    ps.samplers = std::move(pairs);
    return ps;
  }
  ID3D11ShaderResourceView* View(ID3D11Texture2D* texture, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc) {
    ID3D11ShaderResourceView* view = nullptr;
    EXPECT_EQ(device->CreateShaderResourceView(texture, desc, &view), S_OK);
    if (view) owned.push_back(view);
    return view;
  }
  ID3D11Texture2D* Texture(const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* init) {
    ID3D11Texture2D* texture = nullptr;
    EXPECT_EQ(device->CreateTexture2D(&desc, init, &texture), S_OK);
    if (texture) owned.push_back(texture);
    return texture;
  }
  Target* target = nullptr;
};

// VS b3 and PS b3 are different buffers; PS b0 is not PS b3.
TEST_F(ShaderResourceTest, ConstantBufferSlotsArePerStage) {
  UseConstantPipeline(3, 3);
  ID3D11Buffer* shift = Dynamic({0.5f, 0.5f, 0, 0});  // the right half of the target
  ID3D11Buffer* color = Dynamic({0.25f, 0.5f, 0.75f, 1});
  ID3D11Buffer* decoy = Dynamic({9, 9, 9, 9});
  context->VSSetConstantBuffers(3, 1, &shift);
  context->PSSetConstantBuffers(3, 1, &color);
  context->PSSetConstantBuffers(0, 1, &decoy);
  context->VSSetConstantBuffers(0, 1, &decoy);
  context->Draw(6, 0);
  auto pixels = ReadFloat4(target->texture);
  EXPECT_EQ(pixels[3 * 8 + 6], (Float4{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(pixels[3 * 8 + 1], kClear);
}

// Two draws with a discard map between them: the first draw keeps what it
// read, the second sees the new content.
TEST_F(ShaderResourceTest, DiscardBetweenDrawsKeepsBothResults) {
  UseConstantPipeline(0, 0);
  ID3D11Buffer* shift = Dynamic({-0.5f, 0.5f, 0, 0});
  ID3D11Buffer* color = Dynamic({1, 0, 0, 1});
  context->VSSetConstantBuffers(0, 1, &shift);
  context->PSSetConstantBuffers(0, 1, &color);
  context->Draw(6, 0);
  Write(shift, {0.5f, 0.5f, 0, 0});
  Write(color, {0, 0, 1, 1});
  context->Draw(6, 0);
  auto pixels = ReadFloat4(target->texture);
  EXPECT_EQ(pixels[3 * 8 + 1], (Float4{1, 0, 0, 1}));
  EXPECT_EQ(pixels[3 * 8 + 6], (Float4{0, 0, 1, 1}));
}

// A buffer mapped once keeps its content while other buffers' discards go
// round the whole upload ring (and more), many times over.
TEST_F(ShaderResourceTest, ContentSurvivesTheRingComingRound) {
  UseConstantPipeline(0, 0);
  ID3D11Buffer* shift = Dynamic({0, 1, 0, 0});
  ID3D11Buffer* color = Dynamic({0.5f, 1, 0.5f, 1});
  ID3D11Buffer* churn = Buffer(65536, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, nullptr);
  context->VSSetConstantBuffers(0, 1, &shift);
  context->PSSetConstantBuffers(0, 1, &color);
  context->PSSetConstantBuffers(1, 1, &churn);  // bound, never read
  for (int i = 0; i < 3 * 256 + 7; ++i) {  // the 16 MiB ring is 256 chunks of 64 KiB
    D3D11_MAPPED_SUBRESOURCE m{};
    ASSERT_EQ(context->Map(churn, 0, D3D11_MAP_WRITE_DISCARD, 0, &m), S_OK);
    std::memset(m.pData, 0x5a, 65536);
    context->Unmap(churn, 0);
    if (i % 100 == 0) context->Draw(6, 0);
  }
  context->ClearRenderTargetView(target->view, kClear.data());
  context->Draw(6, 0);
  EXPECT_EQ(ReadFloat4(target->texture)[27], (Float4{0.5f, 1, 0.5f, 1}));
}

// Two samplers read one texture: wrap and clamp give different texels at u = 1.25.
TEST_F(ShaderResourceTest, OneTextureWithTwoSamplers) {
  const std::uint8_t texels[2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255};  // red, green
  D3D11_TEXTURE2D_DESC td{2, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE,
                          D3D11_BIND_SHADER_RESOURCE, 0, 0};
  D3D11_SUBRESOURCE_DATA init{texels, 8, 0};
  ID3D11ShaderResourceView* view = View(Texture(td, &init), nullptr);
  std::vector<ID3D11SamplerState*> samplers(2);
  for (int i = 0; i < 2; ++i) {
    const D3D11_TEXTURE_ADDRESS_MODE mode = i == 0 ? D3D11_TEXTURE_ADDRESS_WRAP : D3D11_TEXTURE_ADDRESS_CLAMP;
    D3D11_SAMPLER_DESC sd{D3D11_FILTER_MIN_MAG_MIP_POINT, mode, mode, mode, 0, 1, D3D11_COMPARISON_ALWAYS,
                          {0, 0, 0, 0}, 0, D3D11_FLOAT32_MAX};
    ASSERT_EQ(device->CreateSamplerState(&sd, &samplers[i]), S_OK);
    owned.push_back(samplers[i]);
  }
  // (t0, s1) and (t0, s0), listed in that order: units 32 and 33.
  const ShaderSpec ps = PixelSpec(R"(#version 450
layout(binding = 32) uniform sampler2D clamped;
layout(binding = 33) uniform sampler2D wrapped;
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(texture(wrapped, vec2(1.25, 0.5)).rg, texture(clamped, vec2(1.25, 0.5)).rg); }
)",
                                  {Pair(Stage::Pixel, 0, 0, 1), Pair(Stage::Pixel, 1, 0, 0)});
  // wrap: u 1.25 -> 0.25 -> texel 0 (red); clamp -> texel 1 (green)
  EXPECT_EQ(Shade(ps, {view}, samplers), (Float4{1, 0, 0, 1}));
}

// Null views sample (0, 0, 0, 0) where an unbound GL unit gives (0, 0, 0, 1);
// 2D and cube alike. An unbound sampler slot takes the default sampler.
TEST_F(ShaderResourceTest, NullViewsSampleZero) {
  const ShaderSpec ps = PixelSpec(R"(#version 450
layout(binding = 32) uniform sampler2D flat2d;
layout(binding = 33) uniform samplerCube cube;
layout(location = 0) out vec4 outColor;
void main() { outColor = texture(flat2d, vec2(0.5)) + texture(cube, vec3(1, 0, 0)) + vec4(0.125); }
)",
                                  {Pair(Stage::Pixel, 0, 0, 0), Pair(Stage::Pixel, 1, 5, 1, true)});
  EXPECT_EQ(Shade(ps, {}, {}), (Float4{0.125f, 0.125f, 0.125f, 0.125f}));
}

// A cube view samples the face a direction points to, seamlessly.
TEST_F(ShaderResourceTest, CubeViewSamplesItsFaces) {
  std::uint8_t faces[6][4];
  for (int f = 0; f < 6; ++f) {
    faces[f][0] = std::uint8_t(40 * (f + 1));
    faces[f][1] = faces[f][2] = 0;
    faces[f][3] = 255;
  }
  D3D11_TEXTURE2D_DESC td{1, 1, 1, 6, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                          D3D11_BIND_SHADER_RESOURCE, 0, D3D11_RESOURCE_MISC_TEXTURECUBE};
  D3D11_SUBRESOURCE_DATA init[6];
  for (int f = 0; f < 6; ++f) init[f] = {faces[f], 4, 0};
  D3D11_SHADER_RESOURCE_VIEW_DESC vd{};
  vd.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  vd.ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBE;
  vd.TextureCube = {0, 1};
  ID3D11ShaderResourceView* view = View(Texture(td, init), &vd);
  const ShaderSpec ps = PixelSpec(R"(#version 450
layout(binding = 32) uniform samplerCube cube;
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(texture(cube, vec3(-1, 0, 0)).r, texture(cube, vec3(0, 0, 1)).r, 0, 1); }
)",
                                  {Pair(Stage::Pixel, 0, 0, 0, true)});
  const Float4 p = Shade(ps, {view}, {});
  EXPECT_NEAR(p[0], 80 / 255.0, 1e-6);   // -X is face 1
  EXPECT_NEAR(p[1], 200 / 255.0, 1e-6);  // +Z is face 4
}

// Mip levels: the initial data of every level, and sampling a chosen level.
TEST_F(ShaderResourceTest, MipLevelsHoldTheirInitialData) {
  std::vector<std::uint8_t> level0(4 * 4 * 4, 10), level1(2 * 2 * 4, 20), level2(4, 30);
  D3D11_TEXTURE2D_DESC td{4, 4, 3, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                          D3D11_BIND_SHADER_RESOURCE, 0, 0};
  D3D11_SUBRESOURCE_DATA init[3] = {{level0.data(), 16, 0}, {level1.data(), 8, 0}, {level2.data(), 4, 0}};
  D3D11_SHADER_RESOURCE_VIEW_DESC vd{};
  vd.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  vd.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
  vd.Texture2D = {2, 1};  // only the last level
  ID3D11ShaderResourceView* view = View(Texture(td, init), &vd);
  const ShaderSpec ps = PixelSpec(R"(#version 450
layout(binding = 32) uniform sampler2D picture;
layout(location = 0) out vec4 outColor;
void main() { outColor = texture(picture, vec2(0.5)); }
)",
                                  {Pair(Stage::Pixel, 0, 0, 0)});
  EXPECT_NEAR(Shade(ps, {view}, {})[0], 30 / 255.0, 1e-6);
}

// A texture is never read and written at once: binding it as a target unbinds
// its views, and binding a view of the bound target binds null; either way the
// shader reads zero.
TEST_F(ShaderResourceTest, BoundTargetsAreNeverSampled) {
  const ShaderSpec ps = PixelSpec(R"(#version 450
layout(binding = 32) uniform sampler2D picture;
layout(location = 0) out vec4 outColor;
void main() { outColor = texture(picture, vec2(0.5)) + vec4(0.25); }
)",
                                  {Pair(Stage::Pixel, 0, 0, 0)});
  const float fill[4] = {1, 1, 1, 1};
  context->ClearRenderTargetView(target->view, fill);
  EXPECT_EQ(Shade(ps, {target->resource}, {}), (Float4{0.25f, 0.25f, 0.25f, 0.25f}));

  Target& other = MakeTarget(8, 8);
  context->ClearRenderTargetView(other.view, fill);
  context->PSSetShaderResources(0, 1, &other.resource);
  Bind(other);
  context->Draw(6, 0);
  EXPECT_EQ(ReadFloat4(other.texture)[27], (Float4{0.25f, 0.25f, 0.25f, 0.25f}));
}

}  // namespace
}  // namespace d3d11test
