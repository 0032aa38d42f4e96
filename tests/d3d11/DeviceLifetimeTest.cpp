// Device creation, reference counts and the failure codes of unsupported
// requests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

// Also fixes how references are counted on a fresh device: creation hands out one for the device
// and one for the context.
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
  // GetImmediateContext returns the same object with one more reference. So the first release
  // leaves 1, the second 0, and the device can then be released to 0 by itself.
  EXPECT_EQ(again, context);
  EXPECT_EQ(again->Release(), 1u);
  EXPECT_EQ(context->Release(), 0u);
  EXPECT_EQ(device->Release(), 0u);
}

// One creation request and the code it must fail with. The name becomes the suffix of the test's
// name, so it has to be unique and made of letters, digits or underscores.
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
  // One requested level is passed as an array of length 1, and the level output is null because no
  // level is granted on a refusal.
  const CreationCase& c = GetParam();
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  EXPECT_EQ(D3D11CreateDevice(nullptr, c.driver, nullptr, c.flags, &c.level, 1, c.sdk, &device, nullptr, &context),
            c.expected);
  // A refusal must not hand out half a result: neither pointer may be set, or the caller would
  // have something to release after a failure.
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(context, nullptr);
}

// Each row differs from a valid request in a single field, so the expected code can be traced to
// that field. New rows should keep to this; with two wrong fields the result would depend on which
// is checked first.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedCreationTest,
    ::testing::Values(
        CreationCase{"warp", D3D_DRIVER_TYPE_WARP, 0, D3D_FEATURE_LEVEL_11_0, D3D11_SDK_VERSION, DXGI_ERROR_UNSUPPORTED},
        CreationCase{"reference", D3D_DRIVER_TYPE_REFERENCE, 0, D3D_FEATURE_LEVEL_11_0, D3D11_SDK_VERSION,
                     DXGI_ERROR_UNSUPPORTED},
        CreationCase{"level10", D3D_DRIVER_TYPE_HARDWARE, 0, D3D_FEATURE_LEVEL_10_0, D3D11_SDK_VERSION, E_INVALIDARG},
        CreationCase{"sdk", D3D_DRIVER_TYPE_HARDWARE, 0, D3D_FEATURE_LEVEL_11_0, 5, E_INVALIDARG},
        // 0x800 (video support) is Direct3D's, not done here; 0x10000 is no flag at all.
        CreationCase{"flags", D3D_DRIVER_TYPE_HARDWARE, 0x800, D3D_FEATURE_LEVEL_11_0, D3D11_SDK_VERSION, E_NOTIMPL},
        CreationCase{"undefinedFlags", D3D_DRIVER_TYPE_HARDWARE, 0x10000, D3D_FEATURE_LEVEL_11_0, D3D11_SDK_VERSION,
                     E_INVALIDARG}),
    [](const auto& info) { return std::string(info.param.name); });

// Without OpenGL 4.5 core (here Mesa told to offer 4.3) the device cannot be
// had: a clean failure, with the line that says why.
TEST(DeviceCreationDeathTest, NoOpenGl45IsACleanFailure) {
  // The child runs in a fresh process, so the GL version override is in place before any device is
  // created there, and it does not leak into the other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child folds its three checks into the exit status: 0 if the code is E_FAIL and both
  // pointers are null, otherwise 1. The parent then checks that status and the message on stderr.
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
  // The test releases the buffer itself, so it must leave the fixture's list or TearDown would
  // release it a second time.
  owned.clear();
  // Adding a reference and dropping it again is a way to read the count: 1 means that the creation
  // reference is the only one.
  buffer->AddRef();
  EXPECT_EQ(buffer->Release(), 1u);
  context->Release();
  // Nulling the member tells TearDown that this reference is gone; it passes the null on to the
  // headless device so that nothing is released twice. The same goes for the device below.
  context = nullptr;
  // The returned count covers outside references only. It reaches 0 although the buffer still
  // keeps the device alive inside.
  EXPECT_EQ(device->Release(), 0u);
  device = nullptr;
  ID3D11Device* owner = nullptr;
  // GetDevice adds a reference, which raises the device from 0 outside references to 1. Releasing
  // it brings the count back to 0 without destroying the device, as the buffer is still used
  // afterwards.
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
  // Sets up a real output, so the blend state is bound to a context in normal use.
  Bind(t);
  ID3D11BlendState* blend = nullptr;
  const D3D11_BLEND_DESC bd = BlendDesc(TRUE, D3D11_BLEND_ONE, D3D11_BLEND_ONE);
  ASSERT_EQ(device->CreateBlendState(&bd, &blend), S_OK);
  context->OMSetBlendState(blend, nullptr, 0xffffffffu);
  // Of the two references, the test's and the context's, one is left. The pointer stays valid
  // because of the binding, not because of the test.
  EXPECT_EQ(blend->Release(), 1u);  // the context's reference remains
  // Unbinding drops the last reference, so blend must not be used after this line. It was not put
  // in owned, so TearDown will not touch it.
  context->OMSetBlendState(nullptr, nullptr, 0xffffffffu);
}

// What the refusal tables see of one call: its code, whether the
// out-pointer was cleared, and the log.
struct Refused {
  // The defaults describe a call that did not refuse. A helper that cannot even prepare its
  // request returns them, and the test then fails on both the code and the pointer.
  HRESULT hr = S_OK;
  bool nulled = false;
};

// An out-pointer's value before the call: never an object, so a call that
// leaves it alone is caught without touching it.
template <class T>
T* Poison() {
  // A multiple of the strictest alignment, so the cast is valid for any T; with an alignment of 16
  // the address is 1024. It is meant for comparing and must not be dereferenced.
  return reinterpret_cast<T*>(std::uintptr_t{alignof(std::max_align_t)} * 64);
}
template <class T>
Refused Seen(HRESULT hr, T* out) {
  // Recorded before the release below, which does not change the pointer but could be mistaken for
  // part of the check.
  const bool nulled = out == nullptr;
  // If a call wrongly succeeds, the object is released here, so the failure shows up as a wrong
  // code and not also as a leaked reference in TearDown. The poison value is left alone, as it is
  // no object.
  if (out != nullptr && out != Poison<T>()) out->Release();
  return {hr, nulled};
}

struct RefusalCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything; all they need
  // comes through the device argument.
  Refused (*call)(ID3D11Device*);
  HRESULT expected;
  const char* id;  // the stable start of the log line
};

// Joins the device fixture with the table, so each row gets its own fresh device and the leak
// check in TearDown.
class RefusalTest : public DeviceTest, public ::testing::WithParamInterface<RefusalCase> {};

// E_NOTIMPL where Direct3D would accept the request and the stand-in does not
// do it; E_INVALIDARG where Direct3D itself refuses. Either way the
// out-pointer is null and one line names the call and the code.
TEST_P(RefusalTest, RequestsFailWithDirect3DsCodeAndANullObject) {
  const RefusalCase& c = GetParam();
  // Capture surrounds the call alone, so output from creating the device is not counted as part of
  // the refusal's log.
  testing::internal::CaptureStderr();
  const Refused r = c.call(device);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.hr, c.expected);
  EXPECT_TRUE(r.nulled);
  // The colon after the identifier makes the match exact up to the code; the explanation after it
  // may change freely. The newline count then rules out a second message for the same refusal.
  EXPECT_EQ(log.rfind(std::string(c.id) + ": ", 0), 0u) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

// Taking the description by value lets the rows write it as a braced list. The pointer starts as
// poison, not null, so a call that forgets to clear it is told apart from one that does.
Refused CreateBufferWith(ID3D11Device* d, D3D11_BUFFER_DESC desc) {
  ID3D11Buffer* b = Poison<ID3D11Buffer>();
  const HRESULT hr = d->CreateBuffer(&desc, nullptr, &b);
  return Seen(hr, b);
}
Refused CreateTextureWith(ID3D11Device* d, D3D11_TEXTURE2D_DESC desc) {
  ID3D11Texture2D* t = Poison<ID3D11Texture2D>();
  const HRESULT hr = d->CreateTexture2D(&desc, nullptr, &t);
  return Seen(hr, t);
}
Refused CreateBlendWith(ID3D11Device* d, const D3D11_BLEND_DESC& desc) {
  ID3D11BlendState* s = Poison<ID3D11BlendState>();
  const HRESULT hr = d->CreateBlendState(&desc, &s);
  return Seen(hr, s);
}
// Everything but the filter is valid, so a refusal is due to the filter. The table tries 0x2, a
// bit that no filter value uses, and 0x40, the anisotropic bit without the linear bits of
// D3D11_FILTER_ANISOTROPIC (0x55).
Refused CreateSamplerWith(ID3D11Device* d, D3D11_FILTER filter) {
  D3D11_SAMPLER_DESC desc{};
  desc.Filter = filter;
  desc.AddressU = desc.AddressV = desc.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
  desc.MaxLOD = D3D11_FLOAT32_MAX;
  ID3D11SamplerState* s = Poison<ID3D11SamplerState>();
  const HRESULT hr = d->CreateSamplerState(&desc, &s);
  return Seen(hr, s);
}
// The linkage defaults to null, the normal case; one row passes something else to see it refused.
Refused CreatePixelShaderFrom(ID3D11Device* d, const ShaderSpec& spec, ID3D11ClassLinkage* linkage = nullptr) {
  const auto blob = Blob(spec);
  ID3D11PixelShader* s = Poison<ID3D11PixelShader>();
  const HRESULT hr = d->CreatePixelShader(blob.data(), blob.size(), linkage, &s);
  return Seen(hr, s);
}
// A view of `texture` made by `create`; the texture goes again.
template <class View>
Refused ViewOf(ID3D11Device* d, D3D11_TEXTURE2D_DESC desc, HRESULT (*create)(ID3D11Device*, ID3D11Texture2D*, View**)) {
  // The texture must be valid in itself, or the wrong call would be tested. If it cannot be made,
  // the result given back fails the test, since all rows expect an error code.
  ID3D11Texture2D* t = nullptr;
  if (FAILED(d->CreateTexture2D(&desc, nullptr, &t))) return {S_OK, false};
  View* v = Poison<View>();
  const HRESULT hr = create(d, t, &v);
  // Dropped before the outcome is judged. Should the view exist after all, it holds the texture by
  // itself until Seen releases it.
  t->Release();
  return Seen(hr, v);
}
// The valid starting point for the texture rows: they copy it and change what they test. It is
// bindable as a shader resource only, which the render target view row relies on.
const D3D11_TEXTURE2D_DESC kTexture{4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                    D3D11_BIND_SHADER_RESOURCE, 0, 0};
// Format and bind flag change together, because a depth-stencil binding needs a depth format.
D3D11_TEXTURE2D_DESC DepthTexture() {
  D3D11_TEXTURE2D_DESC t = kTexture;
  t.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
  t.BindFlags = D3D11_BIND_DEPTH_STENCIL;
  return t;
}
// A cube needs six slices. Five cannot form one and is invalid in Direct3D; twelve form two cubes,
// a valid cube array that is not implemented here, so the two rows expect different codes.
D3D11_TEXTURE2D_DESC CubeTexture(UINT slices) {
  D3D11_TEXTURE2D_DESC t = kTexture;
  t.ArraySize = slices;
  t.MiscFlags = D3D11_RESOURCE_MISC_TEXTURECUBE;
  return t;
}

// Rows that expect E_INVALIDARG come first and those that expect E_NOTIMPL after them. Each names
// the call that must appear in the log, which for views is the view's creation and not that of the
// texture.
INSTANTIATE_TEST_SUITE_P(
    Calls, RefusalTest,
    ::testing::Values(
        // What Direct3D refuses.
        RefusalCase{"ConstantBufferNotMultipleOf16",
                    [](ID3D11Device* d) {
                      // Constant buffers are sized in 16-byte registers: 20 is one register and 4
                      // bytes over. Usage and CPU access agree, so the size is the sole reason to
                      // refuse.
                      return CreateBufferWith(d, {20, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER,
                                                  D3D11_CPU_ACCESS_WRITE, 0, 0});
                    },
                    E_INVALIDARG, "d3d11: CreateBuffer: E_INVALIDARG"},
        RefusalCase{"ImmutableWithoutData",
                    [](ID3D11Device* d) {
                      // An immutable buffer cannot be written later, so without initial data it
                      // could not hold anything. CreateBufferWith passes none.
                      return CreateBufferWith(d, {16, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0});
                    },
                    E_INVALIDARG, "d3d11: CreateBuffer: E_INVALIDARG"},
        RefusalCase{"EmptyBuffer",
                    [](ID3D11Device* d) {
                      return CreateBufferWith(d, {0, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0});
                    },
                    E_INVALIDARG, "d3d11: CreateBuffer: E_INVALIDARG"},
        RefusalCase{"NoFormat",
                    [](ID3D11Device* d) {
                      D3D11_TEXTURE2D_DESC t = kTexture;
                      t.Format = DXGI_FORMAT_UNKNOWN;
                      return CreateTextureWith(d, t);
                    },
                    E_INVALIDARG, "d3d11: CreateTexture2D: E_INVALIDARG"},
        RefusalCase{"DepthTargetOfColourFormat",
                    [](ID3D11Device* d) {
                      D3D11_TEXTURE2D_DESC t = kTexture;
                      t.BindFlags = D3D11_BIND_DEPTH_STENCIL;
                      return CreateTextureWith(d, t);
                    },
                    E_INVALIDARG, "d3d11: CreateTexture2D: E_INVALIDARG"},
        RefusalCase{"CubeOfFiveSlices", [](ID3D11Device* d) { return CreateTextureWith(d, CubeTexture(5)); },
                    E_INVALIDARG, "d3d11: CreateTexture2D: E_INVALIDARG"},
        RefusalCase{"ColourFactorForAlpha",
                    [](ID3D11Device* d) {
                      D3D11_BLEND_DESC b = BlendDesc(TRUE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO);
                      // SRC_COLOR is a colour factor and the alpha equation accepts alpha factors
                      // only. The colour half of the description stays valid.
                      b.RenderTarget[0].SrcBlendAlpha = D3D11_BLEND_SRC_COLOR;
                      return CreateBlendWith(d, b);
                    },
                    E_INVALIDARG, "d3d11: CreateBlendState: E_INVALIDARG"},
        RefusalCase{"FilterOfUndefinedBits",
                    [](ID3D11Device* d) { return CreateSamplerWith(d, D3D11_FILTER(0x2)); }, E_INVALIDARG,
                    "d3d11: CreateSamplerState: E_INVALIDARG"},
        RefusalCase{"AnisotropicWithPointBits",
                    [](ID3D11Device* d) { return CreateSamplerWith(d, D3D11_FILTER(0x40)); }, E_INVALIDARG,
                    "d3d11: CreateSamplerState: E_INVALIDARG"},
        RefusalCase{"GarbageBytecode",
                    [](ID3D11Device* d) {
                      // Begins with the four letters of a real bytecode container, so a check of
                      // those alone would let it through.
                      const char junk[] = "DXBC not really";
                      ID3D11VertexShader* s = Poison<ID3D11VertexShader>();
                      const HRESULT hr = d->CreateVertexShader(junk, sizeof junk, nullptr, &s);
                      return Seen(hr, s);
                    },
                    E_INVALIDARG, "d3d11: CreateVertexShader: E_INVALIDARG"},
        RefusalCase{"PixelShaderAsVertexShader",
                    [](ID3D11Device* d) {
                      // The blob is well formed and works as a pixel shader; the stage stored in
                      // it is what has to be compared with the method called.
                      auto blob = Blob(ColorPixelShader());
                      ID3D11VertexShader* s = Poison<ID3D11VertexShader>();
                      const HRESULT hr = d->CreateVertexShader(blob.data(), blob.size(), nullptr, &s);
                      return Seen(hr, s);
                    },
                    E_INVALIDARG, "d3d11: CreateVertexShader: E_INVALIDARG"},
        RefusalCase{"GlslThatDoesNotCompile",
                    [](ID3D11Device* d) {
                      // Stage and reflection stay correct, so the blob parses and the failure must
                      // come from compiling the GLSL, where the identifier is undeclared.
                      ShaderSpec spec = ColorPixelShader();
                      spec.glsl = "#version 450\nvoid main() { nonsense; }\n";
                      return CreatePixelShaderFrom(d, spec);
                    },
                    E_INVALIDARG, "d3d11: CreatePixelShader: E_INVALIDARG"},
        RefusalCase{"ViewWithoutItsBindFlag",
                    [](ID3D11Device* d) {
                      return ViewOf<ID3D11RenderTargetView>(
                          d, kTexture, [](ID3D11Device* dev, ID3D11Texture2D* t, ID3D11RenderTargetView** v) {
                            return dev->CreateRenderTargetView(t, nullptr, v);
                          });
                    },
                    E_INVALIDARG, "d3d11: CreateRenderTargetView: E_INVALIDARG"},
        // Valid in Direct3D, not done here.
        RefusalCase{"Multisampled",
                    [](ID3D11Device* d) {
                      // Four samples are a common, valid request in Direct3D, hence "not
                      // implemented" instead of "invalid argument".
                      D3D11_TEXTURE2D_DESC t = kTexture;
                      t.SampleDesc.Count = 4;
                      return CreateTextureWith(d, t);
                    },
                    E_NOTIMPL, "d3d11: CreateTexture2D: E_NOTIMPL"},
        RefusalCase{"FormatWithoutATranslation",
                    [](ID3D11Device* d) {
                      D3D11_TEXTURE2D_DESC t = kTexture;
                      t.Format = DXGI_FORMAT(99);  // BC7_UNORM_SRGB
                      return CreateTextureWith(d, t);
                    },
                    E_NOTIMPL, "d3d11: CreateTexture2D: E_NOTIMPL"},
        RefusalCase{"CubeArray", [](ID3D11Device* d) { return CreateTextureWith(d, CubeTexture(12)); }, E_NOTIMPL,
                    "d3d11: CreateTexture2D: E_NOTIMPL"},
        RefusalCase{"StreamOutputBuffer",
                    [](ID3D11Device* d) {
                      return CreateBufferWith(d, {64, D3D11_USAGE_DEFAULT, D3D11_BIND_STREAM_OUTPUT, 0, 0, 0});
                    },
                    E_NOTIMPL, "d3d11: CreateBuffer: E_NOTIMPL"},
        RefusalCase{"AlphaToCoverage",
                    [](ID3D11Device* d) {
                      // Blending itself is off, so the flag set on the next line is the one
                      // unusual thing in the description.
                      D3D11_BLEND_DESC b = BlendDesc(FALSE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO);
                      b.AlphaToCoverageEnable = TRUE;
                      return CreateBlendWith(d, b);
                    },
                    E_NOTIMPL, "d3d11: CreateBlendState: E_NOTIMPL"},
        RefusalCase{"ClassLinkage",
                    [](ID3D11Device* d) {
                      // The poison value serves as a linkage that is not null. The call has to
                      // refuse on seeing it, without using the object behind it.
                      return CreatePixelShaderFrom(d, ColorPixelShader(), Poison<ID3D11ClassLinkage>());
                    },
                    E_NOTIMPL, "d3d11: CreatePixelShader: E_NOTIMPL"},
        RefusalCase{"ReadOnlyDepthView",
                    [](ID3D11Device* d) {
                      return ViewOf<ID3D11DepthStencilView>(
                          d, DepthTexture(), [](ID3D11Device* dev, ID3D11Texture2D* t, ID3D11DepthStencilView** v) {
                            // Format and dimension match the texture, so the flag alone separates
                            // this from the plain depth view that MakeTarget creates.
                            D3D11_DEPTH_STENCIL_VIEW_DESC desc{};
                            desc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
                            desc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
                            desc.Flags = 1;  // read-only depth
                            return dev->CreateDepthStencilView(t, &desc, v);
                          });
                    },
                    E_NOTIMPL, "d3d11: CreateDepthStencilView: E_NOTIMPL"},
        RefusalCase{"ViewOfABuffer",
                    [](ID3D11Device* d) {
                      ID3D11Buffer* b = nullptr;
                      const D3D11_BUFFER_DESC desc{64, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0, 0, 0};
                      // A buffer with the shader resource flag must be creatable. If it is not,
                      // the default result fails the row and the view call is not reached.
                      if (FAILED(d->CreateBuffer(&desc, nullptr, &b))) return Refused{};
                      ID3D11ShaderResourceView* v = Poison<ID3D11ShaderResourceView>();
                      const HRESULT hr = d->CreateShaderResourceView(b, nullptr, &v);
                      // The test's reference goes before the result is judged, as in ViewOf, so
                      // the buffer does not outlive the row.
                      b->Release();
                      return Seen(hr, v);
                    },
                    E_NOTIMPL, "d3d11: CreateShaderResourceView: E_NOTIMPL"}),
    [](const auto& info) { return std::string(info.param.name); });

// Map: dynamic buffers take WRITE_DISCARD, default ones no map at all.
TEST_F(LifetimeTest, MapFollowsUsage) {
  const float data[4] = {};
  // Both buffers have the same size, binding and data and differ in usage alone, so the usage
  // explains the different results.
  ID3D11Buffer* fixed = Buffer(16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, data);
  ID3D11Buffer* dynamic = Buffer(16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, data);
  D3D11_MAPPED_SUBRESOURCE m{};
  EXPECT_EQ(context->Map(fixed, 0, D3D11_MAP_WRITE_DISCARD, 0, &m), E_INVALIDARG);
  // Dynamic memory is for writing by the CPU; reading back needs a staging resource, as the
  // fixture's read-back does.
  EXPECT_EQ(context->Map(dynamic, 0, D3D11_MAP_READ, 0, &m), E_INVALIDARG);
  // Fatal on failure, because the lines below use the mapping. Unmap must follow before the buffer
  // is used for drawing.
  ASSERT_EQ(context->Map(dynamic, 0, D3D11_MAP_WRITE_DISCARD, 0, &m), S_OK);
  EXPECT_NE(m.pData, nullptr);
  context->Unmap(dynamic, 0);
}

}  // namespace
}  // namespace d3d11test
