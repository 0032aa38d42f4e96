// A cairo drawing surface and its conversion into an Image. Shapes, strokes,
// gradients and text are drawn with cairo; per-pixel work happens on Images.
#pragma once

#include <cairo.h>

#include "tools/assetgen/pictures/Image.h"

namespace assetgen::pictures {

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The drawing so far as a premultiplied float picture.
  Image ToImage();

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Sets the source colour of `cr` from a colour and an alpha.
void SetColor(cairo_t* cr, Vec3 c, float alpha = 1.0f);

}  // namespace assetgen::pictures
