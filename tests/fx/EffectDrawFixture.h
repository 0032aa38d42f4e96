// A headless device with everything the effects borrow: render states, a
// texture cache, the three effect wrappers and a timer the tests drive by
// hand, plus a float colour target with depth and its read-back as a picture.
#pragma once

#include <string>

#include "base/Timer.h"
#include "fx/BillboardShader.h"
#include "fx/InstanceShader.h"
#include "fx/LineShader.h"
#include "fx/PointSpriteEffect.h"
#include "gfx/RenderStateManager.h"
#include "gfx/TextureCache.h"
#include "scene/PolyMesh.h"
#include "tests/d3d11/D3D11TestSupport.h"
#include "tools/capture/PngFile.h"

namespace fxtest {

constexpr UINT kWidth = 160;
constexpr UINT kHeight = 120;

class EffectDrawTest : public d3d11test::DeviceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Binds the target and clears it to `rgb` (alpha 1) and the depth to 1.
  void ClearTarget(float r = 0.0f, float g = 0.0f, float b = 0.0f);
  // The target as an 8-bit picture, each channel clamped to [0, 1].
  RgbImage Picture();
  // The show's projection for the target's aspect.
  D3DXMATRIX Projection() const;
  static D3DXMATRIX LookFrom(const D3DXVECTOR3& eye);
  static D3DXMATRIX Identity();
  // The sections' tumble: x first, then y at half, z at a third.
  static D3DXMATRIX Tumble(float a);
  // Hands a point-sprite effect the fixture's device, states, cache,
  // billboard renderer and timer.
  void Wire(PointSpriteEffect& effect);

  // A soft round glow, white at the centre (the tests' stand-in for the
  // sprite pictures, so that the pictures do not depend on the content).
  ID3D11ShaderResourceView* glow = nullptr;

  d3d11test::Target* target = nullptr;
  RenderStateManager renderStates;
  TextureCache textureCache;
  BillboardShader billboardShader;
  InstanceShader instanceShader;
  LineShader lineShader;
  Timer timer;
};

// Compares `image` with tests/fx/reference/<name>.png: the mean difference per
// channel must stay under 2 levels and at most 1 % of the pixels may differ by
// more than 32 levels in any channel. The image is also written to the build
// folder as <name>.png for viewing; with TESSARY_UPDATE_REFERENCES=1 in the
// environment it replaces the reference instead (and the test says so).
void ExpectMatchesReference(const RgbImage& image, const std::string& name);

// A level-1 Menger sponge one unit across: 20 cubes of a third, outward
// faces wound clockwise as seen from outside (Direct3D's front faces).
PolyMesh SpongeMesh();

// Pixels whose brightest channel exceeds `level` (0 to 255).
int LitPixels(const RgbImage& image, int level = 24);

}  // namespace fxtest
