// The effects drawn on the headless device: reference pictures of the box
// particles, the bees, the swarm in mode 3 and tracer 10 half revealed, and
// the draw states the effects must leave or keep.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fx/BoxOutline.h"
#include "fx/CurveTracer.h"
#include "fx/InstanceField.h"
#include "fx/LineObject.h"
#include "fx/ParticleSystem.h"
#include "platform/crt/Rand.h"
#include "tests/fx/EffectDrawFixture.h"

namespace fxtest {
namespace {

class EffectPictures : public EffectDrawTest {
 protected:
  using EffectDrawTest::Wire;
  // Declaring this overload would hide the fixture's Wire for point-sprite effects, which is why
  // the using-declaration above brings it back in.
  void Wire(LineObject& lines) {
    lines.device = device;
    lines.context = context;
    lines.renderStates = &renderStates;
    lines.shader = &lineShader;
  }
  // A preset system born from `seed`, drawing with the test glow picture.
  bool Start(ParticleSystem& system, ParticleSettings settings, unsigned int seed) {
    settings.textureName.clear();
    Wire(system);
    // Seeding directly before Initialize makes the particles' starting state repeatable. The
    // second seeding below gives the frames a fixed start too, however many draws the set-up took.
    crt::srand(seed);
    if (!system.Initialize(settings)) return false;
    // Assigned after Initialize so that the set-up cannot replace it.
    system.texture = glow;
    crt::srand(1337);
    return true;
  }
  // Frame time and total time advance together, so effects that read either one see the same
  // steady 16 ms clock.
  void Advance() {
    timer.frameDeltaMs = 16;
    timer.elapsedMs += 16;
  }
  void BindBlend(ID3D11BlendState* state) {
    // The sample mask of all ones lets every sample through; the factor matters only to blend
    // states that use a blend factor.
    const FLOAT factor[4] = {0, 0, 0, 0};
    context->OMSetBlendState(state, factor, 0xffffffffu);
  }
};

TEST_F(EffectPictures, BoxParticlesBounceInsideTheirOutline) {
  ParticleSettings settings = ParticleSettings::LoadPreset(0);
  settings.particleCount = 3000;
  ParticleSystem system;
  ASSERT_TRUE(Start(system, settings, 42));
  LineObject lines;
  Wire(lines);
  // The outline takes its extents from the running system's settings, so the lines match the box
  // the particles bounce in.
  ASSERT_TRUE(lines.Initialize(BoxOutlinePoints(system.settings.boxHalfExtent).data(), BoxOutlineColor()));

  const D3DXMATRIX world = Tumble(0.6f), view = LookFrom({0, 0, -15}), projection = Projection();
  for (int frame = 0; frame < 90; ++frame) {
    Advance();
    // Clearing inside the loop leaves only the 90th frame in the picture, after 1440 ms of
    // simulated motion.
    ClearTarget();
    system.Render(world, view, projection);
    lines.Render(world, view, projection);
  }
  const RgbImage image = Picture();
  // A minimum of lit pixels stops an empty picture from passing, or from being accepted as a new
  // reference.
  EXPECT_GT(LitPixels(image), 800);
  ExpectMatchesReference(image, "box_particles");
  lines.Shutdown();
  system.Shutdown();
}

// Additive blending in one target in the draw order: the slices of a cloud
// add up to exactly what one draw of it adds, a short last slice included.
TEST_F(EffectPictures, ACloudDrawnInSlicesIsTheCloudDrawnAtOnce) {
  // Each call rebuilds the system from seed 7, so the two runs differ only in slice size.
  auto draw = [&](int pointsPerSlice) {
    ParticleSettings settings = ParticleSettings::LoadPreset(0);
    settings.particleCount = 3000;
    ParticleSystem system;
    EXPECT_TRUE(Start(system, settings, 7));
    billboardShader.pointsPerSlice = pointsPerSlice;
    // Cleared once before the loop, so the light of all 30 frames adds up and any difference
    // between slices accumulates with it.
    ClearTarget();
    for (int frame = 0; frame < 30; ++frame) {
      Advance();
      system.Render(Tumble(0.3f), LookFrom({0, 0, -12}), Projection());
    }
    system.Shutdown();
    return Picture();
  };
  // 1 << 30 exceeds the 3000 points and gives a single draw. 700 gives four full slices and a last
  // one of 200.
  const RgbImage whole = draw(1 << 30), sliced = draw(700);
  EXPECT_GT(LitPixels(whole), 800);
  // Compared byte for byte, without the tolerance of the reference pictures.
  EXPECT_EQ(sliced.rgb, whole.rgb);
}

TEST_F(EffectPictures, BeesDrift) {
  ParticleSystem bees;
  ASSERT_TRUE(Start(bees, ParticleSettings::LoadPreset(2), 7));
  const D3DXMATRIX view = LookFrom(bees.settings.viewPosition), projection = Projection();
  for (int frame = 0; frame < 40; ++frame) {
    Advance();
    ClearTarget();
    bees.Render(Identity(), view, projection);
  }
  const RgbImage image = Picture();
  EXPECT_GT(LitPixels(image), 1500);
  ExpectMatchesReference(image, "bees");
  bees.Shutdown();
}

TEST_F(EffectPictures, SwarmInModeThree) {
  PolyMesh mesh = SpongeMesh();
  InstanceField swarm;
  swarm.device = device;
  swarm.context = context;
  swarm.timer = &timer;
  swarm.shader = &instanceShader;
  ASSERT_TRUE(swarm.Build(mesh));
  // Three vertices per triangle, unshared: the sponge's 240 faces become 720 vertices.
  ASSERT_EQ(swarm.vertexCount, 3 * mesh.faceCount);

  // The states the scene renderer leaves behind; the swarm sets none itself.
  context->RSSetState(renderStates.rasterCullBack);
  context->OMSetDepthStencilState(renderStates.depthReadWrite, 1);
  BindBlend(renderStates.blendOpaque);

  const D3DXMATRIX world = Tumble(0.8f), view = LookFrom({0, 0, -60}), projection = Projection();
  // The clock is fixed once for all the draws in this test, so only the mode can separate the
  // first two pictures.
  timer.elapsedMs = 38000;
  ClearTarget();
  swarm.mode = 0;
  swarm.Render(world, view, projection);
  const RgbImage atRest = Picture();

  ClearTarget();
  swarm.mode = 3;
  swarm.Render(world, view, projection);
  const RgbImage image = Picture();
  EXPECT_GT(LitPixels(image), static_cast<int>(kWidth * kHeight / 10));
  EXPECT_NE(image.rgb, atRest.rgb) << "mode 3 moves the instances";
  ExpectMatchesReference(image, "swarm_mode3");

  // The light is written on every draw: a buffer spoiled in between (black
  // light from nowhere) does not show.
  D3D11_MAPPED_SUBRESOURCE mapped{};
  // Map reports success as a non-negative HRESULT. Write-discard replaces the whole buffer, so the
  // zeros below leave nothing of the earlier light.
  ASSERT_GE(context->Map(instanceShader.lightBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), 0);
  std::memset(mapped.pData, 0, sizeof(LightBuffer));
  context->Unmap(instanceShader.lightBuffer, 0);
  ClearTarget();
  swarm.Render(world, view, projection);
  EXPECT_EQ(Picture().rgb, image.rgb);
  swarm.Shutdown();
}

TEST_F(EffectPictures, TracerTenHalfRevealed) {
  CurveSettings settings = CurveSettings::LoadPreset(10);
  settings.textureName.clear();
  CurveTracer tracer;
  Wire(tracer);
  ASSERT_TRUE(tracer.Initialize(settings));
  tracer.texture = glow;

  timer.frameDeltaMs = 1000;  // 1.5 points per millisecond: half of 3000
  // Chosen as the time that drives the size wobble; it has no effect on how many points are
  // revealed.
  timer.elapsedMs = 65000;
  ClearTarget();
  tracer.Render(Tumble(0.4f), LookFrom(settings.viewPosition), Projection());
  ASSERT_EQ(tracer.activeCount, 1500);
  const RgbImage image = Picture();
  // The sprites are faint, with green ending at 0.025, so the threshold is 8 instead of the
  // default 24.
  EXPECT_GT(LitPixels(image, 8), 1500);
  ExpectMatchesReference(image, "tracer10_half");
  tracer.Shutdown();
}

TEST_F(EffectPictures, ATracerWithNothingRevealedDrawsNothing) {
  CurveTracer tracer;
  Wire(tracer);
  CurveSettings settings = CurveSettings::LoadPreset(9);
  settings.textureName.clear();
  ASSERT_TRUE(tracer.Initialize(settings));
  tracer.texture = glow;
  // SetUp left 16 ms here, which would reveal 16 points; zero keeps the count at 0.
  timer.frameDeltaMs = 0;
  ClearTarget();
  tracer.Render(Identity(), LookFrom(settings.viewPosition), Projection());
  EXPECT_EQ(tracer.activeCount, 0);
  EXPECT_EQ(LitPixels(Picture(), 0), 0);
  tracer.Shutdown();
}

TEST_F(EffectPictures, BlendModeTwoKeepsTheBoundBlendState) {
  // The same bees drawn once over a grey target under each pre-bound state.
  auto draw = [&](int blendMode, ID3D11BlendState* bound) {
    ParticleSettings settings = ParticleSettings::LoadPreset(2);
    settings.blendMode = blendMode;
    ParticleSystem bees;
    EXPECT_TRUE(Start(bees, settings, 7));
    timer.frameDeltaMs = 16;
    ClearTarget(0.3f, 0.3f, 0.3f);
    // Bound after the clear and directly before Render, so this is the state the effect finds.
    BindBlend(bound);
    bees.Render(Identity(), LookFrom(bees.settings.viewPosition), Projection());
    bees.Shutdown();
    return Picture();
  };
  // Opaque is bound beforehand on purpose: mode 1 has to replace it to produce an additive
  // picture.
  const RgbImage additive = draw(1, renderStates.blendOpaque);
  const RgbImage keptAdditive = draw(2, renderStates.blendAdditive);
  const RgbImage keptOpaque = draw(2, renderStates.blendOpaque);
  EXPECT_EQ(keptAdditive.rgb, additive.rgb) << "mode 1 binds additive blending; mode 2 kept it";
  // Kept opaque: the quads' dark corners replace the grey.
  const int grey = 77;  // 0.3 of 255
  int darker = 0;
  // Counts channels of 68 or less, a margin of 8 below the grey so that rounding is not taken for
  // darkening.
  for (std::uint8_t c : keptOpaque.rgb) darker += c + 8 < grey;
  EXPECT_GT(darker, 100);
  // One level of slack absorbs rounding in the 8-bit conversion.
  for (std::uint8_t c : additive.rgb) ASSERT_GE(c + 1, grey) << "additive never darkens";
}

TEST_F(EffectPictures, AMissingPictureIsNoFailureAndAddsNothing) {
  ParticleSettings settings = ParticleSettings::LoadPreset(2);
  settings.textureName = L"no-such-picture.png";
  ParticleSystem bees;
  // Wired by hand because Start would clear the picture name and put the glow in place.
  Wire(bees);
  ASSERT_TRUE(bees.Initialize(settings));
  EXPECT_EQ(bees.texture, nullptr);
  ClearTarget();
  bees.Render(Identity(), LookFrom(bees.settings.viewPosition), Projection());
  // Sampling an unbound texture returns zero in Direct3D 11, so the quads are drawn but add only
  // black.
  EXPECT_EQ(LitPixels(Picture(), 0), 0);
  bees.Shutdown();
}

TEST_F(EffectPictures, TheGeometryStageIsEmptyAfterABillboardDraw) {
  LineObject lines;
  Wire(lines);
  ASSERT_TRUE(lines.Initialize(BoxOutlinePoints({5, 3, 3}).data(), D3DXVECTOR4(1, 1, 1, 1)));
  const D3DXMATRIX world = Tumble(0.6f), view = LookFrom({0, 0, -15}), projection = Projection();
  ClearTarget();
  lines.Render(world, view, projection);
  const RgbImage alone = Picture();
  // Needed because two empty pictures would also compare equal at the end.
  ASSERT_GT(LitPixels(alone), 200);

  CurveTracer tracer;
  Wire(tracer);
  ASSERT_TRUE(tracer.Initialize(CurveSettings::LoadPreset(11)));
  ClearTarget();
  // The 16 ms frame reveals 16 points, so sprites really are drawn. A geometry shader left bound
  // would then process the lines that follow.
  tracer.Render(world, view, projection);
  ClearTarget();
  lines.Render(world, view, projection);
  EXPECT_EQ(Picture().rgb, alone.rgb) << "lines after sprites draw as lines alone do";
  tracer.Shutdown();
  lines.Shutdown();
}

}  // namespace
}  // namespace fxtest
