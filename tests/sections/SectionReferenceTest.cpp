// The show's frames as pictures: the capture tool plays the small show of
// SmallShow headless on its virtual clock (so the random seed is fixed) and
// writes one frame inside each section and one on each of its bounds, which
// are compared with tests/sections/reference (160 x 90) with a tolerance.
//
// After a deliberate change of the sections' look, regenerate the references:
//   TESSARY_UPDATE_REFERENCES=1 ctest -R SectionReference   (from the build folder)
// and look at every picture before committing it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/SmallShow.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ToolRun.h"
#include "tools/capture/PngFile.h"

namespace {

namespace fs = std::filesystem;

// Inside each section, and on the bounds of its tables.
constexpr std::int64_t kFrames[] = {1000,  1745,  1746,  14170, 20000, 30000, 41000, 47000,
                                    55000, 58000, 61500, 65000, 68500, 75000, 82000, 95999,
                                    96000, 100000, 109800, 118000, 125700, 125800, 127000, 135000};

std::string FrameName(std::int64_t t) {
  char name[32];
  std::snprintf(name, sizeof(name), "at_%06lld.png", static_cast<long long>(t));
  return name;
}

int MaxLevel(const RgbImage& image) {
  int m = 0;
  for (std::uint8_t v : image.rgb) m = std::max(m, int(v));
  return m;
}

TEST(SectionReference, FramesMatchTheirReferences) {
  const fs::path references = fs::current_path() / "tests" / "sections" / "reference";
  ShowFolder folder("reference");
  ASSERT_TRUE(folder.ready()) << folder.error();

  std::string at;
  for (std::int64_t t : kFrames) {
    if (!at.empty()) at += ',';
    at += std::to_string(t);
  }
  const ToolRun run =
      RunCommand("'" + std::string(TESSARY_CAPTURE_BINARY) + "' --width 160 --height 90 --fps 2 --out frames --at " + at);
  ASSERT_EQ(run.status, 0) << run.output;

  for (std::int64_t t : kFrames) {
    SCOPED_TRACE(FrameName(t));
    RgbImage frame;
    ASSERT_TRUE(ReadPng((folder.path() / "frames" / FrameName(t)).string(), frame));
    ASSERT_EQ(frame.width, 160);
    ASSERT_EQ(frame.height, 90);
    // Every one of these frames shows a section's picture, never a black one.
    EXPECT_GT(MaxLevel(frame), 60);
    // The run is deterministic on one rasterizer; the tolerance is for
    // rounding elsewhere. Tight, because some bounds differ little: the cut at
    // 1746 changes the picture by about 2 levels on average under the flash.
    ExpectLikeReference(frame, (references / FrameName(t)).string(),
                        {.meanLevels = 0.5, .farLevels = 48, .farShare = 0.002, .farPixels = true}, FrameName(t));
  }
}

}  // namespace
