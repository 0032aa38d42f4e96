// Frames of the generated show at 640 x 360 where the content once failed a
// viewer: summed sprites that burnt to white, a swarm of one flat colour, a
// black ring, the finale's balls on black. Each
// frame's share of clipped pixels (red and green both at the top) and its mean
// luma must stay inside bounds that a readable picture keeps and a white wall
// or a black screen does not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/ToolRun.h"
#include "tools/capture/PngFile.h"

namespace {

namespace fs = std::filesystem;

struct Look {
  std::int64_t ms;
  const char* what;
  double maxClipped;  // share of pixels
  double minLuma, maxLuma;
};

constexpr Look kLooks[] = {
    {6000, "the ring from below, glowing with the light it lets through", 0.02, 0.09, 0.45},
    {9450, "Io over the cloud tops", 0.02, 0.12, 0.5},
    {14500, "the swarm at the drop", 0.02, 0.10, 0.55},
    {20000, "the swarm down the trench", 0.02, 0.10, 0.55},
    {62500, "the acid tracer", 0.02, 0.02, 0.45},
    {64500, "the acid tracer", 0.02, 0.02, 0.45},
    {66500, "the acid tracer", 0.02, 0.02, 0.45},
    {46500, "the blob close up", 0.02, 0.08, 0.45},
    {50500, "the blob from above", 0.02, 0.08, 0.45},
    {70000, "the jellyfish through the glitch", 0.02, 0.03, 0.5},
    {110500, "the bees", 0.02, 0.03, 0.5},
    {113000, "the bees", 0.02, 0.03, 0.5},
    {116500, "the bees", 0.02, 0.03, 0.5},
    {119500, "the bees", 0.02, 0.03, 0.5},
    {122500, "the bees", 0.02, 0.03, 0.5},
    // The greetings shot: balls and text over the galaxy, not over black.
    {126500, "the balls over the galaxy", 0.02, 0.045, 0.35},
    {128500, "the balls over the galaxy", 0.02, 0.045, 0.35},
};

struct Stats {
  double clipped = 0.0;
  double luma = 0.0;
};

Stats Measure(const RgbImage& image) {
  Stats s;
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  size_t clipped = 0;
  for (size_t p = 0; p < pixels; ++p) {
    const std::uint8_t* c = &image.rgb[p * 3];
    if (c[0] >= 254 && c[1] >= 254) ++clipped;
    s.luma += (0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]) / 255.0;
  }
  s.clipped = static_cast<double>(clipped) / pixels;
  s.luma /= pixels;
  return s;
}

TEST(ShowLook, NamedFramesStayOutOfClippingAndReadable) {
  for (const char* file : {"data/AtariBee.jpg", "data/acid.jpg", "data/mengerL1.c4o", "data/alien.c4e"}) {
    if (!fs::exists(file)) GTEST_SKIP() << "no generated content (" << file << ")";
  }
  const fs::path out = fs::temp_directory_path() / ("tessary-look-" + std::to_string(::getpid()));
  std::string at;
  for (const Look& look : kLooks) at += (at.empty() ? "" : ",") + std::to_string(look.ms);
  const ToolRun run = RunCommand(std::string("'") + TESSARY_CAPTURE_BINARY +
                                 "' --width 640 --height 360 --fps 30 --at " + at + " --out '" + out.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  for (const Look& look : kLooks) {
    char name[32];
    std::snprintf(name, sizeof name, "at_%06lld.png", static_cast<long long>(look.ms));
    RgbImage image;
    ASSERT_TRUE(ReadPng((out / name).string(), image)) << name;
    const Stats s = Measure(image);
    SCOPED_TRACE(std::string(name) + ", " + look.what + ": clipped " + std::to_string(s.clipped) + ", luma " +
                 std::to_string(s.luma));
    EXPECT_LE(s.clipped, look.maxClipped);
    EXPECT_GE(s.luma, look.minLuma);
    EXPECT_LE(s.luma, look.maxLuma);
  }
  fs::remove_all(out);
}

}  // namespace
