// Moving data the Direct3D way: UpdateSubresource with a box, GPU copies
// between textures and buffers, staging read-back of several mip levels, the
// D24S8 layout, compressed (BC1) uploads, and staging writes uploaded back.
#include <cstring>

#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

using ResourceTransferTest = DeviceTest;
using Rgba8 = std::array<std::uint8_t, 4>;

// Creates a single-slice, single-sample texture. `init`, when given, must hold one entry per mip
// level. A failed creation is recorded without stopping the test, and the result is then whatever
// `t` holds. The caller owns the returned reference, so each test pushes it onto `owned`.
ID3D11Texture2D* MakeTexture(ID3D11Device* device, UINT w, UINT h, UINT mips, DXGI_FORMAT format, D3D11_USAGE usage,
                             UINT bind, UINT cpu, const D3D11_SUBRESOURCE_DATA* init = nullptr) {
  D3D11_TEXTURE2D_DESC d{w, h, mips, 1, format, {1, 0}, usage, bind, cpu, 0};
  ID3D11Texture2D* t = nullptr;
  EXPECT_EQ(device->CreateTexture2D(&d, init, &t), S_OK);
  return t;
}

// Writes a small box into a zeroed texture, copies the whole texture to a second one and reads
// that copy, so one set of pixels checks both the box limits and the copy.
TEST_F(ResourceTransferTest, UpdateSubresourceWritesItsBoxAndCopiesCarryIt) {
  std::vector<std::uint8_t> zeros(8 * 8 * 4, 0);
  D3D11_SUBRESOURCE_DATA init{zeros.data(), 32, 0};
  ID3D11Texture2D* a = MakeTexture(device, 8, 8, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_USAGE_DEFAULT,
                                   D3D11_BIND_SHADER_RESOURCE, 0, &init);
  // Created without initial data, so the zeros expected around the block have to arrive through
  // CopyResource.
  ID3D11Texture2D* b = MakeTexture(device, 8, 8, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_USAGE_DEFAULT,
                                   D3D11_BIND_SHADER_RESOURCE, 0);
  owned.push_back(a);
  owned.push_back(b);
  // A 2 x 2 block at (3, 5) from rows of 16 bytes (pitch wider than the box).
  std::uint8_t block[2 * 16];
  // The pattern restarts at each 4-byte texel, so each texel of the block is {200, 201, 202, 203}.
  for (int i = 0; i < 32; ++i) block[i] = std::uint8_t(200 + i % 4);
  // The order is left, top, front, right, bottom, back, with the far edges exclusive: columns 3
  // and 4, rows 5 and 6, one slice.
  const D3D11_BOX box{3, 5, 0, 5, 7, 1};
  context->UpdateSubresource(a, 0, &box, block, 16, 0);
  context->CopyResource(b, a);
  auto pixels = ReadRgba8(b);
  // Pixels are indexed y * 8 + x. The first two checks are opposite corners of the box, (3, 5) and
  // (4, 6); the next two lie just left of it and just below it.
  EXPECT_EQ(pixels[5 * 8 + 3], (Rgba8{200, 201, 202, 203}));
  EXPECT_EQ(pixels[6 * 8 + 4], (Rgba8{200, 201, 202, 203}));
  EXPECT_EQ(pixels[5 * 8 + 2], (Rgba8{0, 0, 0, 0}));
  EXPECT_EQ(pixels[7 * 8 + 3], (Rgba8{0, 0, 0, 0}));
}

// Every mip level comes back, each tightly packed at its own row pitch.
TEST_F(ResourceTransferTest, StagingReadsEveryMipLevel) {
  // Each level is filled with its number plus one, so a byte read back tells which level it came
  // from.
  std::vector<std::uint8_t> l0(4 * 4 * 4, 1), l1(2 * 2 * 4, 2), l2(4, 3);
  D3D11_SUBRESOURCE_DATA init[3] = {{l0.data(), 16, 0}, {l1.data(), 8, 0}, {l2.data(), 4, 0}};
  ID3D11Texture2D* t = MakeTexture(device, 4, 4, 3, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_USAGE_IMMUTABLE,
                                   D3D11_BIND_SHADER_RESOURCE, 0, init);
  ID3D11Texture2D* s = MakeTexture(device, 4, 4, 3, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_USAGE_STAGING, 0,
                                   D3D11_CPU_ACCESS_READ);
  owned.push_back(t);
  owned.push_back(s);
  // The immutable texture cannot be mapped, so its levels are read through a staging copy of the
  // same size, format and mip count.
  context->CopyResource(s, t);
  for (UINT mip = 0; mip < 3; ++mip) {
    D3D11_MAPPED_SUBRESOURCE m{};
    // With a single array slice the subresource index equals the mip level.
    ASSERT_EQ(context->Map(s, mip, D3D11_MAP_READ, 0, &m), S_OK);
    // Widths 4, 2 and 1 at four bytes a texel give pitches of 16, 8 and 4.
    EXPECT_EQ(m.RowPitch, (4u >> mip) * 4);
    EXPECT_EQ(static_cast<const std::uint8_t*>(m.pData)[m.RowPitch - 1], mip + 1);
    context->Unmap(s, mip);
  }
}

// A staging texture written on the CPU and copied to the GPU texture; and
// buffers copied GPU to GPU and back through a staging buffer.
TEST_F(ResourceTransferTest, StagingWritesAndBufferCopies) {
  ID3D11Texture2D* s = MakeTexture(device, 2, 2, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_USAGE_STAGING, 0,
                                   D3D11_CPU_ACCESS_WRITE | D3D11_CPU_ACCESS_READ);
  ID3D11Texture2D* t = MakeTexture(device, 2, 2, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_USAGE_DEFAULT,
                                   D3D11_BIND_SHADER_RESOURCE, 0);
  owned.push_back(s);
  owned.push_back(t);
  D3D11_MAPPED_SUBRESOURCE m{};
  ASSERT_EQ(context->Map(s, 0, D3D11_MAP_WRITE, 0, &m), S_OK);
  // Sixteen bytes fill both rows when the pitch is a tight 8.
  std::memset(m.pData, 77, 16);
  context->Unmap(s, 0);
  context->CopyResource(t, s);
  // Texel 3 is (1, 1), the last one, so the second row must have arrived too.
  EXPECT_EQ(ReadRgba8(t)[3], (Rgba8{77, 77, 77, 77}));

  const std::uint32_t words[4] = {1, 2, 3, 4};
  ID3D11Buffer* source = Buffer(16, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, words);
  ID3D11Buffer* middle = Buffer(16, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, nullptr);
  // A staging buffer takes no bind flags and needs CPU read access for the Map below.
  D3D11_BUFFER_DESC sd{16, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
  ID3D11Buffer* staging = nullptr;
  ASSERT_EQ(device->CreateBuffer(&sd, nullptr, &staging), S_OK);
  owned.push_back(staging);
  // The order matters: `middle` has no initial data, so it must be filled from `source` before it
  // is copied on to `staging`.
  context->CopyResource(middle, source);
  context->CopyResource(staging, middle);
  ASSERT_EQ(context->Map(staging, 0, D3D11_MAP_READ, 0, &m), S_OK);
  EXPECT_EQ(std::memcmp(m.pData, words, 16), 0);
  context->Unmap(staging, 0);
}

// Initial depth-stencil data in Direct3D's layout reads back unchanged.
TEST_F(ResourceTransferTest, DepthStencilWordsKeepDirect3DsLayout) {
  std::vector<std::uint32_t> words(4 * 4);
  // Stencil sits in the top 8 bits and depth in the low 24. Texel 5 is 0x05001388: stencil 5,
  // depth 5000. The largest depth, 15000, stays clear of the stencil bits, and no two texels share
  // a word.
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = (std::uint32_t(i) << 24) | std::uint32_t(i * 1000);
  D3D11_SUBRESOURCE_DATA init{words.data(), 16, 0};
  ID3D11Texture2D* t = MakeTexture(device, 4, 4, 1, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_USAGE_DEFAULT,
                                   D3D11_BIND_DEPTH_STENCIL, 0, &init);
  owned.push_back(t);
  EXPECT_EQ(ReadDepthStencil(t), words);
}

// A BC1 block of solid red, uploaded and read back compressed, decodes red
// when sampled.
TEST_F(ResourceTransferTest, CompressedBlocksUploadAndSample) {
  // The end points are little-endian 5:6:5 values: 0xf800 is red 31, green 0, blue 0. Index 0 for
  // all texels picks colour 0, which is opaque.
  const std::uint8_t block[8] = {0x00, 0xf8, 0x00, 0xf8, 0, 0, 0, 0};  // colour 0 = colour 1 = red
  // For block-compressed data the pitch counts a row of blocks: one 8-byte block spans the 4-texel
  // width.
  D3D11_SUBRESOURCE_DATA init{block, 8, 0};
  ID3D11Texture2D* t = MakeTexture(device, 4, 4, 1, DXGI_FORMAT_BC1_UNORM, D3D11_USAGE_IMMUTABLE,
                                   D3D11_BIND_SHADER_RESOURCE, 0, &init);
  ID3D11Texture2D* s = MakeTexture(device, 4, 4, 1, DXGI_FORMAT_BC1_UNORM, D3D11_USAGE_STAGING, 0,
                                   D3D11_CPU_ACCESS_READ);
  owned.push_back(t);
  owned.push_back(s);
  context->CopyResource(s, t);
  D3D11_MAPPED_SUBRESOURCE m{};
  ASSERT_EQ(context->Map(s, 0, D3D11_MAP_READ, 0, &m), S_OK);
  EXPECT_EQ(m.RowPitch, 8u);
  EXPECT_EQ(std::memcmp(m.pData, block, 4), 0);  // the end points; GL may re-encode the indices
  context->Unmap(s, 0);

  ID3D11ShaderResourceView* view = nullptr;
  ASSERT_EQ(device->CreateShaderResourceView(t, nullptr, &view), S_OK);
  owned.push_back(view);
  Target& target = MakeTarget(4, 4);
  Bind(target);
  ShaderSpec vs;
  // One oversized triangle covers the whole target. Its corners come from gl_VertexID, so no
  // vertex buffer or input layout is needed.
  vs.glsl = R"(#version 450
const vec2 corners[3] = vec2[](vec2(-1, 1), vec2(3, 1), vec2(-1, -3));
void main() { gl_Position = vec4(corners[gl_VertexID], 0, 1); }
)";
  ShaderSpec ps;
  ps.stage = shadercode::Stage::Pixel;
  ps.glsl = R"(#version 450
layout(binding = 32) uniform sampler2D picture;
layout(location = 0) out vec4 outColor;
void main() { outColor = texture(picture, vec2(0.5)); }
)";
  // Ties texture slot 0 and sampler slot 0 to the shader's binding 32. The view set below must
  // therefore go in slot 0.
  ps.samplers = {Pair(shadercode::Stage::Pixel, 0, 0, 0)};
  context->VSSetShader(VertexShader(vs), nullptr, 0);
  context->PSSetShader(PixelShader(ps), nullptr, 0);
  context->PSSetShaderResources(0, 1, &view);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  SetRaster(RasterDesc(D3D11_CULL_NONE));
  context->Draw(3, 0);
  // Red 31 of 31 decodes to exactly 1, and all texels are alike, so filtering cannot change the
  // result and an exact comparison holds.
  EXPECT_EQ(ReadFloat4(target.texture)[5], (Float4{1, 0, 0, 1}));
}

}  // namespace
}  // namespace d3d11test
