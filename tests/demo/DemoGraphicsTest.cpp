// DemoGraphics on the headless device: what set-up creates, the frames of the
// timeline at its boundaries, the overlays' pictures, the blur composite and
// teardown after a failure at each set-up step that can fail for real.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demo/RenderTextureSizes.h"
#include "demo/ShaderSet.h"
#include "fx/Sprite.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/RenderTexture.h"
#include "platform/win32/MessageBox.h"
#include "scene/SceneLibrary.h"
#include "tests/demo/HeadlessShow.h"

namespace {

using ShowSetUp = HeadlessShow;

TEST_F(ShowSetUp, RenderTexturesAndTheQuarterSpriteTruncate) {
  ASSERT_TRUE(Start(1366, 767));
  RenderTexture* textures[] = {demo.sceneTexture,  demo.sceneTexture2, demo.halfTexture1, demo.halfTexture2,
                               demo.glowTexture1,  demo.glowTexture2,  demo.shadowTexture};
  const TargetSize expected[] = {{1366, 767}, {1366, 767}, {683, 383}, {683, 383},
                                 {341, 191},  {341, 191},  {1366, 767}};
  for (int i = 0; i < 7; ++i) {
    ASSERT_NE(textures[i], nullptr) << i;
    EXPECT_EQ(textures[i]->width, expected[i].width) << i;
    EXPECT_EQ(textures[i]->height, expected[i].height) << i;
    EXPECT_EQ(textures[i]->viewport.Width, static_cast<float>(expected[i].width)) << i;
  }
  EXPECT_EQ(demo.glowDownSprite->screenWidth, 341);
  EXPECT_EQ(demo.glowDownSprite->screenHeight, 191);
  EXPECT_EQ(std::memcmp(&demo.glowDownSprite->projection, &demo.graphicsDevice->orthoQuarterMatrix,
                        sizeof(D3DXMATRIX)),
            0);
  EXPECT_EQ(demo.compositeSprite->screenWidth, 1366);
}

TEST_F(ShowSetUp, SpritesCarryTheirInitialStateAndKeys) {
  ASSERT_TRUE(Start(320, 180));
  EXPECT_EQ(demo.radialSprite->fadeKeys.size(), 21u);
  EXPECT_EQ(demo.flashSprite->fadeKeys.size(), 9u);
  EXPECT_EQ(demo.dirtSprite->fadeKeys.size(), 3u);
  EXPECT_TRUE(demo.glowBlendSprite->fading);
  EXPECT_EQ(demo.glowBlendSprite->fadeValue, 0.75f);
  EXPECT_TRUE(demo.radialSprite->shaderFlag);
  EXPECT_FALSE(demo.flashSprite->textured);
  EXPECT_FALSE(demo.compositeSprite->textured);
  // A picture is textured exactly when its file is there.
  EXPECT_EQ(demo.radialSprite->textured, std::filesystem::exists("data/radial.png"));
  EXPECT_EQ(demo.loadingSprite->textured, std::filesystem::exists("data/loading.jpg"));
}

TEST_F(ShowSetUp, FullSpriteCornersAt1280x720) {
  ASSERT_TRUE(Start(1280, 720));
  ID3D11Device* device = demo.graphicsDevice->device;
  ID3D11DeviceContext* context = demo.graphicsDevice->context;
  D3D11_BUFFER_DESC desc{6 * kQuadVertexStride, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
  ID3D11Buffer* staging = nullptr;
  ASSERT_EQ(device->CreateBuffer(&desc, nullptr, &staging), S_OK);
  context->CopyResource(staging, demo.compositeSprite->vertexBuffer);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  ASSERT_EQ(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
  QuadVertex v[6];
  std::memcpy(v, mapped.pData, sizeof(v));
  context->Unmap(staging, 0);
  staging->Release();
  const float corners[6][2] = {{-640, 360}, {640, -360}, {-640, -360}, {-640, 360}, {640, 360}, {640, -360}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].position[0], corners[i][0]) << i;
    EXPECT_EQ(v[i].position[1], corners[i][1]) << i;
    EXPECT_EQ(v[i].position[2], 1.0f) << i;
  }
}

TEST_F(ShowSetUp, SpriteParameterWords) {
  ASSERT_TRUE(Start(320, 180));
  timer.elapsedMs = 0x2'0000'0457;
  const PostProcessRecord r = demo.glowDownSprite->MakeRecord(13);
  EXPECT_EQ(r.mode, 13);
  EXPECT_EQ(r.textured, 0);
  EXPECT_EQ(r.fading, 0);
  EXPECT_EQ(r.shaderFlag, 0);
  EXPECT_EQ(r.reserved, 0);
  EXPECT_EQ(r.screenWidth, 80);
  EXPECT_EQ(r.curveCount, 80);  // the width again, not the height (45)
  EXPECT_EQ(r.elapsedMs, 0x457);
  const PostProcessRecord radial = demo.radialSprite->MakeRecord(0);
  EXPECT_EQ(radial.fading, 1);
  EXPECT_EQ(radial.fadeValue, 1.0f);
  EXPECT_EQ(radial.shaderFlag, 1);
}

using ShowFrames = HeadlessShow;

TEST_F(ShowFrames, TimelineBoundaries) {
  ASSERT_TRUE(Start(160, 90));
  struct Case {
    std::int64_t t;
    bool goesOn;
  };
  for (const Case c : {Case{-5, true}, Case{0, true}, Case{1, true}, Case{14169, true}, Case{14170, true},
                       Case{135000, true}, Case{136000, true}, Case{136001, false}}) {
    EXPECT_EQ(FrameAt(c.t), c.goesOn) << c.t;
  }
}

TEST_F(ShowFrames, FirstEntriesFollowTheFramesThatRan) {
  ASSERT_TRUE(Start(160, 90));
  FrameAt(0);
  EXPECT_FALSE(demo.enteredSection1);
  FrameAt(1);
  EXPECT_TRUE(demo.enteredSection1);
  FrameAt(20000);
  EXPECT_TRUE(demo.enteredSection2);
  // A stall from section 2 into section 4 skips section 3 for good.
  FrameAt(56000);
  EXPECT_TRUE(demo.enteredSection4);
  EXPECT_FALSE(demo.enteredSection3);
  FrameAt(136001);
  EXPECT_FALSE(demo.enteredSection6);
}

TEST_F(ShowFrames, FlashesAreWhiteAndTheEndIsBlack) {
  ASSERT_TRUE(Start(160, 90));
  ASSERT_TRUE(FrameAt(48900));  // a beat flash at 1.5: full white
  EXPECT_GT(MeanLevel(BackBuffer()), 250.0);
  ASSERT_TRUE(FrameAt(135500));  // after the fade, before the end: nothing due
  EXPECT_EQ(MaxLevel(BackBuffer()), 0);
  ASSERT_TRUE(FrameAt(132000));  // the fade to white at 0.6
  EXPECT_GT(MeanLevel(BackBuffer()), 140.0);
  EXPECT_FALSE(FrameAt(136001));  // a cleared frame ends the show
  EXPECT_EQ(MaxLevel(BackBuffer()), 0);
}

TEST_F(ShowFrames, OverlayFadeValuesFollowTheirKeys) {
  ASSERT_TRUE(Start(160, 90));
  FrameAt(41000);
  EXPECT_FLOAT_EQ(demo.radialSprite->fadeValue, 1.1f);  // the first key wins at its end
  FrameAt(130100);
  EXPECT_NEAR(demo.flashSprite->fadeValue, 0.3f, 1e-5);  // the beat, not the fade to white
  FrameAt(200);
  EXPECT_NEAR(demo.radialSprite->fadeValue, 1.0f - 200.0f / 750.0f, 1e-5);
  // After the last key the value stays and the sprite is no longer due.
  FrameAt(110000);
  EXPECT_NEAR(demo.radialSprite->fadeValue, 1.1f * (1.0f - 200.0f / 500.0f), 1e-5);
  FrameAt(110301);
  EXPECT_NEAR(demo.radialSprite->fadeValue, 1.1f * (1.0f - 200.0f / 500.0f), 1e-5);
  EXPECT_TRUE(demo.radialSprite->fading);
  EXPECT_FALSE(demo.radialSprite->IsDue());
}

using ShowComposite = HeadlessShow;

// The spread of a point blurred by the composite tells how many passes ran:
// 32 along each axis, so its variance is 32 times that of one pass.
class ShowCompositeBlur : public HeadlessShow {
 protected:
  // Variance (in texels squared) of the alpha profile along row `y` of `t`,
  // and its centre.
  double RowVariance(RenderTexture* t, int y, double* centre) {
    ID3D11DeviceContext* context = demo.graphicsDevice->context;
    D3D11_TEXTURE2D_DESC desc{};
    t->texture->GetDesc(&desc);
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ID3D11Texture2D* staging = nullptr;
    EXPECT_EQ(demo.graphicsDevice->device->CreateTexture2D(&desc, nullptr, &staging), S_OK);
    if (staging == nullptr) return 0.0;
    context->CopyResource(staging, t->texture);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    EXPECT_EQ(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    const auto* row = reinterpret_cast<const float*>(static_cast<const char*>(mapped.pData) + y * mapped.RowPitch);
    double sum = 0, moment = 0, second = 0;
    for (int x = 0; x < t->width; ++x) {
      sum += row[x * 4 + 3];
      moment += row[x * 4 + 3] * x;
    }
    *centre = moment / sum;
    for (int x = 0; x < t->width; ++x) second += row[x * 4 + 3] * (x - *centre) * (x - *centre);
    context->Unmap(staging, 0);
    staging->Release();
    return second / sum;
  }

  // A white square on transparent black.
  void WhitePoint(RenderTexture* t, int x, int y, int size) {
    ID3D11DeviceContext* context = demo.graphicsDevice->context;
    const FLOAT black[4] = {0, 0, 0, 0};
    t->Clear(context, demo.graphicsDevice->depthStencilView, black);
    std::vector<float> block(static_cast<size_t>(size) * size * 4, 1.0f);
    D3D11_BOX box{static_cast<UINT>(x), static_cast<UINT>(y), 0, static_cast<UINT>(x + size),
                  static_cast<UINT>(y + size), 1};
    context->UpdateSubresource(t->texture, 0, &box, block.data(), static_cast<UINT>(size * 4 * sizeof(float)), 0);
  }
};

TEST_F(ShowCompositeBlur, SixtyFourPassesWidenAPointIntoAGlow) {
  ASSERT_TRUE(Start(640, 360));
  WhitePoint(demo.sceneTexture, 320, 180, 4);
  demo.BlurComposite();
  double centre = 0.0;
  const double composite = RowVariance(demo.glowTexture1, 45, &centre);
  EXPECT_NEAR(centre, 80.0, 0.6);

  // One horizontal pass over a point in the quarter target.
  ID3D11DeviceContext* context = demo.graphicsDevice->context;
  WhitePoint(demo.glowTexture1, 80, 45, 1);
  demo.glowTexture2->Bind(context, demo.graphicsDevice->depthStencilView);
  demo.glowDownSprite->texture = demo.glowTexture1->shaderResourceView;
  demo.glowDownSprite->textured = true;
  demo.glowDownSprite->Render(9);
  const double single = RowVariance(demo.glowTexture2, 45, &centre);
  ASSERT_GT(single, 0.5);
  EXPECT_NEAR(composite / single, 32.0, 1.5);
}

TEST_F(ShowComposite, LeavesTheBackBufferAndFullViewportBound) {
  ASSERT_TRUE(Start(320, 180));
  ID3D11DeviceContext* context = demo.graphicsDevice->context;
  // Start from a quarter-size target, as a section's passes might leave it.
  demo.glowTexture2->Bind(context, demo.graphicsDevice->depthStencilView);
  demo.BlurComposite();
  // A white flash drawn now must cover the whole back buffer.
  demo.flashSprite->fading = true;
  demo.flashSprite->fadeValue = 1.0f;
  demo.flashSprite->Render(0);
  const RgbImage image = BackBuffer();
  int notWhite = 0;
  for (std::uint8_t v : image.rgb) notWhite += v < 255;
  EXPECT_EQ(notWhite, 0);
}

using ShowTeardown = HeadlessShow;

void ExpectAllReleased(const DemoGraphics& d) {
  EXPECT_EQ(d.graphicsDevice, nullptr);
  EXPECT_EQ(d.renderStates, nullptr);
  EXPECT_EQ(d.textureCache, nullptr);
  EXPECT_EQ(d.shaders, nullptr);
  EXPECT_EQ(d.loadingSprite, nullptr);
  EXPECT_EQ(d.sceneTexture, nullptr);
  EXPECT_EQ(d.shadowTexture, nullptr);
  EXPECT_EQ(d.glowTexture1, nullptr);
  EXPECT_EQ(d.compositeSprite, nullptr);
  EXPECT_EQ(d.flashSprite, nullptr);
}

TEST_F(ShowTeardown, AfterASuccessfulStartUp) {
  ASSERT_TRUE(Start(320, 180));
  demo.Shutdown();
  ExpectAllReleased(demo);
  demo.Shutdown();  // a second time finds nothing to release
}

TEST_F(ShowTeardown, AfterTheDeviceFails) {
  // Wider than any texture the device can make.
  EXPECT_FALSE(Start(16385, 16));
  EXPECT_EQ(platform::LastMessage().text, L"Could not initialize Direct3D");
  EXPECT_EQ(platform::LastMessage().caption, L"Error");
  EXPECT_EQ(demo.renderStates, nullptr);
  demo.Shutdown();
  ExpectAllReleased(demo);
}

class ShowWithoutContent : public HeadlessShow {
 protected:
  // Starts the show in a scratch folder whose data/ holds the show's files
  // less those named in `leaveOut` (and the music, which the show's objects
  // never open).
  bool StartWithout(const std::set<std::string>& leaveOut, int width, int height) {
    const std::filesystem::path original = std::filesystem::current_path();
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("tessary-show-" + std::to_string(getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
    for (const auto& entry : std::filesystem::directory_iterator(original / "data")) {
      // Only the build's files: other tests keep scratch folders of their own
      // in data/ while they run.
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      if (name != "music.mp3" && leaveOut.count(name) == 0)
        std::filesystem::copy_file(entry.path(), scratch / "data" / name);
    }
    std::filesystem::current_path(scratch);
    const bool started = Start(width, height);
    std::filesystem::current_path(original);
    std::filesystem::remove_all(scratch);
    return started;
  }
};

// The pictures of the sprite table; the scenes' own textures are the scene
// loader's business.
const std::set<std::string> kSpritePictures = {"loading.jpg", "milkyred.jpg", "radial.png", "IntroOver1.png",
                                               "IntroOver2.png", "dirt-overlay.png", "greets.png", "PartOver1.png"};

TEST_F(ShowWithoutContent, MissingPicturesDrawUntextured) {
  ASSERT_TRUE(StartWithout(kSpritePictures, 160, 90));
  EXPECT_FALSE(demo.loadingSprite->textured);
  EXPECT_EQ(demo.loadingSprite->texture, nullptr);
  EXPECT_FALSE(demo.radialSprite->textured);
  EXPECT_FALSE(demo.introSprite1->textured);
  EXPECT_FALSE(demo.backgroundSprite->textured);
  // Without its picture the radial burst at t = 0 is a plain white flash.
  ASSERT_TRUE(FrameAt(0));
  EXPECT_GT(MeanLevel(BackBuffer()), 250.0);
}

TEST_F(ShowWithoutContent, TeardownAfterAShaderIsMissing) {
  // The post-process pixel shader is the last one compiled.
  EXPECT_FALSE(StartWithout({"postprocess_PS.hlsl"}, 320, 180));
  EXPECT_EQ(platform::LastMessage().caption, L"Missing Shader File");
  ASSERT_NE(demo.shaders, nullptr);
  EXPECT_NE(demo.shaders->lineShader, nullptr);
  EXPECT_TRUE(demo.shaders->postProcessShader == nullptr ||
              demo.shaders->postProcessShader->pixelShader == nullptr);
  EXPECT_EQ(demo.loadingSprite, nullptr);
  demo.Shutdown();
  ExpectAllReleased(demo);
}

TEST_F(ShowWithoutContent, TeardownAfterASceneIsMissing) {
  if (!std::filesystem::exists("data/blob.c4e")) GTEST_SKIP() << "no scenes generated";
  // The fourth scene is missing: the first three stay loaded for teardown.
  EXPECT_FALSE(StartWithout({"blob.c4e"}, 160, 90));
  EXPECT_EQ(platform::LastMessage().caption, L"blob.c4e");
  ASSERT_NE(demo.sceneLibrary, nullptr);
  EXPECT_EQ(demo.sceneLibrary->scenes.size(), 3u);
  EXPECT_NE(demo.flashSprite, nullptr);
  demo.Shutdown();
  ExpectAllReleased(demo);
  EXPECT_EQ(demo.sceneLibrary, nullptr);
}

TEST_F(ShowTeardown, AfterARenderTextureFails) {
  // A 3 x 3 screen has quarter targets of 0 x 0, which cannot be created.
  EXPECT_FALSE(Start(3, 3));
  EXPECT_NE(demo.loadingSprite, nullptr);  // the loading frame was shown
  EXPECT_NE(demo.halfTexture2, nullptr);
  EXPECT_NE(demo.glowTexture1, nullptr);
  EXPECT_EQ(demo.glowTexture1->texture, nullptr);
  EXPECT_EQ(demo.glowTexture2, nullptr);
  EXPECT_EQ(demo.compositeSprite, nullptr);
  demo.Shutdown();
  ExpectAllReleased(demo);
}

}  // namespace
