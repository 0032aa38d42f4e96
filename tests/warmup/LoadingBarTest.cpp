// The loading picture's progress bar, read back from the back buffer: a fill
// as long as the progress from the bar's left end, the track's colour after
// it, and the picture around the bar untouched by it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "demo/LoadingBar.h"
#include "tests/demo/HeadlessShow.h"

namespace {

constexpr int kWidth = 320, kHeight = 180;

struct Rgb {
  int r, g, b;
};
Rgb At(const RgbImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[std::size_t(y * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}
bool Near(Rgb c, const float colour[4]) {
  auto level = [](float v) { return int(v * 255.0f + 0.5f); };
  return std::abs(c.r - level(colour[0])) <= 3 && std::abs(c.g - level(colour[1])) <= 3 &&
         std::abs(c.b - level(colour[2])) <= 3;
}

class LoadingBarTest : public HeadlessShow {};

TEST_F(LoadingBarTest, TheFillIsAsLongAsTheProgressAndTouchesNothingElse) {
  ASSERT_TRUE(Start(kWidth, kHeight));
  const SpriteCorners track = LoadingBarTrack();
  const float left = track.p[0][0] * kWidth / 100.0f, right = track.p[1][0] * kWidth / 100.0f;
  const int row = int((track.p[0][1] + track.p[2][1]) / 2.0f * kHeight / 100.0f);
  const int top = int(track.p[0][1] * kHeight / 100.0f) - 1, bottom = int(track.p[2][1] * kHeight / 100.0f) + 1;

  RgbImage empty;
  for (float progress : {0.0f, 0.25f, 0.5f, 1.0f}) {
    demo.ShowLoadingFrame(progress);
    const RgbImage image = BackBuffer();
    ASSERT_EQ(image.width, kWidth);
    if (const char* build = std::getenv("TESSARY_BUILD_DIR"))
      WritePng(std::string(build) + "/loading_bar_" + std::to_string(int(progress * 100)) + ".png", image);
    int fill = 0, trackPixels = 0, other = 0;
    for (int x = 0; x < kWidth; ++x) {
      const Rgb c = At(image, x, row);
      const bool inBar = x + 0.5f > left && x + 0.5f < right;
      if (!inBar) continue;
      if (Near(c, kLoadingBarFillColour))
        ++fill;
      else if (Near(c, kLoadingBarTrackColour))
        ++trackPixels;
      else
        ++other;
    }
    const float length = (right - left) * progress;
    EXPECT_NEAR(fill, length, 1.5) << "progress " << progress;
    EXPECT_NEAR(trackPixels, (right - left) - length, 1.5) << "progress " << progress;
    EXPECT_EQ(other, 0) << "progress " << progress;
    // Away from the bar the picture is the same whatever the progress.
    if (empty.rgb.empty()) {
      empty = image;
      continue;
    }
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (y >= top && y <= bottom && x >= int(left) - 1 && x <= int(right) + 1) continue;
        const Rgb a = At(image, x, y), b = At(empty, x, y);
        changed += a.r != b.r || a.g != b.g || a.b != b.b;
      }
    EXPECT_EQ(changed, 0) << "progress " << progress;
  }
  // The picture itself is there: the loading frame is not black around the bar.
  EXPECT_GT(MeanLevel(empty), 5.0);
}

TEST(LoadingBarGeometry, TheFillGrowsFromTheLeftEndAndStaysInTheTrack) {
  const SpriteCorners track = LoadingBarTrack();
  for (float p : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) {
    const SpriteCorners fill = LoadingBarFill(p);
    const float expected = std::min(std::max(p, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(fill.p[0][0], track.p[0][0]);
    EXPECT_FLOAT_EQ(fill.p[1][0] - fill.p[0][0], (track.p[1][0] - track.p[0][0]) * expected) << p;
    EXPECT_FLOAT_EQ(fill.p[0][1], track.p[0][1]);
    EXPECT_FLOAT_EQ(fill.p[2][1], track.p[2][1]);
  }
}

}  // namespace
