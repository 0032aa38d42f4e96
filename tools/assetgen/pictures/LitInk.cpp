/*
 * Lights a title by blurring the ink's alpha into separate glow, haze and optional backing layers,
 * colouring each and stacking them per pixel: backing lowest, then glow, haze and the ink itself.
 */
#include "tools/assetgen/pictures/LitInk.h"

#include <algorithm>

#include "tools/assetgen/pictures/Blur.h"

namespace assetgen::pictures {

Image LightInk(const Image& ink, const InkLight& light) {
  int w = ink.width(), h = ink.height();
  Field coverage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) coverage.at(x, y) = ink.at(x, y).a;
  Field glow = coverage, haze = coverage, backing = coverage;
  Blur(glow, light.glowRadius);
  Blur(haze, light.hazeRadius);
  // At zero strength the copy stays unblurred, but the loop below makes the same test before
  // reading it.
  if (light.backingStrength > 0) Blur(backing, light.backingRadius);

  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba p = Covering(light.glowColor, std::min(1.0f, glow.at(x, y) * light.glowStrength));
      if (light.backingStrength > 0)
        p = Over(p, Covering(light.backingColor, std::min(0.8f, backing.at(x, y) * light.backingStrength)));
      p = Over(Covering(light.hazeColor, std::min(1.0f, haze.at(x, y) * light.hazeStrength)), p);
      out.at(x, y) = Over(ink.at(x, y), p);
    }
  return out;
}

}  // namespace assetgen::pictures
