// IntroOver1.png and IntroOver2.png: the two titles of the opening, on
// transparency, each faded in over the jupiter scene. First who presents,
// then the name of the show.
#include "tools/assetgen/pictures/Canvas.h"
#include "tools/assetgen/pictures/LitInk.h"
#include "tools/assetgen/pictures/Palette.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/TitleText.h"

namespace assetgen::pictures {
namespace {

constexpr int kW = 1920, kH = 1080;

Image Presenting() {
  Canvas ink(kW, kH);
  cairo_t* cr = ink.cr();
  SetColor(cr, palette::kEmber);
  DrawText(cr, "THE TESSARY CREW", LabelFace(38), kW / 2.0, 500, Align::Center);
  DrawRule(cr, kW / 2.0, 532, 520, 1.4, palette::kEmber);
  SetColor(cr, palette::kColdWhite);
  DrawText(cr, "presents", ItalicFace(84), kW / 2.0, 630, Align::Center);
  InkLight light;
  light.glowRadius = 18;
  light.glowStrength = 1.6f;
  // It fades in over the planet's orange bands, where a warm glow alone
  // disappears: a dark backing keeps the words on the picture.
  light.backingRadius = 46;
  light.backingStrength = 5.0f;
  return LightInk(ink.ToImage(), light);
}

Image Title() {
  Canvas ink(kW, kH);
  DrawCentredTitle(ink.cr(), kW / 2.0,
                   {"TESSARY", TitleFace(210, 0.30), 600, 900, 72, 1.8, "A DEMO IN SIX MOVEMENTS", LabelFace(26), 56, 0.95f});
  InkLight light;
  light.glowRadius = 30;
  light.glowStrength = 2.6f;
  return LightInk(ink.ToImage(), light);
}

}  // namespace

std::vector<PictureFile> DrawIntroTitles() {
  std::vector<PictureFile> files;
  files.push_back({"IntroOver1.png", FileKind::PngRgba, Presenting(), {}});
  files.push_back({"IntroOver2.png", FileKind::PngRgba, Title(), {}});
  return files;
}

}  // namespace assetgen::pictures
