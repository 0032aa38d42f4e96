/*
 * Owns a cairo surface and its context for the canvas's lifetime, and copies the finished drawing
 * out as float pixels.
 */
#include "tools/assetgen/pictures/Canvas.h"

#include <cstdint>

namespace assetgen::pictures {

// The context is created from surface_, which works because the header declares surface_ before
// cr_.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

Image Canvas::ToImage() {
  // Cairo may still hold pending drawing, so flush before reading the pixels directly.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  Image image(width_, height_);
  for (int y = 0; y < height_; ++y) {
    // Stride counts bytes and may exceed four times the width.
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    Rgba* dst = image.row(y);
    for (int x = 0; x < width_; ++x) {
      // CAIRO_FORMAT_ARGB32 is premultiplied, one native-endian word a pixel.
      uint32_t p = src[x];
      dst[x] = {float((p >> 16) & 255) / 255.0f, float((p >> 8) & 255) / 255.0f, float(p & 255) / 255.0f,
                float(p >> 24) / 255.0f};
    }
  }
  return image;
}

void SetColor(cairo_t* cr, Vec3 c, float alpha) { cairo_set_source_rgba(cr, c.x, c.y, c.z, alpha); }

}  // namespace assetgen::pictures
