// The scenes as the capture tool's preview draws them (the show's scene
// renderer and shader): two moments of each, small, compared with the
// committed pictures in tests/scenes_content/reference/ within a tolerance.
// The pictures of a run go next to the build (TESSARY_BUILD_DIR) for a look;
// TESSARY_UPDATE_REFERENCES=1 writes them over the references.
// Also: the blob's shadow falls on the floor, and the preview refuses what a
// scene does not have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "tests/support/ReferenceImage.h"
#include "tools/capture/ScenePreview.h"

namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 108;

struct Moment {
  const char* scene;
  int camera;
  std::int64_t timeMs;
};

const Moment kMoments[] = {
    {"jupiter", 0, 800},  {"jupiter", 6, 12000}, {"greeble", 0, 2000}, {"greeble", 3, 5000},
    {"blob", 1, 500},     {"blob", 3, 2500},     {"alien", 0, 15000},  {"alien", 1, 4000},
    {"balls", 0, 1000},   {"balls", 2, 6000},
};

std::string Name(const Moment& m) {
  return std::string(m.scene) + "_cam" + std::to_string(m.camera) + "_" + std::to_string(m.timeMs);
}

RgbImage Render(const Moment& m, int shadows = -1) {
  ScenePreviewRequest request;
  request.scene = m.scene;
  request.camera = m.camera;
  request.timeMs = m.timeMs;
  request.width = kWidth;
  request.height = kHeight;
  request.shadows = shadows;
  RgbImage image;
  std::string error;
  EXPECT_TRUE(RenderScenePreview(request, image, error)) << error;
  return image;
}

double Luma(const RgbImage& image, std::size_t pixel) {
  const std::uint8_t* p = &image.rgb[pixel * 3];
  return (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0;
}

class ScenePreviewReference : public testing::TestWithParam<Moment> {};

TEST_P(ScenePreviewReference, MatchesTheReferencePicture) {
  const Moment& m = GetParam();
  const RgbImage image = Render(m);
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);

  // Lit and on screen: not a black frame and not a blown-out one.
  double mean = 0.0;
  std::size_t lit = 0;
  const std::size_t pixels = static_cast<std::size_t>(kWidth) * kHeight;
  for (std::size_t i = 0; i < pixels; ++i) {
    mean += Luma(image, i) / pixels;
    lit += Luma(image, i) > 0.08 ? 1 : 0;
  }
  EXPECT_GT(lit, pixels / 20) << Name(m);
  EXPECT_LT(mean, 0.7) << Name(m);

  const char* buildDir = std::getenv("TESSARY_BUILD_DIR");
  const std::filesystem::path outDir =
      (buildDir ? std::filesystem::path(buildDir) : std::filesystem::temp_directory_path()) / "scenes_content";
  std::filesystem::create_directories(outDir);
  EXPECT_TRUE(WritePng((outDir / (Name(m) + ".png")).string(), image));
  // Within 2 levels on average, under 0.5 % of the values more than 40 off.
  ExpectLikeReference(image, "tests/scenes_content/reference/" + Name(m) + ".png",
                      {.meanLevels = 2.0, .farLevels = 40, .farShare = 1.0 / 200}, Name(m));
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScenePreviewReference, testing::ValuesIn(kMoments),
                         [](const testing::TestParamInfo<Moment>& info) { return Name(info.param); });

TEST(ScenePreview, TheBlobsShadowFallsOnTheFloor) {
  // With the shadow map the floor darkens under and beside the blob, in the
  // lower half of the picture (the floor), and nowhere brightens.
  const Moment m{"blob", 1, 500};
  const RgbImage lit = Render(m, 0);
  const RgbImage shadowed = Render(m, 1);
  ASSERT_EQ(lit.rgb.size(), shadowed.rgb.size());
  std::size_t darker = 0, darkerBelow = 0, brighter = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
      const double d = Luma(lit, i) - Luma(shadowed, i);
      if (d > 0.06) {
        ++darker;
        darkerBelow += y > kHeight / 2 ? 1 : 0;
      }
      brighter += d < -0.02 ? 1 : 0;
    }
  EXPECT_GT(darker, static_cast<std::size_t>(kWidth * kHeight / 50));
  EXPECT_GT(darkerBelow * 2, darker);
  EXPECT_EQ(brighter, 0u);
}

TEST(ScenePreview, TheBallsLeaveTheMiddleOpen) {
  // The bees fly in the middle of the picture: the balls cover little of its
  // middle 40 % x 40 % in the two shots over the bees. (The greetings shot
  // keeps its balls to the left half over a backdrop; see BallsFraming.)
  for (const Moment& m : {Moment{"balls", 0, 2000}, Moment{"balls", 1, 4000}}) {
    const RgbImage image = Render(m);
    std::size_t covered = 0, total = 0;
    for (int y = kHeight * 3 / 10; y < kHeight * 7 / 10; ++y)
      for (int x = kWidth * 3 / 10; x < kWidth * 7 / 10; ++x, ++total)
        covered += Luma(image, static_cast<std::size_t>(y) * kWidth + x) > 0.08 ? 1 : 0;
    EXPECT_LT(covered * 5, total) << Name(m);
  }
}

TEST(ScenePreview, RefusesCamerasAndTimesTheSceneDoesNotHave) {
  ScenePreviewRequest request;
  request.width = 32;
  request.height = 32;
  RgbImage image;
  std::string error;
  request.scene = "blob";
  request.camera = 9;
  EXPECT_FALSE(RenderScenePreview(request, image, error));
  EXPECT_NE(error.find("cameras"), std::string::npos) << error;
  request.camera = 0;
  request.timeMs = 4000;  // the blob's loop is 4000 ms
  EXPECT_FALSE(RenderScenePreview(request, image, error));
  EXPECT_NE(error.find("4000"), std::string::npos) << error;
  request.timeMs = 0;
  request.scene = "../blob";
  EXPECT_FALSE(RenderScenePreview(request, image, error));
  request.scene = "nosuchscene";
  EXPECT_FALSE(RenderScenePreview(request, image, error));
  EXPECT_TRUE(image.rgb.empty());
}

}  // namespace
