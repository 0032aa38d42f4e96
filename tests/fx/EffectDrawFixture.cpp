/*
 * Builds the device objects the effect tests draw with, and turns what they draw into pictures
 * that can be checked. SetUp creates the target, the render states, the shader wrappers and the
 * glow in that order, and TearDown releases them before the base class drops the device. A test
 * wires an effect to these shared objects, clears the target, renders and then calls Picture to
 * read the result back. That picture goes to LitPixels for a coarse check that something was drawn
 * and to ExpectMatchesReference for the detailed one.
 */
#include "tests/fx/EffectDrawFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fx/MengerLayout.h"
#include "tests/support/ReferenceImage.h"

namespace fxtest {

namespace {

ID3D11ShaderResourceView* MakeGlowTexture(ID3D11Device* device) {
  constexpr int kSize = 32;
  std::vector<std::uint8_t> texels(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Samples at texel centres, mapped to -1..1. The four middle texels lie 0.044 from the
      // centre and get 255 * 0.956² = 232, while distances of 1 or more, such as the corners, give
      // 0.
      const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f, dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
      const float fall = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      const auto v = static_cast<std::uint8_t>(255.0f * fall * fall);
      std::uint8_t* t = &texels[(y * kSize + x) * 4];
      t[0] = t[1] = t[2] = v;
      // Alpha is full everywhere, so the black corners are opaque and darken the target when a
      // quad is drawn without additive blending.
      t[3] = 255;
    }
  }
  D3D11_TEXTURE2D_DESC desc{};
  desc.Width = desc.Height = kSize;
  desc.MipLevels = desc.ArraySize = 1;
  desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  desc.SampleDesc.Count = 1;
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
  D3D11_SUBRESOURCE_DATA data{texels.data(), kSize * 4, 0};
  ID3D11Texture2D* texture = nullptr;
  if (device->CreateTexture2D(&desc, &data, &texture) < 0) return nullptr;
  ID3D11ShaderResourceView* view = nullptr;
  device->CreateShaderResourceView(texture, nullptr, &view);
  // The view keeps its own reference to the texture, so the local one can go. If creating the view
  // fails, null is returned and SetUp's assertion catches it.
  texture->Release();
  return view;
}

// Without TESSARY_BUILD_DIR the prefix is empty and pictures land in the working directory.
std::string BuildFolder() {
  const char* dir = std::getenv("TESSARY_BUILD_DIR");
  return dir ? std::string(dir) + "/" : std::string();
}

}  // namespace

void EffectDrawTest::SetUp() {
  DeviceTest::SetUp();
  ASSERT_NE(device, nullptr);
  // A float target keeps additive sums above 1 and small contributions unrounded; clamping to 8
  // bits happens only in Picture.
  target = &MakeTarget(kWidth, kHeight, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  ASSERT_TRUE(renderStates.Initialize(device, context));
  textureCache.device = device;
  // The casts give the list a single element type, which the braced range needs. Attach comes
  // before the Initialize calls below because it supplies the device and context.
  for (ShaderWrapper* wrapper : {static_cast<ShaderWrapper*>(&billboardShader),
                                 static_cast<ShaderWrapper*>(&instanceShader), static_cast<ShaderWrapper*>(&lineShader)}) {
    wrapper->Attach(nullptr, device, context, &timer);
  }
  ASSERT_TRUE(billboardShader.Initialize());
  ASSERT_TRUE(instanceShader.Initialize());
  ASSERT_TRUE(lineShader.Initialize());
  glow = MakeGlowTexture(device);
  ASSERT_NE(glow, nullptr);
  timer.frameDeltaMs = 16;
  timer.elapsedMs = 0;
}

// Google Test calls this even when SetUp stopped at a failed assertion, so glow may still be null
// here.
void EffectDrawTest::TearDown() {
  if (glow) glow->Release();
  glow = nullptr;
  lineShader.Shutdown();
  instanceShader.Shutdown();
  billboardShader.Shutdown();
  textureCache.Shutdown();
  renderStates.Shutdown();
  DeviceTest::TearDown();
}

void EffectDrawTest::ClearTarget(float r, float g, float b) {
  Bind(*target);
  const FLOAT colour[4] = {r, g, b, 1.0f};
  context->ClearRenderTargetView(target->view, colour);
  context->ClearDepthStencilView(target->depthView, D3D11_CLEAR_DEPTH, 1.0f, 0);
}

RgbImage EffectDrawTest::Picture() {
  const std::vector<d3d11test::Float4> texels = ReadFloat4(target->texture);
  RgbImage image;
  image.width = static_cast<int>(kWidth);
  image.height = static_cast<int>(kHeight);
  image.rgb.reserve(texels.size() * 3);
  for (const d3d11test::Float4& t : texels) {
    for (int c = 0; c < 3; ++c) {
      // Halves round away from zero: 0.3 gives 76.5 and is stored as 77. Alpha is dropped.
      image.rgb.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(t[c], 0.0f, 1.0f) * 255.0f)));
    }
  }
  return image;
}

D3DXMATRIX EffectDrawTest::Projection() const {
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 10000.0f);
  return projection;
}

// The eye must not lie on the y axis, where the view direction would be parallel to the up vector
// and the matrix would degenerate.
D3DXMATRIX EffectDrawTest::LookFrom(const D3DXVECTOR3& eye) {
  const D3DXVECTOR3 at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  return view;
}

// Vectors are rows in D3DX, so the leftmost factor acts first. Tumble(0.6f) turns 0.6 about x,
// then 0.3 about y, then 0.2 about z.
D3DXMATRIX EffectDrawTest::Tumble(float a) {
  D3DXMATRIX rx, ry, rz, xy, world;
  D3DXMatrixRotationX(&rx, a);
  D3DXMatrixRotationY(&ry, a * 0.5f);
  D3DXMatrixRotationZ(&rz, a / 3.0f);
  D3DXMatrixMultiply(&xy, &rx, &ry);
  D3DXMatrixMultiply(&world, &xy, &rz);
  return world;
}

void EffectDrawTest::Wire(PointSpriteEffect& effect) {
  effect.device = device;
  effect.context = context;
  effect.renderStates = &renderStates;
  effect.textureCache = &textureCache;
  effect.billboardShader = &billboardShader;
  effect.timer = &timer;
}

D3DXMATRIX EffectDrawTest::Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

// A level-1 Menger sponge one unit across: 20 cubes of a third, outward
// faces wound clockwise as seen from outside (Direct3D's front faces).
PolyMesh SpongeMesh() {
  // h is half the edge of one small cube. Each face gets four corners of its own, so 20 cubes
  // yield 480 vertices and 240 triangles, including faces where two cubes touch.
  PolyMesh mesh;
  const float h = 1.0f / 6.0f;
  for (int cell = 0; cell < kMengerCellsPerLevel; ++cell) {
    const D3DXVECTOR3 centre = MengerOffset(cell) / 3.0f;
    for (int axis = 0; axis < 3; ++axis) {
      for (float side : {-1.0f, 1.0f}) {
        D3DXVECTOR3 n, u, v;
        n[axis] = side;
        u[(axis + 1) % 3] = h;
        v[(axis + 2) % 3] = h;
        const D3DXVECTOR3 c = centre + n * h;
        D3DXVECTOR3 quad[4] = {c - u - v, c - u + v, c + u + v, c + u - v};
        D3DXVECTOR3 e1 = quad[1] - quad[0], e2 = quad[2] - quad[0], cross;
        D3DXVec3Cross(&cross, &e1, &e2);
        // Exchanging corners 1 and 3 reverses the winding. For the +x face e1 points along z and
        // e2 along y + z, so the cross product points to -x, against the normal, and the swap
        // happens; the -x face already agrees and stays as it is.
        if (D3DXVec3Dot(&cross, &n) < 0) std::swap(quad[1], quad[3]);
        const auto base = static_cast<std::int32_t>(mesh.vertices.size());
        for (const D3DXVECTOR3& p : quad) mesh.vertices.push_back({p.x, p.y, p.z});
        mesh.faces.push_back({{base, base + 1, base + 2}});
        mesh.faces.push_back({{base, base + 2, base + 3}});
      }
    }
  }
  mesh.vertexCount = static_cast<std::int32_t>(mesh.vertices.size());
  mesh.faceCount = static_cast<std::int32_t>(mesh.faces.size());
  return mesh;
}

void ExpectMatchesReference(const RgbImage& image, const std::string& name) {
  const std::string referencePath = "tests/fx/reference/" + name + ".png";
  // Written before the comparison so that the picture is there to look at when the comparison
  // fails.
  WritePng(BuildFolder() + name + ".png", image);
  // A true result means the reference was rewritten. GTEST_SKIP returns from this function only,
  // so the caller still runs its remaining steps, including Shutdown. The 1 % share allows 192 of
  // the 19200 pixels to be far off.
  if (ExpectLikeReference(image, referencePath, {.meanLevels = 2.0, .farLevels = 32, .farShare = 0.01, .farPixels = true},
                          name))
    GTEST_SKIP() << "reference " << referencePath << " rewritten";
}

int LitPixels(const RgbImage& image, int level) {
  int lit = 0;
  for (std::size_t p = 0; p + 2 < image.rgb.size(); p += 3) {
    // The comparison is strict, so level 0 counts every pixel that is not fully black.
    lit += std::max({image.rgb[p], image.rgb[p + 1], image.rgb[p + 2]}) > level;
  }
  return lit;
}

}  // namespace fxtest
