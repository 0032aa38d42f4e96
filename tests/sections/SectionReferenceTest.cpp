// The show's frames as pictures: the capture tool plays the small show of
// ShowContent headless on its virtual clock (so the random seed is fixed) and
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

#include "tests/sections/ShowContent.h"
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

int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Difference {
  double meanAbsolute = 0.0;  // over all channels, 0 to 255
  double farFraction = 0.0;   // pixels with a channel more than 48 apart
};

Difference Compare(const RgbImage& a, const RgbImage& b) {
  Difference d;
  const size_t pixels = static_cast<size_t>(a.width) * a.height;
  size_t far = 0;
  double sum = 0.0;
  for (size_t p = 0; p < pixels; ++p) {
    int worst = 0;
    for (int k = 0; k < 3; ++k) {
      const int delta = std::abs(int(a.rgb[p * 3 + k]) - int(b.rgb[p * 3 + k]));
      sum += delta;
      worst = std::max(worst, delta);
    }
    if (worst > 48) ++far;
  }
  d.meanAbsolute = sum / (3.0 * pixels);
  d.farFraction = static_cast<double>(far) / pixels;
  return d;
}

int MaxLevel(const RgbImage& image) {
  int m = 0;
  for (std::uint8_t v : image.rgb) m = std::max(m, int(v));
  return m;
}

TEST(SectionReference, FramesMatchTheirReferences) {
  const fs::path references = fs::current_path() / "tests" / "sections" / "reference";
  const bool update = std::getenv("TESSARY_UPDATE_REFERENCES") != nullptr;
  ShowFolder folder("reference");
  ASSERT_TRUE(folder.ready()) << folder.error();

  std::string at;
  for (std::int64_t t : kFrames) {
    if (!at.empty()) at += ',';
    at += std::to_string(t);
  }
  std::string output;
  const int status = RunCommand("'" + std::string(TESSARY_CAPTURE_BINARY) +
                                    "' --width 160 --height 90 --fps 2 --out frames --at " + at,
                                output);
  ASSERT_EQ(status, 0) << output;

  for (std::int64_t t : kFrames) {
    SCOPED_TRACE(FrameName(t));
    RgbImage frame;
    ASSERT_TRUE(ReadPng((folder.path() / "frames" / FrameName(t)).string(), frame));
    ASSERT_EQ(frame.width, 160);
    ASSERT_EQ(frame.height, 90);
    // Every one of these frames shows a section's picture, never a black one.
    EXPECT_GT(MaxLevel(frame), 60);
    if (update) {
      fs::create_directories(references);
      ASSERT_TRUE(WritePng((references / FrameName(t)).string(), frame));
      continue;
    }
    RgbImage reference;
    ASSERT_TRUE(ReadPng((references / FrameName(t)).string(), reference)) << "no reference; see the top of this file";
    ASSERT_EQ(reference.width, frame.width);
    ASSERT_EQ(reference.height, frame.height);
    const Difference d = Compare(frame, reference);
    // The run is deterministic on one rasterizer; the tolerance is for
    // rounding elsewhere. Tight, because some bounds differ little: the cut at
    // 1746 changes the picture by about 2 levels on average under the flash.
    EXPECT_LE(d.meanAbsolute, 0.5);
    EXPECT_LE(d.farFraction, 0.002);
  }
}

}  // namespace
