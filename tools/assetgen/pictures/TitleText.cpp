#include "tools/assetgen/pictures/TitleText.h"

namespace assetgen::pictures {

void DrawRule(cairo_t* cr, double centreX, double y, double length, double thickness, double r, double g, double b) {
  cairo_pattern_t* fade = cairo_pattern_create_linear(centreX - length / 2, 0, centreX + length / 2, 0);
  cairo_pattern_add_color_stop_rgba(fade, 0.0, r, g, b, 0.0);
  cairo_pattern_add_color_stop_rgba(fade, 0.3, r, g, b, 1.0);
  cairo_pattern_add_color_stop_rgba(fade, 0.7, r, g, b, 1.0);
  cairo_pattern_add_color_stop_rgba(fade, 1.0, r, g, b, 0.0);
  cairo_set_source(cr, fade);
  cairo_rectangle(cr, centreX - length / 2, y - thickness / 2, length, thickness);
  cairo_fill(cr);
  cairo_pattern_destroy(fade);
}

}  // namespace assetgen::pictures
