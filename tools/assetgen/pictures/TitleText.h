// The faces and sizes the titles share, so that every title of the show reads
// as one family: a wide-tracked extra-light for names, a condensed bold in
// small capitals for labels, a serif italic for the connecting words.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/pictures/Palette.h"
#include "tools/assetgen/pictures/Text.h"

namespace assetgen::pictures {

inline TextStyle TitleFace(double sizePx, double trackingEm) { return {"DejaVu Sans ExtraLight", sizePx, trackingEm}; }
inline TextStyle LabelFace(double sizePx) { return {"DejaVu Sans Condensed Bold", sizePx, 0.55}; }
inline TextStyle ItalicFace(double sizePx) { return {"DejaVu Serif Italic", sizePx, 0.02}; }
inline TextStyle BodyFace(double sizePx) { return {"DejaVu Sans ExtraLight", sizePx, 0.03}; }

// A hairline rule that fades out at both ends, centred on x.
void DrawRule(cairo_t* cr, double centreX, double y, double length, double thickness, Vec3 color);

// A name centred on the screen, a rule under it and a line of smaller text
// under the rule: the layout of the title screens.
struct CentredTitle {
  std::string name;
  TextStyle nameStyle;
  double baseline;
  double ruleLength, ruleGap, ruleThickness;  // the rule sits ruleGap below the baseline
  std::string subtitle;
  TextStyle subtitleStyle;
  double subtitleGap;  // below the rule
  float subtitleAlpha;
};
void DrawCentredTitle(cairo_t* cr, double centreX, const CentredTitle& title);

// A heading with its rule, then lines of body text; returns the baseline
// below the last line.
double DrawTextBlock(cairo_t* cr, double left, double baseline, const std::string& heading,
                     const std::vector<std::string>& lines);

}  // namespace assetgen::pictures
