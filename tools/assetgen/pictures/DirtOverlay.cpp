// dirt-overlay.png: a frame of old film laid over sections 2 and 4: dust
// specks, a few curled hairs, vertical scratches running the frame, a couple of
// faint blotches. Mostly dark dirt with some bright (the scratches and dust on
// the negative print white), on transparency, slightly out of focus.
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

void Hair(cairo_t* cr, Random& rng) {
  double x = rng.Range(60, kW - 60), y = rng.Range(60, kH - 60);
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

  for (int i = 0; i < 5; ++i) {  // faint water blotches
    double x = rng.Range(0, kW), y = rng.Range(0, kH), r = rng.Range(30, 90);
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, kDark.x, kDark.y, kDark.z, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.8, kDark.x, kDark.y, kDark.z, 0.10);
    cairo_pattern_add_color_stop_rgba(p, 1.0, kDark.x, kDark.y, kDark.z, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  for (int i = 0; i < 7; ++i) {
    SetColor(cr, rng.Chance(0.3f) ? kLight : kDark, rng.Range(0.25f, 0.55f));
    Scratch(cr, rng);
  }
  for (int i = 0; i < 12; ++i) {
    SetColor(cr, rng.Chance(0.25f) ? kLight : kDark, rng.Range(0.6f, 0.9f));
    Hair(cr, rng);
  }
  for (int i = 0; i < 420; ++i) {
    // Many tiny specks, a few larger clumps.
    float size = rng.Chance(0.08f) ? rng.Range(3.5f, 7.0f) : rng.Range(0.8f, 2.6f);
    SetColor(cr, rng.Chance(0.35f) ? kLight : kDark, rng.Range(0.5f, 0.95f));
    Speck(cr, rng, rng.Range(0, kW), rng.Range(0, kH), size);
  }

  Image image = canvas.ToImage();
  Blur(image, 0.6f);
  return {{"dirt-overlay.png", FileKind::PngRgba, std::move(image), {}}};
}

}  // namespace assetgen::pictures
