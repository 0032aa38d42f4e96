// The faces and sizes the titles share, so that every title of the show reads
// as one family: a wide-tracked extra-light for names, a condensed bold in
// small capitals for labels, a serif italic for the connecting words.
#pragma once

#include "tools/assetgen/pictures/Text.h"

namespace assetgen::pictures {

inline TextStyle TitleFace(double sizePx, double trackingEm) { return {"DejaVu Sans ExtraLight", sizePx, trackingEm}; }
inline TextStyle LabelFace(double sizePx) { return {"DejaVu Sans Condensed Bold", sizePx, 0.55}; }
inline TextStyle ItalicFace(double sizePx) { return {"DejaVu Serif Italic", sizePx, 0.02}; }
inline TextStyle BodyFace(double sizePx) { return {"DejaVu Sans ExtraLight", sizePx, 0.03}; }

// A hairline rule that fades out at both ends, centred on x.
void DrawRule(cairo_t* cr, double centreX, double y, double length, double thickness, double r, double g, double b);

}  // namespace assetgen::pictures
