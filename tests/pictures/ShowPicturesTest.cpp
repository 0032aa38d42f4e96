// What the show's own pictures must look like to do their job on screen:
// additive sprites are black at their edges, overlays are transparent where
// they show nothing, the beat flash fades outward, the sky is dark and red with
// cold stars, the title screen carries its name.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/pictures/PictureLoad.h"

namespace picture_tests {
namespace {

Decoded Load(const std::string& name) {
  Decoded p;
  std::string error;
  EXPECT_TRUE(DecodePicture(DataPath(name), p, &error)) << name << ": " << error;
  return p;
}

float Luma(const Decoded& p, int x, int y) {
  return 0.2126f * p.unit(x, y, 0) + 0.7152f * p.unit(x, y, 1) + 0.0722f * p.unit(x, y, 2);
}

// Sprites drawn additively: black in a frame at the border (no quad edges
// show), bright in the middle.
TEST(AdditiveSpriteTest, BlackAtTheBorderBrightInside) {
  for (const char* name : {"particletexture.jpg", "AtariBee.jpg", "acid.jpg"}) {
    Decoded p = Load(name);
    ASSERT_FALSE(p.pixels.empty());
    float border = 0, inside = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        bool frame = x < 3 || y < 3 || x >= p.width - 3 || y >= p.height - 3;
        if (frame) border = std::max(border, Luma(p, x, y));
        else inside = std::max(inside, Luma(p, x, y));
      }
    EXPECT_LT(border, 0.05f) << name;
    EXPECT_GT(inside, 0.7f) << name;
  }
}

TEST(FireParticleTest, OpaqueFlameInsideTransparentBorder) {
  Decoded p = Load("fireparticle.png");
  ASSERT_EQ(p.channels, 4);
  int borderMax = 0;
  for (int i = 0; i < p.width; ++i)
    borderMax = std::max({borderMax, int(p.at(i, 0, 3)), int(p.at(i, p.height - 1, 3)), int(p.at(0, i, 3)),
                          int(p.at(p.width - 1, i, 3))});
  EXPECT_EQ(borderMax, 0);
  EXPECT_GT(p.at(p.width / 2, p.height / 2, 3), 200);
  // A flame: red clearly above blue where it is dense.
  EXPECT_GT(p.at(p.width / 2, p.height / 2, 0), p.at(p.width / 2, p.height / 2, 2) + 40);
}

TEST(RadialBurstTest, AlphaFallsOffOutward) {
  Decoded p = Load("radial.png");
  ASSERT_EQ(p.channels, 4);
  float cx = p.width / 2.0f, cy = p.height / 2.0f, half = p.height / 2.0f;
  std::vector<double> sum(6), count(6);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      float r = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / half;  // 0 at the centre, 1 at the top edge
      int ring = int(r / 0.25f);
      if (ring < 6) sum[ring] += p.unit(x, y, 3), count[ring] += 1;
    }
  EXPECT_GT(sum[0] / count[0], 0.9);
  for (int i = 1; i < 6; ++i) EXPECT_LT(sum[i] / count[i], sum[i - 1] / count[i - 1]) << "ring " << i;
  EXPECT_LT(p.at(0, 0, 3), 13) << "the corners let the scene through";
}

// Title overlays: transparent where there is no lettering, with lettering.
TEST(TitleOverlayTest, LetteringOnTransparency) {
  for (const char* name : {"IntroOver1.png", "IntroOver2.png", "PartOver1.png", "greets.png"}) {
    Decoded p = Load(name);
    ASSERT_EQ(p.channels, 4) << name;
    size_t clear = 0, ink = 0, n = size_t(p.width) * p.height;
    int left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        int a = p.at(x, y, 3);
        clear += a < 5;
        ink += a > 230;
        if (a > 230) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                     bottom = std::max(bottom, y);
      }
    EXPECT_GT(double(clear) / n, 0.6) << name;
    // Lettering keeps a 5 % title-safe margin on every side.
    EXPECT_GE(left, p.width / 20) << name;
    EXPECT_LT(right, p.width - p.width / 20) << name;
    EXPECT_GE(top, p.height / 20) << name;
    EXPECT_LT(bottom, p.height - p.height / 20) << name;
    EXPECT_GT(ink, 2000u) << name << " has too little lettering";
    for (int c : {0, 3}) EXPECT_EQ(p.at(c * 10, c * 10, 3), 0) << name << " corner";
  }
}

// One still frame of film dirt, held over whole sections: it must read as
// dirt on the film, so it gathers at the gate (a shadow along the edges, dust
// towards them) and leaves the middle of the picture nearly clean.
TEST(DirtOverlayTest, DirtGathersAtTheGateAndLeavesTheMiddleClean) {
  Decoded p = Load("dirt-overlay.png");
  ASSERT_EQ(p.channels, 4);
  size_t clear = 0, marks = 0, middle = 0, outer = 0, bright = 0, dark = 0, n = size_t(p.width) * p.height;
  double edgeAlpha = 0;
  size_t edgePixels = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      int a = p.at(x, y, 3);
      clear += a < 5;
      if (x < 6 || y < 6 || x >= p.width - 6 || y >= p.height - 6) {
        edgeAlpha += a;
        ++edgePixels;
      }
      if (a > 120) {
        ++marks;
        (p.at(x, y, 0) > 128 ? bright : dark)++;
        const bool inMiddle = x > p.width / 4 && x < p.width * 3 / 4 && y > p.height / 4 && y < p.height * 3 / 4;
        const int border = std::min(p.width, p.height) / 8;
        const bool inOuter = x < border || y < border || x >= p.width - border || y >= p.height - border;
        middle += inMiddle;
        outer += inOuter;
      }
    }
  EXPECT_GT(double(clear) / n, 0.9);
  EXPECT_GT(marks, 150u);
  EXPECT_GT(bright, 20u) << "some dirt is light";
  EXPECT_GT(dark, 30u) << "some dirt is dark";
  // Marks lie denser in the band along the edges than in the middle quarter.
  const double border = std::min(p.width, p.height) / 8.0;
  const double outerArea = double(n) - (p.width - 2 * border) * (p.height - 2 * border);
  EXPECT_GT(outer / outerArea, 2.0 * (middle / (n / 4.0)));
  EXPECT_GT(edgeAlpha / edgePixels, 20.0) << "the gate's shadow";
}

TEST(MilkyRedTest, DarkRedSkyWithColdStars) {
  Decoded p = Load("milkyred.jpg");
  ASSERT_EQ(p.channels, 3);
  double r = 0, g = 0, b = 0;
  int coldStars = 0, blackish = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      r += p.unit(x, y, 0), g += p.unit(x, y, 1), b += p.unit(x, y, 2);
      if (Luma(p, x, y) > 0.6f && p.at(x, y, 2) >= p.at(x, y, 0)) ++coldStars;
      if (Luma(p, x, y) < 0.03f) ++blackish;
    }
  double n = double(p.width) * p.height;
  EXPECT_LT((0.2126 * r + 0.7152 * g + 0.0722 * b) / n, 0.2) << "a background, not a light source";
  EXPECT_GT(r, 2.0 * b) << "the Milky Way is red";
  EXPECT_GT(coldStars, 100) << "cold blue-white stars";
  EXPECT_GT(blackish / n, 0.2) << "black space around the band";
}

TEST(LoadingScreenTest, NameBrightInTheMiddleCornersDark) {
  Decoded p = Load("loading.jpg");
  ASSERT_EQ(p.channels, 3);
  int bright = 0;
  for (int y = p.height * 2 / 5; y < p.height * 3 / 5; ++y)
    for (int x = p.width / 5; x < p.width * 4 / 5; ++x) bright += Luma(p, x, y) > 0.8f;
  EXPECT_GT(bright, 3000) << "the name is set in the middle";
  for (int corner = 0; corner < 4; ++corner) {
    int x = corner & 1 ? p.width - 5 : 4, y = corner & 2 ? p.height - 5 : 4;
    EXPECT_LT(Luma(p, x, y), 0.1f) << "corner " << corner;
  }
}

}  // namespace
}  // namespace picture_tests
