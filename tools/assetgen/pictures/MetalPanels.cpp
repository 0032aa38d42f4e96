// metalpanels.jpg, its normal and height maps, and windowlights.jpg: the hull
// of the greeble megastructure (tiles). The square is cut recursively into
// panels on a 16-pixel grid; panels are raised plates with bevelled seams,
// some inset, some with vents, some with rows of windows. windowlights.jpg is
// the luminance of the same layout: most windows lit warm, some cold
// blue-white, some dark.
#include <cmath>

#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Random.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/SurfaceMaps.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {
namespace {

constexpr int kSize = 512, kUnit = 16;

enum class Feature { Plain, Inset, Vents, Windows };

struct Panel {
  int x0, y0, x1, y1;  // pixels, exclusive end
  Feature feature;
  float tint;
  uint32_t id;
};

void Split(Random& rng, int x0, int y0, int x1, int y1, std::vector<Panel>& out) {
  int w = (x1 - x0) / kUnit, h = (y1 - y0) / kUnit;
  bool canSplitX = w >= 4, canSplitY = h >= 4;
  bool stop = (w <= 6 && h <= 6 && rng.Chance(0.5f)) || (!canSplitX && !canSplitY);
  if (!stop) {
    bool alongX = canSplitX && (!canSplitY || (w > h ? rng.Chance(0.75f) : rng.Chance(0.25f)));
    if (alongX) {
      int cut = x0 + kUnit * (2 + rng.Below(w - 3));
      Split(rng, x0, y0, cut, y1, out);
      Split(rng, cut, y0, x1, y1, out);
    } else {
      int cut = y0 + kUnit * (2 + rng.Below(h - 3));
      Split(rng, x0, y0, x1, cut, out);
      Split(rng, x0, cut, x1, y1, out);
    }
    return;
  }
  float pick = rng.Unit();
  Feature f = pick < 0.35f ? Feature::Plain : pick < 0.55f ? Feature::Inset : pick < 0.7f ? Feature::Vents : Feature::Windows;
  if (f == Feature::Windows && h < 2) f = Feature::Plain;
  out.push_back({x0, y0, x1, y1, f, rng.Unit(), rng.Next()});
}

}  // namespace

std::vector<PictureFile> DrawMetalPanels() {
  Random rng(0x9a11e1);
  std::vector<Panel> panels;
  Split(rng, 0, 0, kSize, kSize, panels);

  Field height(kSize, kSize);
  Image color(kSize, kSize), lights(kSize, kSize, {0, 0, 0, 1});
  for (const Panel& p : panels) {
    int pw = p.x1 - p.x0, ph = p.y1 - p.y0;
    for (int y = p.y0; y < p.y1; ++y)
      for (int x = p.x0; x < p.x1; ++x) {
        float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
        int lx = x - p.x0, ly = y - p.y0;
        float edge = float(std::min(std::min(lx, pw - 1 - lx), std::min(ly, ph - 1 - ly)));
        float h = 0.25f + 0.45f * SmoothStep(0.5f, 4.0f, edge);  // seam and bevel
        Vec3 metal = Mix(Vec3{0.20f, 0.21f, 0.23f}, Vec3{0.30f, 0.25f, 0.21f}, p.tint);
        float lit = 0;  // luminance of a window here
        Vec3 windowColor{0, 0, 0};
        switch (p.feature) {
          case Feature::Inset:
            if (edge > 10) h -= 0.18f * SmoothStep(10.0f, 13.0f, edge);
            break;
          case Feature::Vents:
            if (edge > 8 && (ly % 8) < 4) h -= 0.25f, metal = metal * 0.4f;
            break;
          case Feature::Windows: {
            // Windows of 8 × 5 pixels on a 12 × 10 pitch, inside a margin.
            int wx = (lx - 6) % 12, wy = (ly - 6) % 10;
            if (lx >= 6 && ly >= 6 && lx < pw - 6 && ly < ph - 6 && wx < 8 && wy < 5) {
              h -= 0.15f;
              metal = Vec3{0.04f, 0.05f, 0.07f};
              uint32_t cell = Hash(uint32_t((lx - 6) / 12), uint32_t((ly - 6) / 10), 1, p.id);
              float r = float(cell & 255) / 255.0f;
              if (r < 0.62f) windowColor = Vec3{1.0f, 0.70f, 0.36f};
              else if (r < 0.8f) windowColor = Vec3{0.70f, 0.85f, 1.0f};
              float glow = 0.75f + 0.25f * float((cell >> 8) & 255) / 255.0f;
              lit = glow * (1.0f - 0.25f * float(wy) / 5.0f);
            }
            break;
          }
          case Feature::Plain:
            break;
        }
        // Rivets near the corners of larger panels.
        if (pw >= 64 && ph >= 64) {
          for (int cy : {7, ph - 8})
            for (int cx : {7, pw - 8}) {
              float d = std::hypot(float(lx - cx), float(ly - cy));
              if (d < 2.6f) h += 0.12f * (1 - d / 2.6f);
            }
        }
        float grime = 0.5f + 0.5f * TileFbm(u, v, 8, 5, 501);
        float streaks = TileNoise(u * 64.0f, v * 4.0f, 64, 4, 502);  // rain streaks run down
        Vec3 c = metal * (0.75f + 0.35f * grime + 0.05f * streaks);
        c = c * (0.55f + 0.45f * SmoothStep(0.5f, 3.0f, edge));  // dirt in the seams
        height.at(x, y) = Clamp01(h);
        color.at(x, y) = Opaque(c);
        lights.at(x, y) = Opaque(windowColor * lit);
      }
  }
  auto files = SurfaceFiles(textures::kMetalPanels, textures::kMetalPanelsNormal, textures::kMetalPanelsHeight,
                            std::move(color), height, 5.0f);
  files.push_back({textures::kWindowLights, FileKind::Jpeg, std::move(lights), {}});
  return files;
}

}  // namespace assetgen::pictures
