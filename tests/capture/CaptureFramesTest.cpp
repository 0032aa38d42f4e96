// The capture tool run as a person runs it: headless, on the virtual clock,
// writing the chosen frames. The frames are checked as pictures: against the
// references in tests/capture/reference (320 x 180, with a tolerance) and for
// the properties a viewer expects (white flashes, the fade, the black end).
//
// After a deliberate change of the show's look, regenerate the references:
//   TESSARY_UPDATE_REFERENCES=1 ctest -R CaptureFrames   (from the build folder)
// and look at every picture before committing it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/capture/PngFile.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ToolRun.h"

namespace {

namespace fs = std::filesystem;

// The tool built beside this test (its path comes from the build).
std::string CaptureBinary() { return TESSARY_CAPTURE_BINARY; }

// Runs the tool with `arguments` in `directory`.
ToolRun RunCapture(const std::string& arguments, const fs::path& directory = fs::current_path()) {
  return RunCommand("cd '" + directory.string() + "' && '" + CaptureBinary() + "' " + arguments);
}

fs::path ScratchDirectory(const char* name) {
  const fs::path dir = fs::temp_directory_path() / ("tessary-capture-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

double Mean(const RgbImage& image) {
  double sum = 0.0;
  for (std::uint8_t v : image.rgb) sum += v;
  return image.rgb.empty() ? 0.0 : sum / static_cast<double>(image.rgb.size());
}

int Max(const RgbImage& image) {
  int m = 0;
  for (std::uint8_t v : image.rgb) m = v > m ? v : m;
  return m;
}

// Mean level of a rectangle given in fractions of the picture.
double RegionMean(const RgbImage& image, double x0, double y0, double x1, double y1) {
  double sum = 0.0;
  int count = 0;
  for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y) {
    for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x) {
      for (int k = 0; k < 3; ++k) sum += image.rgb[(static_cast<size_t>(y) * image.width + x) * 3 + k];
      count += 3;
    }
  }
  return count ? sum / count : 0.0;
}

// Standard deviation of the levels: text and detail give contrast.
double Contrast(const RgbImage& image) {
  const double mean = Mean(image);
  double sum = 0.0;
  for (std::uint8_t v : image.rgb) sum += (v - mean) * (v - mean);
  return image.rgb.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(image.rgb.size()));
}

// Each frame within 4 levels on average of its reference, under 2 % of the
// values more than 48 levels off.
void ExpectLikeCaptureReference(const RgbImage& image, const std::string& name) {
  ExpectLikeReference(image, (fs::path("tests/capture/reference") / name).string(),
                      {.meanLevels = 4.0, .farLevels = 48, .farShare = 0.02}, name);
}

RgbImage Frame(const fs::path& folder, const std::string& name) {
  RgbImage image;
  EXPECT_TRUE(ReadPng((folder / name).string(), image)) << name;
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 180);
  return image;
}

// One run of the tool for all the frames (each frame needs the ones before it,
// so a run costs the whole show up to the last one).
TEST(CaptureFrames, TheShowLooksAsAViewerExpects) {
  const fs::path out = ScratchDirectory("frames");
  const ToolRun run =
      RunCapture("--width 320 --height 180 --fps 2 --loading --at 0,7500,48900,132000,135500 --out '" +
                 out.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;

  if (fs::exists("data/loading.jpg")) {
    SCOPED_TRACE("the loading frame shows the title screen");
    const RgbImage image = Frame(out, "loading.png");
    EXPECT_GT(Mean(image), 8.0);
    EXPECT_GT(Contrast(image), 10.0);
    ExpectLikeCaptureReference(image, "loading.png");
  }
  {
    SCOPED_TRACE("t = 0: the radial flash, bright in the middle and falling off outward");
    const RgbImage image = Frame(out, "at_000000.png");
    EXPECT_GT(RegionMean(image, 0.4, 0.4, 0.6, 0.6), RegionMean(image, 0.0, 0.0, 0.1, 0.1) + 30.0);
    ExpectLikeCaptureReference(image, "at_000000.png");
  }
  {
    SCOPED_TRACE("t = 7500: the first intro title, legible");
    const RgbImage image = Frame(out, "at_007500.png");
    EXPECT_GT(Contrast(image), 12.0);
    ExpectLikeCaptureReference(image, "at_007500.png");
  }
  {
    SCOPED_TRACE("t = 48900: a beat flash, white");
    const RgbImage image = Frame(out, "at_048900.png");
    EXPECT_GT(Mean(image), 250.0);
    ExpectLikeCaptureReference(image, "at_048900.png");
  }
  {
    SCOPED_TRACE("t = 132000: the fade to white under way, the greetings still showing");
    const RgbImage image = Frame(out, "at_132000.png");
    EXPECT_GT(Mean(image), 140.0);
    EXPECT_LT(Mean(image), 252.0);
    ExpectLikeCaptureReference(image, "at_132000.png");
  }
  {
    SCOPED_TRACE("t = 135500: black");
    const RgbImage image = Frame(out, "at_135500.png");
    EXPECT_EQ(Max(image), 0);
    ExpectLikeCaptureReference(image, "at_135500.png");
  }
  fs::remove_all(out);
}

TEST(CaptureTool, RangeWritesANumberedSequence) {
  const fs::path out = ScratchDirectory("sequence");
  const ToolRun r = RunCapture("--width 64 --height 36 --fps 20 --from 1000 --to 1200 --out '" + out.string() + "'");
  EXPECT_EQ(r.status, 0) << r.output;
  for (int i = 0; i < 5; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "seq_%06d.png", i);
    EXPECT_TRUE(fs::exists(out / name)) << name;
  }
  EXPECT_FALSE(fs::exists(out / "seq_000005.png"));
  fs::remove_all(out);
}

TEST(CaptureTool, VideoHasThePictureAndTheMusic) {
  if (std::system("ffprobe -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ffprobe";
  const fs::path out = ScratchDirectory("video");
  const fs::path video = out / "show one.mp4";  // a name with a space goes through as it is
  const ToolRun r = RunCapture("--width 64 --height 36 --fps 10 --from 1000 --to 2000 --mp4 '" + video.string() +
                               "' --out '" + out.string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string streams =
      RunCommand("ffprobe -v error -show_entries stream=codec_type,width,height -of csv=p=0 '" + video.string() + "'")
          .output;
  EXPECT_NE(streams.find("video,64,36"), std::string::npos) << streams;
  if (fs::exists("data/music.mp3")) {
    EXPECT_NE(streams.find("audio"), std::string::npos) << streams;
  }
  EXPECT_FALSE(fs::exists(out / "seq_000000.png"));  // the frames went into the video
  fs::remove_all(out);
}

TEST(CaptureTool, StartUpFailurePrintsTheMessageAndFails) {
  // No data folder anywhere the tool looks: one message naming the folders,
  // before anything loads. A copy away from the build tree, which the build's
  // own tool falls back to.
  const fs::path empty = ScratchDirectory("empty");
  const fs::path lone = ScratchDirectory("lone") / "capture";
  fs::copy_file(CaptureBinary(), lone);
  const ToolRun none =
      RunCommand("cd '" + empty.string() + "' && '" + lone.string() + "' --at 0 --width 64 --height 36 --out frames");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.output.find("capture: no complete data folder found (data does not exist"), std::string::npos)
      << none.output;
  EXPECT_FALSE(fs::exists(empty / "frames"));

  // A complete folder named by --data whose first shader is not HLSL: the
  // start-up fails with the loader's own message.
  const fs::path broken = empty / "broken data";
  fs::create_directories(broken);
  for (const auto& entry : fs::directory_iterator("data"))
    if (entry.is_regular_file() && entry.path().filename() != "billboard_VS.hlsl")
      fs::create_symlink(fs::absolute(entry.path()), broken / entry.path().filename());
  { std::ofstream(broken / "billboard_VS.hlsl") << "this is not a shader\n"; }
  const ToolRun bad = RunCapture("--data '" + broken.string() + "' --at 0 --width 64 --height 36 --out frames", empty);
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("capture: start-up failed"), std::string::npos) << bad.output;
  EXPECT_FALSE(fs::exists(empty / "frames" / "at_000000.png"));
  fs::remove_all(empty);
  fs::remove_all(lone.parent_path());
}

TEST(CaptureTool, BadCommandLineShowsTheUsage) {
  const ToolRun r = RunCapture("--at 5x");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("usage: capture"), std::string::npos) << r.output;
}

}  // namespace
