/*
 * Measures a dialog font with Pango and turns template rectangles into pixels with the result.
 * MeasureDialogFont settles on a family first and then measures that one, so the base units belong
 * to the family it returns. DialogUnitsToPixels needs a font measured this way: with the default
 * zero base units a rectangle collapses to an empty one at the origin.
 */
#include "platform/win32/DialogUnits.h"

#include <pango/pangocairo.h>
#include <strings.h>

#include <cstdint>
#include <cstdlib>

#include "platform/win32/Utf8.h"

namespace platform {
namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

PangoFontDescription* Describe(const std::string& family, int pixelSize, int weight) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, family.c_str());
  // An absolute size is in device units, so the context's resolution does not scale the pixel size
  // again.
  pango_font_description_set_absolute_size(description, pixelSize * PANGO_SCALE);
  pango_font_description_set_weight(description, static_cast<PangoWeight>(weight));
  return description;
}

// The family fontconfig really gives for `family` (it substitutes silently).
std::string ResolvedFamily(PangoContext* context, const std::string& family, int pixelSize, int weight) {
  PangoFontDescription* wanted = Describe(family, pixelSize, weight);
  PangoFont* font = pango_context_load_font(context, wanted);
  pango_font_description_free(wanted);
  std::string result;
  if (font != nullptr) {
    PangoFontDescription* got = pango_font_describe(font);
    const char* name = pango_font_description_get_family(got);
    if (name != nullptr) result = name;
    pango_font_description_free(got);
    g_object_unref(font);
  }
  return result;
}

}  // namespace

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;  // as Windows does
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = std::llabs(c) / 2;
  const bool negative = (product < 0) != (c < 0);
  // Adding half the divisor to the magnitude before dividing rounds halves away from zero: -7 * 1
  // / 2 gives (7 + 1) / 2 = 4, negated to -4.
  const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

DialogFont MeasureDialogFont(LPCWSTR typeface, int pointSize, int weight) {
  DialogFont font;
  font.pixelSize = MulDiv(pointSize, 96, 72);
  font.weight = weight > 0 ? weight : 400;

  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(map);
  pango_cairo_context_set_resolution(context, 96.0);

  const std::string wanted = Utf8FromWide(typeface);
  const std::string resolved = ResolvedFamily(context, wanted, font.pixelSize, font.weight);
  // A failed load leaves the resolved name empty, so it ends in the fallback just as a substituted
  // family does.
  font.family = !wanted.empty() && strcasecmp(resolved.c_str(), wanted.c_str()) == 0 ? wanted : kFallbackFamily;

  PangoFontDescription* description = Describe(font.family, font.pixelSize, font.weight);
  PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
  font.baseY =
      PANGO_PIXELS(pango_font_metrics_get_ascent(metrics)) + PANGO_PIXELS(pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);

  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, description);
  pango_layout_set_text(layout, kAlphabet, -1);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  // The alphabet has 52 letters, so width / 26 is twice the average, and the halving rounds up:
  // 338 pixels give (13 + 1) / 2 = 7.
  font.baseX = (logical.width / 26 + 1) / 2;

  g_object_unref(layout);
  pango_font_description_free(description);
  g_object_unref(context);
  g_object_unref(map);
  return font;
}

// With baseX 6, x = 3 and cx = 3 each round from 4.5 to 5, so right is 10; converting the sum 6 in
// one step would give 9.
RECT DialogUnitsToPixels(const DialogFont& font, int x, int y, int cx, int cy) {
  RECT rect;
  rect.left = MulDiv(x, font.baseX, 4);
  rect.top = MulDiv(y, font.baseY, 8);
  // Position and size convert separately, as the dialog manager creates
  // controls.
  rect.right = rect.left + MulDiv(cx, font.baseX, 4);
  rect.bottom = rect.top + MulDiv(cy, font.baseY, 8);
  return rect;
}

}  // namespace platform
