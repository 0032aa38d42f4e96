/*
 * Sets one line of text by its visible ink rather than by its layout box. DrawText builds a pango
 * layout, measures its ink, shifts the origin so the ink meets the requested alignment, then draws
 * and frees it.
 */
#include "tools/assetgen/pictures/Text.h"

#include <pango/pangocairo.h>

namespace assetgen::pictures {
namespace {

// A layout of one line with the style applied; the caller unrefs it.
PangoLayout* MakeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  // The layout caches its measurements, so it must be told that the font options of its context
  // changed.
  pango_layout_context_changed(layout);

  PangoFontDescription* desc = pango_font_description_from_string(style.font.c_str());
  // An absolute size is in device units, not points, so the result doesn't depend on a resolution
  // setting.
  pango_font_description_set_absolute_size(desc, style.sizePx * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);

  if (style.trackingEm != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    // Spacing is in pango units: 0.55 em at 32 px is 18022. The list takes ownership of the
    // attribute.
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(style.trackingEm * style.sizePx * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(layout, text.c_str(), int(text.size()));
  return layout;
}

// Ink box relative to the baseline origin of the layout's first line.
TextBox InkBox(PangoLayout* layout) {
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  // Pango measures y down from the layout's top; subtracting the baseline makes ink above it
  // negative.
  return {double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE - baseline, double(ink.width) / PANGO_SCALE,
          double(ink.height) / PANGO_SCALE};
}

}  // namespace

TextBox DrawText(cairo_t* cr, const std::string& text, const TextStyle& style, double x, double baseline,
                 Align align) {
  PangoLayout* layout = MakeLayout(cr, text, style);
  TextBox box = InkBox(layout);
  double left = x - box.x;
  // With x = 100, box.x = 2 and width 40, left is 78 and the ink runs from 80 to 120.
  if (align == Align::Center) left = x - box.x - box.width / 2;
  if (align == Align::Right) left = x - box.x - box.width;
  // Pango draws from the layout's top left corner, so the baseline is converted to a top edge.
  double top = baseline - double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  cairo_move_to(cr, left, top);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  return {left + box.x, baseline + box.y, box.width, box.height};
}

}  // namespace assetgen::pictures
