// greets.png: greetings to the demoscene at large and the credits, set in a
// column on the right so the balls scene keeps its left side; on transparency.
// No names of people or groups: the greetings go to everyone.
#include "tools/assetgen/pictures/Canvas.h"
#include "tools/assetgen/pictures/LitInk.h"
#include "tools/assetgen/pictures/Palette.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/TitleText.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawGreetings() {
  constexpr int kW = 1920, kH = 1080;
  const std::vector<std::string> greetings = {
      "to every demoscener, past and present",
      "to the coders who still count cycles",
      "to the pixel artists, one dot at a time",
      "to the musicians living in their trackers",
      "to the organisers who keep the parties going",
      "to the compo hall at four in the morning",
      "and to you, for watching to the end",
  };
  const std::vector<std::string> credits = {
      "code, pictures and music by the Tessary crew",
      "every pixel and every sample generated",
  };

  Canvas ink(kW, kH);
  cairo_t* cr = ink.cr();
  // Far enough left that the longest line keeps a 5 % title-safe margin.
  const double left = 1000;
  double y = DrawTextBlock(cr, left, 200, "GREETINGS", greetings);
  y = DrawTextBlock(cr, left, y + 70, "CREDITS", credits);
  SetColor(cr, palette::kAsh);
  DrawText(cr, "thank you", ItalicFace(44), left, y + 50);

  InkLight light;
  light.glowRadius = 16;
  light.glowStrength = 1.4f;
  return {{"greets.png", FileKind::PngRgba, LightInk(ink.ToImage(), light), {}}};
}

}  // namespace assetgen::pictures
