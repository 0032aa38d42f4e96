// The capture tool reaches a time by running the frames before it undrawn.
// The frames it writes must be bit for bit those of a full replay, which
// draws every frame: any state carried from one frame to the next in a GPU
// texture would show up here. One frame per section from the second on
// (48900 ms is a beat flash, 100000 ms the particle box).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/support/ToolRun.h"
#include "tools/capture/PngFile.h"

namespace {

namespace fs = std::filesystem;

const char* const kTimes[] = {"030000", "048900", "075000", "100000", "120000"};

ToolRun Capture(const std::string& arguments, const fs::path& out) {
  return RunCommand(std::string("'") + TESSARY_CAPTURE_BINARY + "' --width 128 --height 72 --fps 1 " +
                    "--at 30000,48900,75000,100000,120000 --out '" + out.string() + "' " + arguments);
}

double Contrast(const RgbImage& image) {
  double sum = 0.0, squares = 0.0;
  for (std::uint8_t v : image.rgb) {
    sum += v;
    squares += double(v) * v;
  }
  const double n = static_cast<double>(image.rgb.size());
  return std::sqrt(squares / n - (sum / n) * (sum / n));
}

TEST(CaptureSeek, FramesEqualThoseOfAFullReplayBitForBit) {
  const fs::path base = fs::temp_directory_path() / ("tessary-seek-" + std::to_string(getpid()));
  fs::remove_all(base);
  const ToolRun seek = Capture("", base / "seek");
  ASSERT_EQ(seek.status, 0) << seek.output;
  const ToolRun full = Capture("--full-replay", base / "full");
  ASSERT_EQ(full.status, 0) << full.output;
  int detailed = 0;
  for (const char* time : kTimes) {
    SCOPED_TRACE(time);
    const std::string name = std::string("at_") + time + ".png";
    RgbImage a, b;
    ASSERT_TRUE(ReadPng((base / "seek" / name).string(), a));
    ASSERT_TRUE(ReadPng((base / "full" / name).string(), b));
    ASSERT_EQ(a.width, 128);
    ASSERT_EQ(a.height, 72);
    EXPECT_TRUE(a.rgb == b.rgb) << "the seek's frame differs from the full replay's";
    detailed += Contrast(b) > 10.0;
  }
  // The comparison means something only on pictures with detail (the flash
  // at 48900 is white).
  EXPECT_GE(detailed, 4);
  fs::remove_all(base);
}

}  // namespace
