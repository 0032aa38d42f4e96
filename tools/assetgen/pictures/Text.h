// Text set with pango (HarfBuzz shaping, so kerning and ligatures apply) in the
// DejaVu faces, drawn through cairo with grey antialiasing. Hinting is off so
// glyphs land on the same subpixel positions on every machine.
#pragma once

#include <cairo.h>

#include <string>

namespace assetgen::pictures {

struct TextStyle {
  std::string font = "DejaVu Sans";  // pango family and face, e.g. "DejaVu Sans ExtraLight"
  double sizePx = 32;                // em size in pixels
  double trackingEm = 0;             // extra space after every letter, in em
};

// Ink bounds of a set line, relative to the point it is drawn at.
struct TextBox {
  double x = 0, y = 0, width = 0, height = 0;
};

enum class Align { Left, Center, Right };

// Draws `text` with the current cairo source so that its ink box is aligned to
// `x` as `align` says and its baseline sits at `baseline`. Returns the ink box
// in canvas coordinates.
TextBox DrawText(cairo_t* cr, const std::string& text, const TextStyle& style, double x, double baseline,
                 Align align = Align::Left);

}  // namespace assetgen::pictures
