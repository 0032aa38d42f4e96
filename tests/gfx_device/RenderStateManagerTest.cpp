// The nine states of the render state manager, each bound the way the program
// binds it and checked by what it does to a float target and the depth buffer;
// the states left bound by Initialize; Shutdown.
#include "gfx/RenderStateManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/d3d11/D3D11TestSupport.h"

namespace {

using d3d11test::Float4;

// Draws a quad over a small float target under one render state at a time and reads back a pixel
// and its depth-stencil word to see what the state did. SetUp binds the target and the colour
// pipeline and initializes the manager; a test then binds the state in question, clears, draws and
// reads. The parameterized suites cover culling, blending and depth, and the plain tests cover
// stencil counting, the defaults and Shutdown.
class RenderStateManagerTest : public d3d11test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    target = &MakeTarget(8, 4, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
    Bind(*target);
    UseColorPipeline();
    // Initialize comes last, so the states it binds are in force when a test starts; the test of
    // the defaults relies on this.
    ASSERT_TRUE(states.Initialize(device, context));
  }
  void TearDown() override {
    // The states are released while the device that made them is still there.
    states.Shutdown();
    DeviceTest::TearDown();
  }
  void Clear(Float4 color, float depth, UINT8 stencil = 0) {
    context->ClearRenderTargetView(target->view, color.data());
    context->ClearDepthStencilView(target->depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, depth, stencil);
  }
  // A quad over the whole target at depth z, clockwise (front) or not.
  void DrawQuad(Float4 c, float z, bool front = true) {
    std::vector<std::array<float, 7>> v = {{-1, 1, z, c[0], c[1], c[2], c[3]}, {1, 1, z, c[0], c[1], c[2], c[3]},
                                           {-1, -1, z, c[0], c[1], c[2], c[3]}, {1, 1, z, c[0], c[1], c[2], c[3]},
                                           {1, -1, z, c[0], c[1], c[2], c[3]}, {-1, -1, z, c[0], c[1], c[2], c[3]}};
    if (!front) {
      // Swapping two corners of each triangle reverses its winding but covers the same pixels, so
      // only culling and the choice of stencil face can tell the two quads apart.
      std::swap(v[1], v[2]);
      std::swap(v[4], v[5]);
    }
    SetVertices(v);
    context->Draw(6, 0);
  }
  // The quad covers the whole target, so one pixel stands for all of them.
  Float4 Pixel() { return ReadFloat4(target->texture)[9]; }
  std::uint32_t DepthWord() { return ReadDepthStencil(target->depth)[9]; }
  // The low 24 bits hold the depth as a fraction of 0xffffff, the high 8 bits the stencil.
  static double Depth(std::uint32_t word) { return (word & 0xffffff) / double(0xffffff); }

  void BindBlend(ID3D11BlendState* s) {
    const float factor[4] = {0, 0, 0, 0};
    // The full sample mask lets every sample through.
    context->OMSetBlendState(s, factor, 0xFFFFFFFFu);
  }
  RenderStateManager states;
  d3d11test::Target* target = nullptr;
};

struct CullCase {
  const char* name;
  // A pointer to member, because the cases are built before any fixture has created its states;
  // each test applies it to its own manager.
  ID3D11RasterizerState* RenderStateManager::*state;
  bool frontDrawn, backDrawn;
};

class RasterStateTest : public RenderStateManagerTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(RasterStateTest, CullsItsFaces) {
  const CullCase& c = GetParam();
  context->RSSetState(states.*c.state);
  for (bool front : {true, false}) {
    // Cleared for each facing, or the white left by a drawn front quad would pass for a drawn back
    // quad.
    Clear({0, 0, 0, 0}, 1.0f);
    DrawQuad({1, 1, 1, 1}, 0.5f, front);
    EXPECT_EQ(Pixel()[0], (front ? c.frontDrawn : c.backDrawn) ? 1.0f : 0.0f) << (front ? "front" : "back");
  }
}

INSTANTIATE_TEST_SUITE_P(States, RasterStateTest,
                         ::testing::Values(CullCase{"cullBack", &RenderStateManager::rasterCullBack, true, false},
                                           CullCase{"cullFront", &RenderStateManager::rasterCullFront, false, true},
                                           CullCase{"cullNone", &RenderStateManager::rasterCullNone, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BlendCase {
  const char* name;
  ID3D11BlendState* RenderStateManager::*state;
  Float4 expected;  // over (0.5, 0.5, 0.5, 0.5) with source (1, 2, 3, 0.25)
};

class BlendStateTest : public RenderStateManagerTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendStateTest, BlendsAsDescribed) {
  const BlendCase& c = GetParam();
  context->RSSetState(states.rasterCullNone);
  BindBlend(states.*c.state);
  // The source colours above 1 survive because the target is float. For green, alpha blending
  // gives 0.25 * 2 + 0.75 * 0.5 = 0.875 and additive gives 2 + 0.5 = 2.5, so additive does not
  // scale the source by its alpha.
  Clear({0.5f, 0.5f, 0.5f, 0.5f}, 1.0f);
  DrawQuad({1, 2, 3, 0.25f}, 0.5f);
  const Float4 p = Pixel();
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(p[i], c.expected[i]) << "channel " << i;
}

INSTANTIATE_TEST_SUITE_P(
    States, BlendStateTest,
    ::testing::Values(
        // colour: source alpha over destination; alpha: the source's
        BlendCase{"alpha", &RenderStateManager::blendAlpha,
                  {0.25f * 1 + 0.75f * 0.5f, 0.25f * 2 + 0.75f * 0.5f, 0.25f * 3 + 0.75f * 0.5f, 0.25f}},
        BlendCase{"additive", &RenderStateManager::blendAdditive, {1.5f, 2.5f, 3.5f, 0.25f}},
        BlendCase{"opaque", &RenderStateManager::blendOpaque, {1, 2, 3, 0.25f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DepthCase {
  const char* name;
  ID3D11DepthStencilState* RenderStateManager::*state;
  // With 1.0 the quad at 0.5 is in front of what the buffer holds, with 0.25 it is behind.
  float clearDepth;
  bool drawn;         // a quad at 0.5
  double depthAfter;  // what the depth buffer holds then
};

class DepthStateTest : public RenderStateManagerTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthStateTest, TestsAndWritesAsDescribed) {
  const DepthCase& c = GetParam();
  context->RSSetState(states.rasterCullNone);
  context->OMSetDepthStencilState(states.*c.state, 1);
  Clear({0, 0, 0, 0}, c.clearDepth);
  DrawQuad({1, 1, 1, 1}, 0.5f);
  EXPECT_EQ(Pixel()[0], c.drawn ? 1.0f : 0.0f);
  // Tells a state that tests from one that also writes: after a drawn quad, read-write holds 0.5
  // while read-only still holds the cleared 1.0.
  EXPECT_NEAR(Depth(DepthWord()), c.depthAfter, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    States, DepthStateTest,
    ::testing::Values(DepthCase{"readWrite", &RenderStateManager::depthReadWrite, 1.0f, true, 0.5},
                      DepthCase{"readWriteBehind", &RenderStateManager::depthReadWrite, 0.25f, false, 0.25},
                      DepthCase{"readOnly", &RenderStateManager::depthReadOnly, 1.0f, true, 1.0},
                      DepthCase{"readOnlyBehind", &RenderStateManager::depthReadOnly, 0.25f, false, 0.25},
                      DepthCase{"off", &RenderStateManager::depthOff, 0.25f, true, 0.25}),
    [](const auto& info) { return std::string(info.param.name); });

// In all three depth states the stencil only counts depth failures: front
// faces up, back faces down (wrapping); depthOff never fails.
TEST_F(RenderStateManagerTest, StencilCountsDepthFailuresInEveryDepthState) {
  context->RSSetState(states.rasterCullNone);
  for (auto state : {&RenderStateManager::depthReadWrite, &RenderStateManager::depthReadOnly}) {
    context->OMSetDepthStencilState(states.*state, 1);
    // Depth 0 puts the quad at 0.5 behind everything, so it fails wherever depth is tested. The
    // two triangles share no pixel, so the stencil goes from 5 to 6 exactly once; replacing it
    // with the reference value would give 1.
    Clear({0, 0, 0, 0}, 0.0f, 5);
    DrawQuad({1, 1, 1, 1}, 0.5f, true);
    EXPECT_EQ(DepthWord() >> 24, 6u);
    // Starting from 0 shows the wrap: one step down gives 255, where a saturating decrement would
    // stay at 0.
    Clear({0, 0, 0, 0}, 0.0f, 0);
    DrawQuad({1, 1, 1, 1}, 0.5f, false);
    EXPECT_EQ(DepthWord() >> 24, 255u);
  }
  context->OMSetDepthStencilState(states.depthOff, 1);
  // The same clear and quad as above, but without a depth test nothing fails and the 5 stays.
  Clear({0, 0, 0, 0}, 0.0f, 5);
  DrawQuad({1, 1, 1, 1}, 0.5f, true);
  EXPECT_EQ(DepthWord() >> 24, 5u);
}

// Initialize leaves cull-back, opaque and read-write depth bound.
TEST_F(RenderStateManagerTest, InitializeBindsItsDefaults) {
  // No state is bound in this test, so the results come from what Initialize left. The culled quad
  // is drawn first, while the target still holds the clear colour to compare with.
  Clear({0.5f, 0.5f, 0.5f, 0.5f}, 1.0f);
  DrawQuad({1, 2, 3, 0.25f}, 0.5f, false);  // back face: culled
  EXPECT_EQ(Pixel(), (Float4{0.5f, 0.5f, 0.5f, 0.5f}));
  DrawQuad({1, 2, 3, 0.25f}, 0.5f, true);
  EXPECT_EQ(Pixel(), (Float4{1, 2, 3, 0.25f}));  // replaced, not blended
  EXPECT_NEAR(Depth(DepthWord()), 0.5, 1e-5);    // written
}

// Shutdown clears the nine fields and leaves the borrowed device alone; it is
// safe before Initialize and twice.
TEST_F(RenderStateManagerTest, ShutdownReleasesTheStatesOnly) {
  states.Shutdown();
  EXPECT_EQ(states.rasterCullBack, nullptr);
  EXPECT_EQ(states.blendAlpha, nullptr);
  EXPECT_EQ(states.depthOff, nullptr);
  EXPECT_EQ(states.device, device);
  states.Shutdown();
  RenderStateManager fresh;
  fresh.Shutdown();
  // Release returns the count that remains, so this pair reads it without changing it. A count of
  // 1 shows that neither the manager nor its states still hold a reference to the device.
  device->AddRef();
  EXPECT_EQ(device->Release(), 1u);
}

}  // namespace
