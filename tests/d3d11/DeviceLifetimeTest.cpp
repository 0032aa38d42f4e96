// Device creation, reference counts and the failure codes of unsupported
// requests.
#include <cstdlib>

#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

TEST(DeviceCreationTest, GivesFeatureLevel11WithItsContext) {
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  D3D_FEATURE_LEVEL level{};
  const D3D_FEATURE_LEVEL wanted = D3D_FEATURE_LEVEL_11_0;
  ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &wanted, 1, D3D11_SDK_VERSION, &device,
                              &level, &context),
            S_OK);
  EXPECT_EQ(level, D3D_FEATURE_LEVEL_11_0);
  EXPECT_EQ(device->GetFeatureLevel(), D3D_FEATURE_LEVEL_11_0);
  ID3D11DeviceContext* again = nullptr;
  device->GetImmediateContext(&again);
  EXPECT_EQ(again, context);
  EXPECT_EQ(again->Release(), 1u);
  EXPECT_EQ(context->Release(), 0u);
  EXPECT_EQ(device->Release(), 0u);
}

struct CreationCase {
  const char* name;
  D3D_DRIVER_TYPE driver;
  UINT flags;
  D3D_FEATURE_LEVEL level;
  UINT sdk;
  HRESULT expected;
};

class RefusedCreationTest : public ::testing::TestWithParam<CreationCase> {};

TEST_P(RefusedCreationTest, FailsWithDirect3DsCode) {
  const CreationCase& c = GetParam();
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  EXPECT_EQ(D3D11CreateDevice(nullptr, c.driver, nullptr, c.flags, &c.level, 1, c.sdk, &device, nullptr, &context),
            c.expected);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(context, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedCreationTest,
    ::testing::Values(
        CreationCase{"warp", D3D_DRIVER_TYPE_WARP, 0, D3D_FEATURE_LEVEL_11_0, D3D11_SDK_VERSION, DXGI_ERROR_UNSUPPORTED},
        CreationCase{"reference", D3D_DRIVER_TYPE_REFERENCE, 0, D3D_FEATURE_LEVEL_11_0, D3D11_SDK_VERSION,
                     DXGI_ERROR_UNSUPPORTED},
        CreationCase{"level10", D3D_DRIVER_TYPE_HARDWARE, 0, D3D_FEATURE_LEVEL_10_0, D3D11_SDK_VERSION, E_INVALIDARG},
        CreationCase{"sdk", D3D_DRIVER_TYPE_HARDWARE, 0, D3D_FEATURE_LEVEL_11_0, 5, E_INVALIDARG},
        CreationCase{"flags", D3D_DRIVER_TYPE_HARDWARE, 0x800, D3D_FEATURE_LEVEL_11_0, D3D11_SDK_VERSION,
                     E_INVALIDARG}),
    [](const auto& info) { return std::string(info.param.name); });

// Without OpenGL 4.5 core (here Mesa told to offer 4.3) the device cannot be
// had: a clean failure, with the line that says why.
TEST(DeviceCreationDeathTest, NoOpenGl45IsACleanFailure) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("MESA_GL_VERSION_OVERRIDE", "4.3", 1);
        ID3D11Device* device = nullptr;
        ID3D11DeviceContext* context = nullptr;
        const HRESULT hr = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                                             D3D11_SDK_VERSION, &device, nullptr, &context);
        std::exit(hr == E_FAIL && device == nullptr && context == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "no OpenGL 4.5 core");
}

using LifetimeTest = DeviceTest;

// Objects keep their device alive, as in Direct3D: releasing the device first
// leaves them usable, and the last object takes the device with it.
TEST_F(LifetimeTest, ChildrenOutliveTheDevicesLastReference) {
  const float data[4] = {1, 2, 3, 4};
  ID3D11Buffer* buffer = Buffer(16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, data);
  owned.clear();
  buffer->AddRef();
  EXPECT_EQ(buffer->Release(), 1u);
  context->Release();
  context = nullptr;
  EXPECT_EQ(device->Release(), 0u);
  device = nullptr;
  ID3D11Device* owner = nullptr;
  buffer->GetDevice(&owner);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->Release(), 0u);
  D3D11_BUFFER_DESC desc{};
  buffer->GetDesc(&desc);
  EXPECT_EQ(desc.ByteWidth, 16u);
  EXPECT_EQ(buffer->Release(), 0u);  // the device goes here; sanitizers check the rest
}

// The context holds what is bound: releasing a bound state is safe, and a new
// object at the same address is bound afresh.
TEST_F(LifetimeTest, BoundObjectsStayAliveUntilUnbound) {
  Target& t = MakeTarget(4, 4);
  Bind(t);
  ID3D11BlendState* blend = nullptr;
  const D3D11_BLEND_DESC bd = BlendDesc(TRUE, D3D11_BLEND_ONE, D3D11_BLEND_ONE);
  ASSERT_EQ(device->CreateBlendState(&bd, &blend), S_OK);
  context->OMSetBlendState(blend, nullptr, 0xffffffffu);
  EXPECT_EQ(blend->Release(), 1u);  // the context's reference remains
  context->OMSetBlendState(nullptr, nullptr, 0xffffffffu);
}

struct RefusalCase {
  const char* name;
  HRESULT (*call)(ID3D11Device*);
  HRESULT expected;
};

class RefusalTest : public DeviceTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, UnsupportedRequestsFailWithDirect3DsCode) {
  EXPECT_EQ(GetParam().call(device), GetParam().expected);
}

HRESULT CreateBufferWith(ID3D11Device* d, D3D11_BUFFER_DESC desc) {
  ID3D11Buffer* b = nullptr;
  HRESULT hr = d->CreateBuffer(&desc, nullptr, &b);
  if (b) b->Release();
  return hr;
}
HRESULT CreateTextureWith(ID3D11Device* d, D3D11_TEXTURE2D_DESC desc) {
  ID3D11Texture2D* t = nullptr;
  HRESULT hr = d->CreateTexture2D(&desc, nullptr, &t);
  if (t) t->Release();
  return hr;
}
const D3D11_TEXTURE2D_DESC kTexture{4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                    D3D11_BIND_SHADER_RESOURCE, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Calls, RefusalTest,
    ::testing::Values(
        RefusalCase{"ConstantBufferNotMultipleOf16",
                    [](ID3D11Device* d) {
                      return CreateBufferWith(d, {20, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER,
                                                  D3D11_CPU_ACCESS_WRITE, 0, 0});
                    },
                    E_INVALIDARG},
        RefusalCase{"ImmutableWithoutData",
                    [](ID3D11Device* d) {
                      return CreateBufferWith(d, {16, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0});
                    },
                    E_INVALIDARG},
        RefusalCase{"Multisampled",
                    [](ID3D11Device* d) {
                      D3D11_TEXTURE2D_DESC t = kTexture;
                      t.SampleDesc.Count = 4;
                      return CreateTextureWith(d, t);
                    },
                    E_INVALIDARG},
        RefusalCase{"UnknownFormat",
                    [](ID3D11Device* d) {
                      D3D11_TEXTURE2D_DESC t = kTexture;
                      t.Format = DXGI_FORMAT(99);
                      return CreateTextureWith(d, t);
                    },
                    E_INVALIDARG},
        RefusalCase{"DepthTargetOfColourFormat",
                    [](ID3D11Device* d) {
                      D3D11_TEXTURE2D_DESC t = kTexture;
                      t.BindFlags = D3D11_BIND_DEPTH_STENCIL;
                      return CreateTextureWith(d, t);
                    },
                    E_INVALIDARG},
        RefusalCase{"AlphaToCoverage",
                    [](ID3D11Device* d) {
                      D3D11_BLEND_DESC b = BlendDesc(FALSE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO);
                      b.AlphaToCoverageEnable = TRUE;
                      ID3D11BlendState* s = nullptr;
                      HRESULT hr = d->CreateBlendState(&b, &s);
                      if (s) s->Release();
                      return hr;
                    },
                    E_NOTIMPL},
        RefusalCase{"ColourFactorForAlpha",
                    [](ID3D11Device* d) {
                      D3D11_BLEND_DESC b = BlendDesc(TRUE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO);
                      b.RenderTarget[0].SrcBlendAlpha = D3D11_BLEND_SRC_COLOR;
                      ID3D11BlendState* s = nullptr;
                      HRESULT hr = d->CreateBlendState(&b, &s);
                      if (s) s->Release();
                      return hr;
                    },
                    E_INVALIDARG},
        RefusalCase{"GarbageBytecode",
                    [](ID3D11Device* d) {
                      const char junk[] = "DXBC not really";
                      ID3D11VertexShader* s = nullptr;
                      HRESULT hr = d->CreateVertexShader(junk, sizeof junk, nullptr, &s);
                      if (s) s->Release();
                      return hr;
                    },
                    E_INVALIDARG},
        RefusalCase{"PixelShaderAsVertexShader",
                    [](ID3D11Device* d) {
                      auto blob = Blob(ColorPixelShader());
                      ID3D11VertexShader* s = nullptr;
                      HRESULT hr = d->CreateVertexShader(blob.data(), blob.size(), nullptr, &s);
                      if (s) s->Release();
                      return hr;
                    },
                    E_INVALIDARG},
        RefusalCase{"GlslThatDoesNotCompile",
                    [](ID3D11Device* d) {
                      ShaderSpec spec = ColorPixelShader();
                      spec.glsl = "#version 450\nvoid main() { nonsense; }\n";
                      auto blob = Blob(spec);
                      ID3D11PixelShader* s = nullptr;
                      HRESULT hr = d->CreatePixelShader(blob.data(), blob.size(), nullptr, &s);
                      if (s) s->Release();
                      return hr;
                    },
                    E_INVALIDARG}),
    [](const auto& info) { return std::string(info.param.name); });

// Map: dynamic buffers take WRITE_DISCARD, default ones no map at all.
TEST_F(LifetimeTest, MapFollowsUsage) {
  const float data[4] = {};
  ID3D11Buffer* fixed = Buffer(16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, data);
  ID3D11Buffer* dynamic = Buffer(16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, data);
  D3D11_MAPPED_SUBRESOURCE m{};
  EXPECT_EQ(context->Map(fixed, 0, D3D11_MAP_WRITE_DISCARD, 0, &m), E_INVALIDARG);
  EXPECT_EQ(context->Map(dynamic, 0, D3D11_MAP_READ, 0, &m), E_INVALIDARG);
  ASSERT_EQ(context->Map(dynamic, 0, D3D11_MAP_WRITE_DISCARD, 0, &m), S_OK);
  EXPECT_NE(m.pData, nullptr);
  context->Unmap(dynamic, 0);
}

}  // namespace
}  // namespace d3d11test
