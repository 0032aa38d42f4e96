/*
 * Composes titles from text lines and fading rules, stepping down the canvas from a given
 * baseline. DrawRule leaves its gradient as the cairo source, so a colour must be set again before
 * the next text.
 */
#include "tools/assetgen/pictures/TitleText.h"

#include "tools/assetgen/pictures/Canvas.h"

namespace assetgen::pictures {

void DrawRule(cairo_t* cr, double centreX, double y, double length, double thickness, Vec3 color) {
  double r = color.x, g = color.y, b = color.z;
  cairo_pattern_t* fade = cairo_pattern_create_linear(centreX - length / 2, 0, centreX + length / 2, 0);
  cairo_pattern_add_color_stop_rgba(fade, 0.0, r, g, b, 0.0);
  // Opaque from 30% to 70% of the length; a 600 px rule fades over 180 px at each end.
  cairo_pattern_add_color_stop_rgba(fade, 0.3, r, g, b, 1.0);
  cairo_pattern_add_color_stop_rgba(fade, 0.7, r, g, b, 1.0);
  cairo_pattern_add_color_stop_rgba(fade, 1.0, r, g, b, 0.0);
  cairo_set_source(cr, fade);
  cairo_rectangle(cr, centreX - length / 2, y - thickness / 2, length, thickness);
  cairo_fill(cr);
  // Cairo holds its own reference while the pattern is the source, so this drops only the local
  // one.
  cairo_pattern_destroy(fade);
}

void DrawCentredTitle(cairo_t* cr, double centreX, const CentredTitle& t) {
  SetColor(cr, palette::kColdWhite);
  DrawText(cr, t.name, t.nameStyle, centreX, t.baseline, Align::Center);
  double ruleY = t.baseline + t.ruleGap;
  DrawRule(cr, centreX, ruleY, t.ruleLength, t.ruleThickness, palette::kEmber);
  SetColor(cr, palette::kEmber, t.subtitleAlpha);
  DrawText(cr, t.subtitle, t.subtitleStyle, centreX, ruleY + t.subtitleGap, Align::Center);
}

double DrawTextBlock(cairo_t* cr, double left, double baseline, const std::string& heading,
                     const std::vector<std::string>& lines) {
  SetColor(cr, palette::kEmber);
  DrawText(cr, heading, LabelFace(36), left, baseline);
  // Centred at left + 300 with length 600, so the rule starts at the text's left edge.
  DrawRule(cr, left + 300, baseline + 26, 600, 1.4, palette::kEmber);
  baseline += 90;
  SetColor(cr, palette::kColdWhite);
  for (const std::string& line : lines) {
    DrawText(cr, line, BodyFace(33), left, baseline);
    // Three lines return the starting baseline + 90 + 156; no lines return it + 90.
    baseline += 52;
  }
  return baseline;
}

}  // namespace assetgen::pictures
