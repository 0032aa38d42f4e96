// PartOver1.png: the title of the particle part, low on the left so the box of
// a hundred thousand particles keeps the middle of the screen.
#include "tools/assetgen/pictures/Canvas.h"
#include "tools/assetgen/pictures/LitInk.h"
#include "tools/assetgen/pictures/Palette.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/TitleText.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawPartTitle() {
  constexpr int kW = 1920, kH = 1080;
  Canvas ink(kW, kH);
  cairo_t* cr = ink.cr();
  const double left = 150;
  SetColor(cr, palette::kEmber);
  TextBox label = DrawText(cr, "PART V", LabelFace(34), left, 800);
  // The rule starts under the label and runs out to the right.
  cairo_pattern_t* fade = cairo_pattern_create_linear(left, 0, left + 760, 0);
  cairo_pattern_add_color_stop_rgba(fade, 0.0, palette::kEmber.x, palette::kEmber.y, palette::kEmber.z, 1.0);
  cairo_pattern_add_color_stop_rgba(fade, 1.0, palette::kEmber.x, palette::kEmber.y, palette::kEmber.z, 0.0);
  cairo_set_source(cr, fade);
  cairo_rectangle(cr, label.x, 826, 760, 1.6);
  cairo_fill(cr);
  cairo_pattern_destroy(fade);
  SetColor(cr, palette::kColdWhite);
  DrawText(cr, "One Hundred Thousand Suns", TitleFace(84, 0.04), left, 920);
  SetColor(cr, palette::kAsh, 0.9f);
  DrawText(cr, "every one of them falling", ItalicFace(34), left + 4, 976);

  InkLight light;
  light.glowRadius = 22;
  light.glowStrength = 1.8f;
  return {{"PartOver1.png", FileKind::PngRgba, LightInk(ink.ToImage(), light), {}}};
}

}  // namespace assetgen::pictures
