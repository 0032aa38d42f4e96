/*
 * Gives tests a shader wrapper, float textures and one quad covering the target, so a shader's
 * output can be read back as plain floats. Typically a test fills a texture from Pattern, draws it
 * into another and compares what Read returns. Draw fixes the colour and widths and calls
 * DrawQuad, which binds the target, lets PrepareQuad set the pipeline state and then issues the
 * draw.
 */
#include "tests/postprocess/PostProcessFixture.h"

#include <cmath>

#include "fx/SpriteGeometry.h"

void PostProcessFixture::SetUp() {
  // The base comes first because the wrapper needs its device and context; TearDown goes the other
  // way and releases everything before the device.
  DeviceTest::SetUp();
  ASSERT_TRUE(shader.Initialize(nullptr, device, context, &timer));
}

void PostProcessFixture::TearDown() {
  shader.Shutdown();
  for (RenderTexture& t : textures) t.Shutdown();
  DeviceTest::TearDown();
}

RenderTexture& PostProcessFixture::Texture(int width, int height) {
  // A deque does not move its elements when it grows at the back, so references handed out earlier
  // stay valid until TearDown.
  textures.emplace_back();
  EXPECT_TRUE(textures.back().Initialize(device, width, height));
  return textures.back();
}

void PostProcessFixture::Fill(RenderTexture& target, const std::vector<float>& texels) {
  // One row is width x 4 channels x 4 bytes, so 320 texels take 5,120 bytes. The vector must hold
  // every row.
  context->UpdateSubresource(target.texture, 0, nullptr, texels.data(),
                             static_cast<UINT>(target.width * 4 * sizeof(float)), 0);
}

std::vector<float> PostProcessFixture::Read(RenderTexture& target) {
  std::vector<float> out;
  // Flattens texels in the order Pattern writes them, so vectors from both can be compared index
  // by index.
  for (const d3d11test::Float4& t : ReadFloat4(target.texture)) out.insert(out.end(), t.begin(), t.end());
  return out;
}

std::vector<float> PostProcessFixture::Pattern(int width, int height) {
  std::vector<float> texels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float* t = &texels[(static_cast<size_t>(y) * width + x) * 4];
      // Samples at texel centres: with a width of 4 the first u is 0.125, not 0.
      const float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
      t[0] = u;
      t[1] = 0.5f + 0.5f * std::sin(13.0f * u + 7.0f * v);
      // Integer division makes cells 3 wide and 2 high: x 0 to 2 in the top rows is 1.0, and x 3
      // starts a 0.05 cell.
      t[2] = ((x / 3 + y / 2) % 2 == 0) ? 1.0f : 0.05f;
      t[3] = v * v;
      if ((x * 7 + y * 13) % 29 == 0) t[0] = t[1] = t[2] = 1.8f;  // highlights beyond 1
      // Runs after the highlights and wins over them: texel (0, 0) is first 1.8 in three channels,
      // then its green drops to 1.0.
      if (x == 0 || y == height - 1) t[1] = 1.0f;                 // bright edges feed the clamp
    }
  }
  return texels;
}

void PostProcessFixture::Draw(RenderTexture& target, ID3D11ShaderResourceView* source, PostProcessRecord record,
                              ID3D11PixelShader* pixelShader) {
  const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  // The record is a copy, so the caller's widths stay as they were.
  record.screenWidth = record.curveCount = target.width;
  DrawQuad(target, source, record, colour, nullptr, pixelShader);
}

bool PostProcessFixture::PrepareQuad(int width, int height, ID3D11ShaderResourceView* source,
                                     const PostProcessRecord& record, const float colour[4],
                                     ID3D11BlendState* blend) {
  QuadVertex vertices[kSpriteVertexCount];
  BuildSpriteVertices(FullScreenCorners(), colour, width, height, vertices);
  // Two triangles with no shared vertices, so the indices simply count up.
  const UINT indices[6] = {0, 1, 2, 3, 4, 5};
  ID3D11Buffer* vb = Buffer(sizeof(vertices), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, vertices);
  ID3D11Buffer* ib = Buffer(sizeof(indices), D3D11_USAGE_DEFAULT, D3D11_BIND_INDEX_BUFFER, indices);
  const UINT stride = kQuadVertexStride, offset = 0;
  context->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
  context->IASetIndexBuffer(ib, DXGI_FORMAT_R32_UINT, 0);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  const FLOAT factor[4] = {0, 0, 0, 0};
  // A null state means the default, with blending off. The full mask lets every sample be written.
  context->OMSetBlendState(blend, factor, 0xFFFFFFFFu);
  D3DXMATRIX identity, ortho;
  D3DXMatrixIdentity(&identity);
  // The view is as wide and high as the target, so one unit is one pixel.
  D3DXMatrixOrthoLH(&ortho, static_cast<float>(width), static_cast<float>(height), 1.0f, 10000.0f);
  const bool set = shader.SetParameters(source, record, identity, identity, ortho);
  EXPECT_TRUE(set);
  // On false the caller skips its draw, which would otherwise run with parameters that were not
  // set.
  return set;
}

void PostProcessFixture::DrawQuad(RenderTexture& target, ID3D11ShaderResourceView* source,
                                  const PostProcessRecord& record, const float colour[4], ID3D11BlendState* blend,
                                  ID3D11PixelShader* pixelShader) {
  target.Bind(context, nullptr);
  if (!PrepareQuad(target.width, target.height, source, record, colour, blend)) return;
  if (pixelShader == nullptr) {
    shader.Render(6);
    return;
  }
  // Render is not used here, so layout, vertex shader and sampler are bound by hand from the
  // wrapper and only the pixel shader differs.
  context->IASetInputLayout(shader.inputLayout);
  context->VSSetShader(shader.vertexShader, nullptr, 0);
  context->PSSetShader(pixelShader, nullptr, 0);
  context->PSSetSamplers(0, 1, &shader.samplerState);
  context->DrawIndexed(6, 0, 0);
}
