// Dialog units: a dialog's font and the base units measured from it, and the
// conversion of template rectangles to pixels, as the Windows dialog manager
// does it (one horizontal unit is a quarter of the font's average character
// width, one vertical unit an eighth of its height).
#pragma once

#include <string>

#include "platform/win32/WinTypes.h"

namespace platform {

struct DialogFont {
  std::string family;  // the family actually used (UTF-8)
  int pixelSize = 0;   // em height in pixels at 96 dpi
  int weight = 400;
  int baseX = 0;  // average character width in pixels
  int baseY = 0;  // character cell height (ascent + descent) in pixels
};

// The typeface when the system has it, else "DejaVu Sans"; `pointSize` at 96
// dpi rounded to whole pixels, as a Windows font height. Measured with Pango,
// without a display: baseX = (width of "A..Za..z" / 26 + 1) / 2, baseY = the
// font's ascent plus descent.
DialogFont MeasureDialogFont(LPCWSTR typeface, int pointSize, int weight);

// MulDiv: a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c);

// A template rectangle (x, y, width, height in dialog units) in pixels.
RECT DialogUnitsToPixels(const DialogFont& font, int x, int y, int cx, int cy);

}  // namespace platform
