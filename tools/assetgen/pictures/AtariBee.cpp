// AtariBee.jpg: a bee in the style of an 8-bit home computer sprite, drawn on a
// 32 × 32 grid of hard pixels in a small palette and blown up four times into
// the middle of a black frame twice its size (it is drawn additively, so black
// is empty). Five hundred of them are summed over each other: the bee covers a
// quarter of its square and its inks are dark, so a crowd of them adds up to
// a swarm of bees instead of a white wall. The dark stripes and the outline
// are a deep brown, not black, so they still read when added.
#include <array>
#include <cmath>

#include "tools/assetgen/pictures/ColorRamp.h"
#include "tools/assetgen/pictures/Recipes.h"

namespace assetgen::pictures {
namespace {

constexpr int kGrid = 32, kScale = 4, kFrame = 256;

enum Ink : uint8_t { kNone, kOutline, kStripe, kYellow, kAmber, kFuzz, kHead, kEye, kShine, kWing, kWingEdge, kSting };

Vec3 InkColor(Ink ink) {
  switch (ink) {
    case kOutline: return Rgb8(84, 36, 7);
    case kStripe: return Rgb8(56, 27, 8);
    case kYellow: return Rgb8(240, 182, 22);
    case kAmber: return Rgb8(222, 118, 13);
    case kFuzz: return Rgb8(235, 156, 44);
    case kHead: return Rgb8(105, 50, 14);
    case kEye: return Rgb8(50, 80, 200);
    case kShine: return Rgb8(235, 235, 225);
    case kWing: return Rgb8(60, 78, 110);
    case kWingEdge: return Rgb8(55, 84, 165);
    case kSting: return Rgb8(170, 160, 140);
    default: return {0, 0, 0};
  }
}

using Grid = std::array<std::array<Ink, kGrid>, kGrid>;

bool InEllipse(int x, int y, float cx, float cy, float rx, float ry) {
  float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
  return dx * dx + dy * dy <= 1.0f;
}

void Line(Grid& g, int x0, int y0, int x1, int y1, Ink ink) {
  int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    int x = x0 + (x1 - x0) * i / std::max(steps, 1), y = y0 + (y1 - y0) * i / std::max(steps, 1);
    g[y][x] = ink;
  }
}

Grid DrawBee() {
  Grid g{};
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      // Wings first, so the body overlaps them.
      // Two wings, the near one drawn over the far one, each with its edge.
      if (InEllipse(x, y, 13.0f, 9.5f, 5.6f, 3.9f)) g[y][x] = InEllipse(x, y, 13.0f, 9.5f, 4.4f, 2.8f) ? kWing : kWingEdge;
      if (InEllipse(x, y, 20.0f, 7.5f, 4.8f, 3.6f)) g[y][x] = InEllipse(x, y, 20.0f, 7.5f, 3.6f, 2.5f) ? kWing : kWingEdge;
      if (InEllipse(x, y, 13.0f, 19.5f, 8.6f, 6.4f))  // abdomen with three stripes
        g[y][x] = ((x - 6) / 3) % 2 == 0 && x >= 6 && x < 20 ? kStripe : kYellow;
      if (InEllipse(x, y, 21.8f, 17.8f, 4.2f, 4.4f)) g[y][x] = (x + y) % 3 == 0 ? kFuzz : kAmber;  // thorax
      if (InEllipse(x, y, 26.8f, 18.2f, 3.3f, 3.4f)) g[y][x] = kHead;
    }
  g[17][27] = kEye;
  g[17][28] = kEye;
  g[18][28] = kEye;
  g[16][28] = kShine;
  g[15][14] = kShine;  // light on the abdomen
  g[16][11] = kShine;
  Line(g, 27, 15, 28, 10, kOutline);  // antennae
  Line(g, 28, 15, 29, 11, kOutline);
  g[9][28] = kAmber;
  g[10][29] = kAmber;
  g[19][3] = kSting;
  g[19][4] = kSting;
  g[20][4] = kSting;
  for (int x : {11, 15, 19}) Line(g, x, 26, x - 1, 28, kOutline);  // legs

  // A one-pixel outline around everything, as sprites had.
  Grid out = g;
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      if (g[y][x] != kNone) continue;
      for (int d = 0; d < 4; ++d) {
        int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
        if (nx < 0 || ny < 0 || nx >= kGrid || ny >= kGrid) continue;
        Ink n = g[ny][nx];
        if (n != kNone && n != kOutline && n != kWing && n != kWingEdge) out[y][x] = kOutline;
      }
    }
  return out;
}

}  // namespace

std::vector<PictureFile> DrawAtariBee() {
  Grid g = DrawBee();
  Image im(kFrame, kFrame, {0, 0, 0, 1});
  constexpr int kMargin = (kFrame - kGrid * kScale) / 2;
  for (int y = 0; y < kGrid * kScale; ++y)
    for (int x = 0; x < kGrid * kScale; ++x)
      im.at(kMargin + x, kMargin + y) = Opaque(InkColor(g[y / kScale][x / kScale]));
  return {{"AtariBee.jpg", FileKind::Jpeg, std::move(im), {}}};
}

}  // namespace assetgen::pictures
