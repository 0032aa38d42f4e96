// Compiled shaders drawn on the headless device: every stage (vertex,
// geometry, pixel) draws, stages declared in different orders link by
// semantic, pictures reach the pixel shader top row first with their mips, and
// a DDS cube map is sampled on the right face the right way up.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <functional>

#include "platform/d3dx/D3DX11Compile.h"
#include "platform/d3dx/D3DX11Texture.h"
#include "platform/d3dx/D3DXMath.h"
#include "tests/d3dx/DdsBuilder.h"
#include "tests/d3dx/TargetDevice.h"
#include "tests/d3dx/ShaderFolder.h"

namespace {

using d3dxtest::TargetDevice;
using d3dxtest::SafeRelease;
using Pixel = std::array<std::uint8_t, 4>;

// Compiles HLSL files, draws with them into a small target and judges the result by pixels copied
// back. A test makes a TargetDevice, builds a Pipeline from files in the fixture's folder, binds
// it, sets buffers, pictures and samplers, draws, and compares chosen pixels. Compiling records a
// test failure for any message blob, even on success, and may yield null, which Pipeline checks.
// The bad-file test stands apart: it stops at the loaders' error results. A Pipeline clears the
// context when it ends, so pixels are read back before that and a TargetDevice serves one
// Pipeline.
ID3D10Blob* CompileOrFail(const wchar_t* file, const char* entry, const char* profile) {
  ID3D10Blob* code = nullptr;
  ID3D10Blob* errors = nullptr;
  const HRESULT hr = D3DX11CompileFromFileW(file, nullptr, nullptr, entry, profile, D3D10_SHADER_ENABLE_STRICTNESS, 0,
                                            nullptr, &code, &errors, nullptr);
  if (errors != nullptr) {
    ADD_FAILURE() << static_cast<const char*>(errors->GetBufferPointer());
    errors->Release();
  }
  EXPECT_TRUE(SUCCEEDED(hr));
  return code;
}

// Vertex, optional geometry and pixel shader from the test set, with an
// optional input layout, bound by Bind and released on destruction.
struct Pipeline {
  // Failures leave `ok` false instead of throwing, so a caller tests `ok` before Bind. A null
  // `gsFile` means no geometry stage, and empty `layoutElements` means no input layout.
  Pipeline(TargetDevice& gpu, const wchar_t* vsFile, const char* vsEntry, const wchar_t* gsFile, const char* gsEntry,
           const wchar_t* psFile, const char* psEntry, const std::vector<D3D11_INPUT_ELEMENT_DESC>& layoutElements = {})
      : context(gpu.context) {
    ID3D10Blob* vsCode = CompileOrFail(vsFile, vsEntry, "vs_5_0");
    ID3D10Blob* gsCode = gsFile != nullptr ? CompileOrFail(gsFile, gsEntry, "gs_5_0") : nullptr;
    ID3D10Blob* psCode = CompileOrFail(psFile, psEntry, "ps_5_0");
    // A missing geometry shader blob counts as a failure only if a geometry file was asked for.
    if (vsCode != nullptr && psCode != nullptr && (gsFile == nullptr || gsCode != nullptr)) {
      ok = SUCCEEDED(
               gpu.device->CreateVertexShader(vsCode->GetBufferPointer(), vsCode->GetBufferSize(), nullptr, &vs)) &&
           SUCCEEDED(gpu.device->CreatePixelShader(psCode->GetBufferPointer(), psCode->GetBufferSize(), nullptr, &ps));
      if (ok && gsCode != nullptr)
        ok = SUCCEEDED(
            gpu.device->CreateGeometryShader(gsCode->GetBufferPointer(), gsCode->GetBufferSize(), nullptr, &gs));
      // The layout is created against the vertex shader's bytecode, because Direct3D matches its
      // semantics to that shader's input signature; this has to come before `vsCode` is released.
      if (ok && !layoutElements.empty())
        ok = SUCCEEDED(gpu.device->CreateInputLayout(layoutElements.data(), static_cast<UINT>(layoutElements.size()),
                                                     vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &layout));
    }
    SafeRelease(psCode);
    SafeRelease(gsCode);
    SafeRelease(vsCode);
  }
  ~Pipeline() {
    // Unbinds the shaders and layout before their references are dropped. It also unbinds the
    // render target and viewport that TargetDevice set once in its constructor, so a later draw on
    // the same device would need them set again.
    context->ClearState();
    SafeRelease(layout);
    SafeRelease(ps);
    SafeRelease(gs);
    SafeRelease(vs);
  }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // Sets all three stages, null ones included, so a pipeline without a geometry shader also
  // removes one bound earlier. Buffers, pictures and samplers are left to the caller.
  void Bind(D3D11_PRIMITIVE_TOPOLOGY topology) const {
    context->IASetInputLayout(layout);
    context->IASetPrimitiveTopology(topology);
    context->VSSetShader(vs, nullptr, 0);
    context->GSSetShader(gs, nullptr, 0);
    context->PSSetShader(ps, nullptr, 0);
  }

  bool ok = false;
  // Borrowed from the TargetDevice, not released here. The device must outlive the Pipeline, which
  // declaring it first in the test ensures.
  ID3D11DeviceContext* context;
  ID3D11VertexShader* vs = nullptr;
  ID3D11GeometryShader* gs = nullptr;
  ID3D11PixelShader* ps = nullptr;
  ID3D11InputLayout* layout = nullptr;
};

// Compares channel by channel in RGBA order. Drawn colours get a tolerance of 1 for rounding to 8
// bits; untouched pixels are compared with 0, since the clear value is exact.
void ExpectPixel(const Pixel& got, const Pixel& want, int tolerance, const std::string& where) {
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << where << " channel " << c;
}

// Write callback for stb: `context` is the std::string being filled. Appending keeps the result
// right however many pieces the data comes in.
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A PNG file of w x h pixels coloured by `colour(x, y)`.
std::string Png(int w, int h, const std::function<Pixel(int, int)>& colour) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Pixel p = colour(x, y);
      rgba.insert(rgba.end(), p.begin(), p.end());
    }
  std::string png;
  // Four channels per pixel and w * 4 bytes per row, matching the tightly packed `rgba`, whose
  // first row becomes the top of the picture.
  stbi_write_png_to_func(AppendBytes, &png, w, h, 4, rgba.data(), w * 4);
  return png;
}

// Makes the narrowing explicit, which brace-initialising a Pixel from int requires. Values over
// 255 would wrap; the largest used here is 200.
std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(v); }

class ShaderDraw : public ::testing::Test {
 protected:
  // Built before the test body and destroyed after it, so the working directory holds data/ for
  // the whole test.
  d3dxtest::ShaderFolder folder;
};

// 36 bytes without padding: size starts at byte 12 and colour at 20, which is where the appended
// layout elements land. Reordering fields means reordering the layout too.
struct PointVertex {
  float position[3];
  float size[2];
  float colour[4];
};

TEST_F(ShaderDraw, PointThroughVertexGeometryAndPixelStagesDrawsAQuad) {
  TargetDevice gpu(32, 32);
  ASSERT_TRUE(gpu.ready);
  const Pipeline pipeline(
      gpu, L"data\\points_VS.hlsl", "Points_VS", L"data\\points_GS.hlsl", "Points_GS", L"data\\colour_PS.hlsl",
      "Colour_PS",
      {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
       {"SIZE", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
       {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0}});
  ASSERT_TRUE(pipeline.ok);
  // Identity world and view; the projection moves the quad right by 0.5 in
  // clip space (transposed for upload, as the program does).
  D3DXMATRIX matrices[3];
  D3DXMatrixIdentity(&matrices[0]);
  D3DXMatrixIdentity(&matrices[1]);
  D3DXMATRIX projection;
  D3DXMatrixTranslation(&projection, 0.5f, 0.0f, 0.0f);
  // D3DX puts a translation in the fourth row. Without the transpose the 0.5 would reach the
  // shader in the wrong place and the quad would not simply move right.
  D3DXMatrixTranspose(&matrices[2], &projection);
  ID3D11Buffer* matrixBuffer = gpu.ConstantBuffer(matrices, sizeof(matrices));
  // The fifth float is the texture weight, as in DrawColourPass. It is 0 here because no picture
  // is bound.
  const float tint[8] = {1, 1, 1, 1, 0, 0, 0, 0};
  ID3D11Buffer* tintBuffer = gpu.ConstantBuffer(tint, sizeof(tint));
  const PointVertex point = {{0.0f, 0.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}};
  ID3D11Buffer* vertices = gpu.VertexBuffer(&point, sizeof(point));
  const UINT stride = sizeof(PointVertex), offset = 0;

  pipeline.Bind(D3D11_PRIMITIVE_TOPOLOGY_POINTLIST);
  gpu.context->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
  // The matrices go to the geometry stage, since the single point becomes a quad there.
  gpu.context->GSSetConstantBuffers(0, 1, &matrixBuffer);
  gpu.context->PSSetConstantBuffers(1, 1, &tintBuffer);
  gpu.context->Draw(1, 0);
  const auto pixels = gpu.ReadBack();

  // Quad: x from 0.25 to 0.75 in clip space (pixels 20..28), y from -0.5 to
  // 0.5 (pixels 8..24).
  ExpectPixel(pixels[16 * 32 + 24], {0, 255, 0, 255}, 1, "inside");
  // Without the projection's shift the quad would span pixels 12..20, so column 16 would be green;
  // this pixel shows that the matrix was applied.
  ExpectPixel(pixels[16 * 32 + 16], {0, 0, 0, 0}, 0, "left of the quad");
  ExpectPixel(pixels[4 * 32 + 24], {0, 0, 0, 0}, 0, "above the quad");
  ExpectPixel(pixels[9 * 32 + 21], {0, 255, 0, 255}, 1, "inside near the top-left corner");
  SafeRelease(vertices);
  SafeRelease(tintBuffer);
  SafeRelease(matrixBuffer);
}

// Position, colour and uv start at bytes 0, 12 and 28. The layout in DrawColourPass spells these
// offsets out, so both must change together.
struct ColourVertex {
  float position[3];
  float colour[4];
  float uv[2];
};

// Draws one screen-covering triangle through colour_VS / colour_PS with
// `picture` in t0 at `textureWeight`, and returns the target.
std::vector<Pixel> DrawColourPass(TargetDevice& gpu, ID3D11ShaderResourceView* picture, float textureWeight,
                                  const float colour[4]) {
  const Pipeline pipeline(gpu, L"data\\colour_VS.hlsl", "Colour_VS", nullptr, nullptr, L"data\\colour_PS.hlsl",
                          "Colour_PS",
                          {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
                           {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
                           {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 28, D3D11_INPUT_PER_VERTEX_DATA, 0}});
  // ASSERT macros need a void function, so failure is reported as an empty vector; callers check
  // for 64 pixels before indexing.
  if (!pipeline.ok) return {};
  D3DXMATRIX identity[3];
  for (auto& m : identity) D3DXMatrixIdentity(&m);
  ID3D11Buffer* matrixBuffer = gpu.ConstantBuffer(identity, sizeof(identity));
  const float tint[8] = {1, 1, 1, 1, textureWeight, 0, 0, 0};
  ID3D11Buffer* tintBuffer = gpu.ConstantBuffer(tint, sizeof(tint));
  // Texture coordinates follow the screen (0,0 top-left) across the target.
  const ColourVertex tri[3] = {
      {{-1, 1, 0.5f}, {colour[0], colour[1], colour[2], colour[3]}, {0, 0}},
      {{3, 1, 0.5f}, {colour[0], colour[1], colour[2], colour[3]}, {2, 0}},
      {{-1, -3, 0.5f}, {colour[0], colour[1], colour[2], colour[3]}, {0, 2}},
  };
  ID3D11Buffer* vertices = gpu.VertexBuffer(tri, sizeof(tri));
  ID3D11SamplerState* sampler = gpu.PointSampler();
  const UINT stride = sizeof(ColourVertex), offset = 0;
  pipeline.Bind(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  gpu.context->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
  gpu.context->VSSetConstantBuffers(0, 1, &matrixBuffer);
  gpu.context->PSSetConstantBuffers(1, 1, &tintBuffer);
  gpu.context->PSSetShaderResources(0, 1, &picture);
  gpu.context->PSSetSamplers(0, 1, &sampler);
  gpu.context->Draw(3, 0);
  // Copied out here because the local Pipeline clears the context on return.
  auto pixels = gpu.ReadBack();
  SafeRelease(sampler);
  SafeRelease(vertices);
  SafeRelease(tintBuffer);
  SafeRelease(matrixBuffer);
  return pixels;
}

TEST_F(ShaderDraw, StagesDeclaringVaryingsInOtherOrdersLinkBySemantic) {
  TargetDevice gpu(8, 8);
  ASSERT_TRUE(gpu.ready);
  // Colour red, texture coordinates non-zero: swapped varyings would show the
  // coordinates as colour.
  const float red[4] = {1, 0, 0, 1};
  const auto pixels = DrawColourPass(gpu, nullptr, 0.0f, red);
  ASSERT_EQ(pixels.size(), 64u);
  // At pixel (5, 3) the texture coordinates are (5.5 / 8, 3.5 / 8), so swapped varyings would give
  // about 175 and 112 in red and green instead of 255 and 0.
  ExpectPixel(pixels[3 * 8 + 5], {255, 0, 0, 255}, 1, "centre");
}

TEST_F(ShaderDraw, PictureReachesThePixelShaderTopRowFirst) {
  // 8 x 8 picture: the top four rows blue, the bottom four yellow.
  folder.Write("halves.png", Png(8, 8, [](int, int y) {
                 return y < 4 ? Pixel{0, 0, 255, 255} : Pixel{255, 255, 0, 255};
               }));
  TargetDevice gpu(8, 8);
  ASSERT_TRUE(gpu.ready);
  ID3D11ShaderResourceView* view = nullptr;
  // No load info is passed, so the loader's defaults must yield RGBA8 and a full mip chain,
  // checked below.
  ASSERT_TRUE(SUCCEEDED(
      D3DX11CreateShaderResourceViewFromFileW(gpu.device, L"data\\halves.png", nullptr, nullptr, &view, nullptr)));
  D3D11_SHADER_RESOURCE_VIEW_DESC desc = {};
  view->GetDesc(&desc);
  EXPECT_EQ(desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
  EXPECT_EQ(desc.ViewDimension, D3D11_SRV_DIMENSION_TEXTURE2D);
  EXPECT_EQ(desc.Texture2D.MipLevels, 4u);  // 8, 4, 2, 1

  // Vertex colour black plus the picture: texture coordinates 0..1 over the
  // target (the triangle's uv reaches 2 at the far corners).
  const float black[4] = {0, 0, 0, 0};
  const auto pixels = DrawColourPass(gpu, view, 1.0f, black);
  ASSERT_EQ(pixels.size(), 64u);
  // Target and picture are both 8 x 8, so each pixel centre falls on a texel centre. Rows 1 and 6
  // lie in different halves, and an upside-down upload would swap their colours.
  ExpectPixel(pixels[1 * 8 + 2], {0, 0, 255, 255}, 1, "top");
  ExpectPixel(pixels[6 * 8 + 2], {255, 255, 0, 255}, 1, "bottom");
  SafeRelease(view);
}

TEST_F(ShaderDraw, GeneratedMipLevelsReachThePixelShader) {
  // 8 x 8 picture of 2 x 2 blocks, block (bx, by) coloured (60 bx, 60 by, 0):
  // its level 1 (4 x 4) holds exactly those colours.
  folder.Write("blocks.png", Png(8, 8, [](int x, int y) {
                 // Integer division groups pixels in pairs: x = 5 gives block 2 and red 120.
                 // Averaging four equal texels keeps the value, so level 1 needs no filter
                 // tolerance beyond rounding.
                 return Pixel{Byte(60 * (x / 2)), Byte(60 * (y / 2)), 0, 255};
               }));
  TargetDevice gpu(4, 4);
  ASSERT_TRUE(gpu.ready);
  ID3D11ShaderResourceView* view = nullptr;
  ASSERT_TRUE(SUCCEEDED(
      D3DX11CreateShaderResourceViewFromFileW(gpu.device, L"data\\blocks.png", nullptr, nullptr, &view, nullptr)));
  const Pipeline pipeline(gpu, L"data\\fullscreen_VS.hlsl", "Fullscreen_VS", nullptr, nullptr, L"data\\picture_PS.hlsl",
                          "Picture_PS");
  ASSERT_TRUE(pipeline.ok);
  const float level[4] = {4.0f, 4.0f, 1.0f, 0.0f};  // target size, mip level 1
  ID3D11Buffer* levelBuffer = gpu.ConstantBuffer(level, sizeof(level));
  ID3D11SamplerState* sampler = gpu.PointSampler();
  pipeline.Bind(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  gpu.context->PSSetConstantBuffers(0, 1, &levelBuffer);
  gpu.context->PSSetShaderResources(0, 1, &view);
  gpu.context->PSSetSamplers(0, 1, &sampler);
  // No layout or vertex buffer is bound, so the vertex shader has to make the three positions
  // without vertex data. The 4 x 4 target gives level 1 one pixel per texel.
  gpu.context->Draw(3, 0);
  const auto pixels = gpu.ReadBack();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      ExpectPixel(pixels[y * 4 + x], {Byte(60 * x), Byte(60 * y), 0, 255}, 1,
                  "level 1 texel " + std::to_string(x) + "," + std::to_string(y));
  SafeRelease(sampler);
  SafeRelease(levelBuffer);
  SafeRelease(view);
}

// ---------------------------------------------------------------------------
// Cube maps
// ---------------------------------------------------------------------------

// Face f: top two rows colour (40 f, 200, 0), bottom two rows (40 f, 0, 200).
std::vector<std::uint8_t> CubeDds() {
  ddstest::DdsSpec spec;
  spec.cube = true;
  spec.width = spec.height = 4;
  // Faces follow one another, each row by row from the top: 6 x 4 x 4 pixels of 4 bytes, 384
  // bytes. Red identifies the face (0, 40, ... 200), green and blue the half.
  std::vector<std::uint8_t> payload;
  for (int f = 0; f < 6; ++f)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        payload.insert(payload.end(), {Byte(40 * f), Byte(y < 2 ? 200 : 0), Byte(y < 2 ? 0 : 200), 255});
  return ddstest::BuildDds(spec, payload);
}

TEST_F(ShaderDraw, DdsCubeMapSamplesEachFaceTheRightWayUp) {
  const auto dds = CubeDds();
  folder.Write("probe.dds", std::string(dds.begin(), dds.end()));
  TargetDevice gpu(4, 4);
  ASSERT_TRUE(gpu.ready);

  D3DX11_IMAGE_LOAD_INFO info;
  info.MiscFlags = D3D11_RESOURCE_MISC_TEXTURECUBE;
  info.Format = DXGI_FORMAT_FROM_FILE;
  ID3D11Resource* resource = nullptr;
  ASSERT_TRUE(
      SUCCEEDED(D3DX11CreateTextureFromFileW(gpu.device, L"data\\probe.dds", &info, nullptr, &resource, nullptr)));
  ID3D11Texture2D* texture = nullptr;
  // QueryInterface adds a reference of its own, so `texture` and `resource` are both released
  // below, once the view exists to keep the texture alive.
  ASSERT_TRUE(SUCCEEDED(resource->QueryInterface(IID_ID3D11Texture2D, reinterpret_cast<void**>(&texture))));
  D3D11_TEXTURE2D_DESC tdesc = {};
  texture->GetDesc(&tdesc);
  EXPECT_EQ(tdesc.ArraySize, 6u);
  EXPECT_EQ(tdesc.MipLevels, 1u);
  EXPECT_NE(tdesc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE, 0u);
  D3D11_SHADER_RESOURCE_VIEW_DESC vdesc = {};
  vdesc.Format = tdesc.Format;
  vdesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBE;
  vdesc.TextureCube.MipLevels = tdesc.MipLevels;
  ID3D11ShaderResourceView* view = nullptr;
  ASSERT_TRUE(SUCCEEDED(gpu.device->CreateShaderResourceView(resource, &vdesc, &view)));
  SafeRelease(texture);
  SafeRelease(resource);

  const Pipeline pipeline(gpu, L"data\\fullscreen_VS.hlsl", "Fullscreen_VS", nullptr, nullptr, L"data\\cube_PS.hlsl",
                          "Cube_PS");
  ASSERT_TRUE(pipeline.ok);
  ID3D11SamplerState* sampler = gpu.PointSampler();
  // Direct3D's face table: +X, -X, +Y, -Y, +Z, -Z, each probed above and
  // below its centre (for the Y faces "above" is towards -z and +z).
  const struct {
    float up[3];
    float down[3];
  } probes[6] = {
      {{1, 0.5f, 0}, {1, -0.5f, 0}},   {{-1, 0.5f, 0}, {-1, -0.5f, 0}}, {{0, 1, -0.5f}, {0, 1, 0.5f}},
      {{0, -1, 0.5f}, {0, -1, -0.5f}}, {{0, 0.5f, 1}, {0, -0.5f, 1}},   {{0, 0.5f, -1}, {0, -0.5f, -1}},
  };
  for (int f = 0; f < 6; ++f) {
    for (int half = 0; half < 2; ++half) {
      const float* d = half == 0 ? probes[f].up : probes[f].down;
      const float direction[4] = {d[0], d[1], d[2], 0};
      // A direction has three floats; the fourth pads the buffer to the required 16 bytes.
      ID3D11Buffer* probe = gpu.ConstantBuffer(direction, sizeof(direction));
      pipeline.Bind(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
      gpu.context->PSSetConstantBuffers(0, 1, &probe);
      gpu.context->PSSetShaderResources(0, 1, &view);
      gpu.context->PSSetSamplers(0, 1, &sampler);
      gpu.context->Draw(3, 0);
      const auto pixels = gpu.ReadBack();
      // Same formula as CubeDds, to be kept in step with it. The target is not cleared between
      // draws, but successive expected colours differ, so a draw that covers nothing fails on the
      // leftover colour.
      const Pixel want = {Byte(40 * f), Byte(half == 0 ? 200 : 0), Byte(half == 0 ? 0 : 200), 255};
      ExpectPixel(pixels[5], want, 1, "face " + std::to_string(f) + (half ? " lower" : " upper"));
      SafeRelease(probe);
    }
  }
  SafeRelease(sampler);
  SafeRelease(view);
}

TEST_F(ShaderDraw, PictureLoadsFailCleanlyForBadFiles) {
  TargetDevice gpu(4, 4);
  ASSERT_TRUE(gpu.ready);
  folder.Write("garbage.png", std::string(300, '\x42'));
  const auto dds = CubeDds();
  // The DDS magic and header take at least 128 bytes, so at most 72 of the 384 pixel bytes remain:
  // the header can be read but the faces are incomplete.
  folder.Write("cut.dds", std::string(dds.begin(), dds.begin() + 200));
  folder.Write("flat.png", Png(1, 1, [](int, int) { return Pixel{1, 2, 3, 4}; }));

  for (const wchar_t* name : {L"data\\garbage.png", L"data\\cut.dds", L"data\\missing.png", L"data\\..\\x.png"}) {
    ID3D11ShaderResourceView* view = nullptr;
    // Starts as success, so the loader must write the failure here as well as return it.
    HRESULT reported = S_OK;
    EXPECT_TRUE(FAILED(D3DX11CreateShaderResourceViewFromFileW(gpu.device, name, nullptr, nullptr, &view, &reported)));
    EXPECT_TRUE(FAILED(reported));
    EXPECT_EQ(view, nullptr);
  }
  // A 2D picture where a cube map is asked for.
  D3DX11_IMAGE_LOAD_INFO info;
  info.MiscFlags = D3D11_RESOURCE_MISC_TEXTURECUBE;
  info.Format = DXGI_FORMAT_FROM_FILE;
  ID3D11Resource* resource = nullptr;
  // The 1 x 1 PNG is itself valid, so the refusal has to come from the cube flag in `info`.
  EXPECT_TRUE(FAILED(D3DX11CreateTextureFromFileW(gpu.device, L"data\\flat.png", &info, nullptr, &resource, nullptr)));
  EXPECT_EQ(resource, nullptr);
}

}  // namespace
