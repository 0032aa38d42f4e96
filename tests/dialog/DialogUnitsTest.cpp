// Dialog units: the font the layout is measured with, its base units, and
// the conversion to pixels, without a display.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/DialogUnits.h"

namespace {

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  };
  const Case cases[] = {
      {141, 6, 4, 212},  // 211.5
      {7, 6, 4, 11},     // 10.5
      {105, 13, 8, 171},  // 170.625
      {8, 13, 8, 13},
      {-7, 6, 4, -11},
      {7, -6, 4, -11},
      {8, 96, 72, 11},  // 8 points at 96 dpi
      {5, 3, 0, -1},    // as Windows reports a zero divisor
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(DialogUnits, VerdanaOrDejaVuSansAtEightPoints) {
  const platform::DialogFont font = platform::MeasureDialogFont(L"Verdana", 8, 400);
  EXPECT_TRUE(font.family == "Verdana" || font.family == "DejaVu Sans") << font.family;
  EXPECT_EQ(font.pixelSize, 11);
  // Both faces are wide: at an 11-pixel em the alphabet averages 6 or 7
  // pixels and the cell is 13 or 14 pixels high (Verdana on Windows: 6 x 13).
  EXPECT_GE(font.baseX, 6);
  EXPECT_LE(font.baseX, 7);
  EXPECT_GE(font.baseY, 12);
  EXPECT_LE(font.baseY, 14);
}

TEST(DialogUnits, AMissingFaceFallsBackToDejaVuSans) {
  const platform::DialogFont font = platform::MeasureDialogFont(L"No Such Face Tessary", 8, 400);
  EXPECT_EQ(font.family, "DejaVu Sans");
  const platform::DialogFont dejavu = platform::MeasureDialogFont(L"DejaVu Sans", 8, 400);
  EXPECT_EQ(font.baseX, dejavu.baseX);
  EXPECT_EQ(font.baseY, dejavu.baseY);
}

TEST(DialogUnits, LargerFontsHaveLargerUnits) {
  const platform::DialogFont small = platform::MeasureDialogFont(L"DejaVu Sans", 8, 400);
  const platform::DialogFont large = platform::MeasureDialogFont(L"DejaVu Sans", 16, 400);
  EXPECT_GT(large.baseX, small.baseX);
  EXPECT_GT(large.baseY, small.baseY);
}

TEST(DialogUnits, RectanglesConvertPositionAndSizeSeparately) {
  platform::DialogFont font;
  font.baseX = 6;
  font.baseY = 13;
  struct Case {
    int x, y, cx, cy;
    RECT expected;
  };
  const Case cases[] = {
      {7, 86, 59, 12, {11, 140, 11 + 89, 140 + 20}},     // 10.5, 139.75, 88.5, 19.5
      {74, 86, 59, 12, {111, 140, 111 + 89, 140 + 20}},  // 111, 139.75
      {0, 0, 141, 105, {0, 0, 212, 171}},
  };
  for (const Case& c : cases) {
    const RECT r = platform::DialogUnitsToPixels(font, c.x, c.y, c.cx, c.cy);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

}  // namespace
