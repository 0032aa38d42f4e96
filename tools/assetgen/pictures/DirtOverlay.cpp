// dirt-overlay.png: a frame of old film laid over sections 2 and 4. It is one
// still picture, so it must read as dirt on the film, not on the screen: the
// shadow of a worn gate along the frame's edges, dust that gathers towards
// them, a hair caught at the edge, two thin scratches, and a clean middle.
// Mostly dark dirt with some bright (the scratches and dust on the negative
// print white), on transparency, slightly out of focus.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/pictures/Blur.h"
#include "tools/assetgen/pictures/Canvas.h"
#include "tools/assetgen/pictures/Random.h"
#include "tools/assetgen/pictures/Recipes.h"

namespace assetgen::pictures {
namespace {

constexpr int kW = 1920, kH = 1080;
const Vec3 kDark{0.05f, 0.04f, 0.03f};
const Vec3 kLight{0.92f, 0.90f, 0.84f};

void Speck(cairo_t* cr, Random& rng, double cx, double cy, double radius) {
  int corners = 5 + rng.Below(5);
  for (int i = 0; i < corners; ++i) {
    double a = 2 * kPi * (i + rng.Range(-0.3f, 0.3f)) / corners;
    double r = radius * rng.Range(0.55f, 1.2f);
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}

void Hair(cairo_t* cr, Random& rng, double x, double y) {
  double heading = rng.Range(0, 2 * kPi), curl = rng.Range(-0.5f, 0.5f);
  cairo_move_to(cr, x, y);
  int segments = 3 + rng.Below(4);
  for (int s = 0; s < segments; ++s) {
    double len = rng.Range(18, 55);
    double h1 = heading + curl, h2 = h1 + curl;
    double x1 = x + len * 0.4 * std::cos(heading), y1 = y + len * 0.4 * std::sin(heading);
    double x2 = x + len * 0.8 * std::cos(h1), y2 = y + len * 0.8 * std::sin(h1);
    x += len * std::cos(h2);
    y += len * std::sin(h2);
    cairo_curve_to(cr, x1, y1, x2, y2, x, y);
    heading = h2;
    curl += rng.Range(-0.35f, 0.35f);
  }
  cairo_set_line_width(cr, rng.Range(1.1f, 2.3f));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Scratch(cairo_t* cr, Random& rng) {
  double x = rng.Range(80, kW - 80);
  double y = rng.Range(-100, kH * 0.4f), end = rng.Range(kH * 0.6f, kH + 100.0f);
  double drift = rng.Range(-0.02f, 0.02f);
  cairo_set_line_width(cr, rng.Range(0.8f, 1.6f));
  while (y < end) {
    double run = rng.Range(40, 260);
    cairo_move_to(cr, x, y);
    double wobble = rng.Range(-1.5f, 1.5f);
    cairo_curve_to(cr, x + wobble, y + run / 3, x - wobble, y + 2 * run / 3, x + drift * run, y + run);
    cairo_stroke(cr);
    x += drift * run;
    y += run + rng.Range(2, 30);  // the emulsion skips
  }
}

}  // namespace

std::vector<PictureFile> DrawDirtOverlay() {
  Canvas canvas(kW, kH);
  cairo_t* cr = canvas.cr();
  Random rng(0xd177);

  for (int i = 0; i < 2; ++i) {
    SetColor(cr, i == 0 ? kLight : kDark, rng.Range(0.22f, 0.4f));
    Scratch(cr, rng);
  }
  // One hair caught at the left edge, one at the top.
  SetColor(cr, kDark, 0.85f);
  Hair(cr, rng, rng.Range(20, 110), rng.Range(kH * 0.2f, kH * 0.8f));
  SetColor(cr, kDark, 0.75f);
  Hair(cr, rng, rng.Range(kW * 0.55f, kW * 0.9f), rng.Range(15, 70));
  for (int i = 0; i < 220; ++i) {
    // Tiny specks, a few larger clumps; most of those that would land in the
    // middle of the picture are blown off, as a projectionist's brush does.
    float size = rng.Chance(0.06f) ? rng.Range(3.0f, 5.5f) : rng.Range(0.8f, 2.2f);
    SetColor(cr, rng.Chance(0.35f) ? kLight : kDark, rng.Range(0.5f, 0.9f));
    const double x = rng.Range(0, kW), y = rng.Range(0, kH);
    const bool inMiddle = std::fabs(x - kW / 2.0) < kW * 0.3 && std::fabs(y - kH / 2.0) < kH * 0.3;
    if (inMiddle && !rng.Chance(0.15f)) continue;
    Speck(cr, rng, x, y, size);
  }

  Image image = canvas.ToImage();
  // The gate's shadow: a soft darkening along the edges whose depth wanders
  // slowly, as a worn gate's does.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float along = float(std::min(x, kW - 1 - x) < std::min(y, kH - 1 - y) ? y : x);
      const float depth = 22.0f + 9.0f * std::sin(along * 0.011f) + 5.0f * std::sin(along * 0.037f + 1.3f);
      const float edge = float(std::min(std::min(x, kW - 1 - x), std::min(y, kH - 1 - y)));
      const float shade = 0.26f * (1.0f - SmoothStep(0.0f, depth, edge));
      if (shade > 0.0f) image.at(x, y) = Over(image.at(x, y), Covering(kDark, shade));
    }
  Blur(image, 0.6f);
  return {{"dirt-overlay.png", FileKind::PngRgba, std::move(image), {}}};
}

}  // namespace assetgen::pictures
