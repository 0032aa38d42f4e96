// The display enumeration: the list processing on scripted mode lists, the
// names through the narrow runtime text, and the whole enumeration on the
// headless DXGI output.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/DisplayEnumerator.h"
#include "platform/dxgi/DisplayModes.h"
#include "platform/win32/Platform.h"

namespace {

// Checks how DisplayEnumerator turns display modes into a list of sizes and a highest refresh
// rate, how adapter names are narrowed, and the full enumeration on the headless output. The list
// tests build modes with Mode, which varies only size and rate, and pass them through Take
// straight to TakeModes, without DXGI. Sizes reduces the resulting list to pairs that can be
// compared with an expected vector.
DXGI_MODE_DESC Mode(UINT width, UINT height, UINT numerator, UINT denominator) {
  return DXGI_MODE_DESC{width, height, {numerator, denominator}, DXGI_FORMAT_R8G8B8A8_UNORM,
                        DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE, DXGI_MODE_SCALING_UNSPECIFIED};
}

std::vector<std::pair<UINT, UINT>> Sizes(const DisplayEnumerator& e) {
  std::vector<std::pair<UINT, UINT>> sizes;
  for (const Resolution& r : e.resolutionList) sizes.emplace_back(r.width, r.height);
  return sizes;
}

// Starts from a fresh enumerator, so nothing carries over between cases; an empty vector is passed
// on as a count of 0.
DisplayEnumerator Take(const std::vector<DXGI_MODE_DESC>& modes) {
  DisplayEnumerator e;
  e.TakeModes(modes.data(), modes.size());
  return e;
}

// The first three modes collapse to one 1920 x 1080, while the later one at 75 Hz survives, so the
// size appears twice at the end. Removing duplicates after the sort would leave it once.
TEST(DisplayEnumeratorModes, AdjacentDuplicatesGoBeforeAStableSort) {
  const DisplayEnumerator e = Take({
      Mode(1920, 1080, 60, 1), Mode(1920, 1080, 50, 1), Mode(1920, 1080, 30, 1),  // one size, three rates
      Mode(800, 600, 60, 1),
      Mode(1280, 1024, 60, 1), Mode(1280, 720, 60, 1),  // same width: height decides
      Mode(1920, 1080, 75, 1),                           // again, not adjacent: stays
      Mode(640, 480, 60, 1),
  });
  const std::vector<std::pair<UINT, UINT>> expected = {{640, 480},   {800, 600},   {1280, 720},
                                                       {1280, 1024}, {1920, 1080}, {1920, 1080}};
  EXPECT_EQ(Sizes(e), expected);
}

// As a signed number 0x80000000 is negative and would sort before 1.
TEST(DisplayEnumeratorModes, WidthAndHeightCompareUnsigned) {
  const DisplayEnumerator e = Take({Mode(0x80000000u, 1, 60, 1), Mode(1, 0x80000000u, 60, 1), Mode(1, 2, 60, 1)});
  const std::vector<std::pair<UINT, UINT>> expected = {{1, 2}, {1, 0x80000000u}, {0x80000000u, 1}};
  EXPECT_EQ(Sizes(e), expected);
}

// Rates are numerator / denominator in whole numbers: 60000 / 1001 gives 59, not 60. A rate of 0
// is still written as "0"; only an empty mode list leaves the text empty.
TEST(DisplayEnumeratorModes, HighestRefreshOverAllModes) {
  struct Case {
    const char* what;
    std::vector<DXGI_MODE_DESC> modes;
    std::uint32_t highest;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"integer division", {Mode(800, 600, 60000, 1001), Mode(640, 480, 59940, 1000)}, 59, L"59"},
      {"duplicates still count", {Mode(800, 600, 60, 1), Mode(800, 600, 144, 1), Mode(640, 480, 75, 1)}, 144, L"144"},
      {"a zero denominator does not take part",
       {Mode(800, 600, 60, 1), Mode(800, 600, 240, 0), Mode(640, 480, 75, 1)}, 75, L"75"},
      {"only zero denominators", {Mode(800, 600, 60, 0)}, 0, L"0"},
      {"a zero rate", {Mode(800, 600, 0, 1)}, 0, L"0"},
      {"no modes", {}, 0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DisplayEnumerator e = Take(c.modes);
    EXPECT_EQ(e.highestRefresh, c.highest);
    EXPECT_EQ(e.highestRefreshText, c.text);
  }
}

TEST(DisplayEnumeratorNames, ThroughTheNarrowTextAndBack) {
  std::wstring name = L"kept";
  EXPECT_TRUE(NarrowedName(L"llvmpipe (LLVM 15.0.6, 256 bits)", &name));
  EXPECT_EQ(name, L"llvmpipe (LLVM 15.0.6, 256 bits)");
  EXPECT_TRUE(NarrowedName(L"Caf\u00e9", &name));  // Latin-1 survives
  EXPECT_EQ(name, L"Caf\u00e9");

  name = L"kept";
  EXPECT_FALSE(NarrowedName(L"\u0413\u041f\u0423", &name));  // beyond 8 bits
  // A failed conversion leaves the caller's string as it was.
  EXPECT_EQ(name, L"kept");
  // The limit lies at 127 characters; one more fails instead of being cut.
  const std::wstring fits(127, L'x'), tooLong(128, L'x');
  EXPECT_TRUE(NarrowedName(fits.c_str(), &name));
  EXPECT_EQ(name, fits);
  EXPECT_FALSE(NarrowedName(tooLong.c_str(), &name));
}

TEST(DisplayEnumeratorHeadless, EnumeratesAdapterZeroAndItsOutput) {
  platform::SetHeadless(true);
  platform::SetHeadlessDesktopSize(1280, 720);
  DisplayEnumerator e;
  ASSERT_TRUE(e.Enumerate());
  EXPECT_FALSE(e.adapterName.empty());
  EXPECT_EQ(e.outputName, L"Headless display");
  // Each size once, ascending: the headless output lists two rates per size.
  std::vector<std::pair<UINT, UINT>> expected;
  // Collapses neighbours of equal size only and does not sort, so it relies on HeadlessModes
  // listing sizes in ascending order.
  for (const DXGI_MODE_DESC& m : dxgi::HeadlessModes(1280, 720))
    if (expected.empty() || expected.back() != std::make_pair(m.Width, m.Height))
      expected.emplace_back(m.Width, m.Height);
  EXPECT_EQ(Sizes(e), expected);
  // The desktop size set above is the largest one offered.
  EXPECT_EQ(expected.back(), std::make_pair(1280u, 720u));
  EXPECT_EQ(e.highestRefresh, 60u);
  EXPECT_EQ(e.highestRefreshText, L"60");
}

}  // namespace
