// Frame times of an export: exact fractions with no drift, the frames a range
// holds, the lead-in before it, and the figures of the progress line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/capture/CaptureOptions.h"
#include "tools/capture/ExportProgress.h"
#include "tools/capture/FrameRate.h"
#include "tools/capture/LeadIn.h"

namespace {

// The rows sit on both sides of each bound: 1 and 1000 pass, while 0, 1/2 and 1001 fail.
// 9999999/9999 is about 1000.1, so the quotient is just over the highest rate accepted here.
// Trailing text, a sign or a decimal point fails too.
TEST(FrameRate, ParsesWholeAndFractionalRates) {
  struct Case {
    const char* text;
    bool ok;
    // Compared only when ok is true; the zeros in the rejected rows are fillers.
    std::int64_t num, den;
  };
  const Case cases[] = {
      {"60", true, 60, 1},          {"60000/1001", true, 60000, 1001}, {"24000/1001", true, 24000, 1001},
      {"1", true, 1, 1},            {"1000", true, 1000, 1},           {"0", false, 0, 0},
      {"1001", false, 0, 0},        {"1/2", false, 0, 0},              {"60/0", false, 0, 0},
      {"60/", false, 0, 0},         {"/1", false, 0, 0},               {"60.5", false, 0, 0},
      {"-60", false, 0, 0},         {"60 ", false, 0, 0},              {"60/1/1", false, 0, 0},
      {"9999999/9999", false, 0, 0},
  };
  for (const Case& c : cases) {
    // Both are new for each row, so a message left by an earlier row cannot satisfy the check for
    // "--fps".
    FrameRate rate;
    std::string error;
    EXPECT_EQ(ParseFrameRate(c.text, rate, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(rate.num, c.num) << c.text;
      EXPECT_EQ(rate.den, c.den) << c.text;
    } else {
      EXPECT_NE(error.find("--fps"), std::string::npos) << c.text;
    }
  }
}

// Each time must come from the frame index in one division, rounded once to the nearest
// microsecond. Adding up rounded steps would drift: twice 16683 is 33366, but frame 2 belongs at
// 33367.
TEST(FrameRate, FrameTimesAreExactAtAnyDistanceFromTheStart) {
  const FrameRate ntsc{60000, 1001};
  // 1001/60 ms a frame: frame 60 is at 1001 ms, frame 6000 at 100100 ms exactly.
  EXPECT_EQ(FrameTimeUs(ntsc, 0), 0);
  EXPECT_EQ(FrameTimeUs(ntsc, 1), 16683);  // 16683.33
  EXPECT_EQ(FrameTimeUs(ntsc, 2), 33367);  // 33366.67, rounded up
  EXPECT_EQ(FrameTimeUs(ntsc, 60), 1001000);
  EXPECT_EQ(FrameTimeUs(ntsc, 6000), 100100000);
  EXPECT_EQ(FrameTimeUs(FrameRate{60, 1}, 8160), 136000000);
  // At 44.1 kHz a frame of 60000/1001 is 735.735 samples: no rounding adds up.
  EXPECT_EQ(FrameStartSample(ntsc, 1, 44100), 736);
  // Summing the rounded 736 a thousand times would give 736000, which is 265 samples or about 6 ms
  // late.
  EXPECT_EQ(FrameStartSample(ntsc, 1000, 44100), 735735);
  EXPECT_EQ(FrameStartSample(FrameRate{60, 1}, 2694, 44100), 2694 * 735);
}

TEST(FrameRate, TheShowEndsWithTheLastFrameAtOrBefore136000) {
  struct Case {
    FrameRate rate;
    std::int64_t last;  // index of the last frame at or before 136000 ms
  };
  const Case cases[] = {
      {{60, 1}, 8160},         // 136000 is a frame
      {{60000, 1001}, 8151},   // 8151 * 1001 / 60 = 135986.35; the next is 136003.03
      {{24000, 1001}, 3260},   // 3260 * 1001 / 24 = 135970.83
      {{7, 1}, 952},           // 952 / 7 s = 136000 exactly
      {{1000, 1}, 136000},
  };
  for (const Case& c : cases) {
    // The end is inclusive: at 7 fps frame 952 falls exactly on 136000 ms and counts.
    EXPECT_EQ(LastFrameAtOrBeforeMs(c.rate, 136000), c.last) << c.rate.num << "/" << c.rate.den;
    CaptureOptions o;
    // A fractional rate is split over two options: fps holds the numerator, not frames per second,
    // whenever fpsDen is above 1.
    o.fps = static_cast<int>(c.rate.num);
    o.fpsDen = static_cast<int>(c.rate.den);
    o.range = true;
    o.from = 0;
    o.to = 136000;
    const std::vector<CaptureFrame> frames = BuildCaptureSchedule(o);
    // Frames count from index 0, so 60 fps gives 8160 + 1 = 8161 entries. The assertion has to
    // stop the test here, because back() on an empty schedule is undefined.
    ASSERT_EQ(static_cast<std::int64_t>(frames.size()), c.last + 1) << c.rate.num << "/" << c.rate.den;
    EXPECT_LE(frames.back().clockMicroseconds, 136000000);
    // A range from 0 has nothing before it, so no frame is there merely to advance the show.
    for (const CaptureFrame& f : frames) EXPECT_TRUE(f.write);
  }
  EXPECT_EQ(FirstFrameAtOrAfterMs(FrameRate{60000, 1001}, 44900), 2692);  // 44911.9 ms; 2691 is 44895.2
  // Frame 60 lies exactly on 1000 ms, so the lower bound is inclusive as well.
  EXPECT_EQ(FirstFrameAtOrAfterMs(FrameRate{60, 1}, 1000), 60);
}

TEST(FrameRate, CommandLineTakesAFractionCrfAndSize) {
  const char* args[] = {"capture", "--fps", "60000/1001", "--from", "0", "--to", "10", "--video", "v.mp4",
                        "--crf", "23", "--width", "3840", "--height", "2160", "--lead-in-fps", "5"};
  CaptureOptions o;
  std::string error;
  ASSERT_TRUE(ParseCaptureOptions(static_cast<int>(std::size(args)), args, o, error)) << error;
  EXPECT_EQ(o.fps, 60000);
  EXPECT_EQ(o.fpsDen, 1001);
  EXPECT_EQ(o.crf, 23);
  EXPECT_EQ(o.mp4, "v.mp4");
  EXPECT_EQ(o.leadInFps, 5);

  // 3842 and 2162 are even, so an odd size cannot be what gets them refused. 52 is one past the
  // top of the H.264 CRF scale.
  const std::vector<std::vector<const char*>> bad = {
      {"capture", "--from", "0", "--to", "9", "--video", "v.mp4", "--width", "3842"},   // wider than 4K UHD
      {"capture", "--from", "0", "--to", "9", "--video", "v.mp4", "--height", "2162"},
      {"capture", "--from", "0", "--to", "9", "--video", "v.mp4", "--crf", "52"},
      {"capture", "--from", "0", "--to", "9", "--video", ""},
      {"capture", "--from", "0", "--to", "9", "--lead-in-fps", "0"},
  };
  for (const auto& b : bad) {
    CaptureOptions bo;
    std::string why;
    EXPECT_FALSE(ParseCaptureOptions(static_cast<int>(b.size()), b.data(), bo, why)) << b.back();
    EXPECT_FALSE(why.empty());
  }
}

TEST(LeadIn, RunsCoarselyUpToTheStepBeforeTheRange) {
  CaptureOptions o;
  o.range = true;
  o.from = 2000;
  o.to = 2050;
  std::vector<CaptureFrame> frames = BuildCaptureSchedule(o);
  // Thins the schedule in place. Keeping 1983333 (frame 119 of 60 fps) means the step into the
  // first written frame is still one export frame long, not the 500 ms of the lead-in.
  ApplyLeadInRate(frames, FrameRate{2, 1});
  // 0 and 500 ... 1500 at the lead-in rate, then 1983.333 (the export's own
  // step before the range), then the range at 60 per second.
  const std::vector<std::int64_t> expected = {0,       500000,  1000000, 1500000, 1983333,
                                              2000000, 2016667, 2033333, 2050000};
  ASSERT_EQ(frames.size(), expected.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].clockMicroseconds, expected[i]) << i;
    EXPECT_EQ(frames[i].write, frames[i].clockMicroseconds >= 2000000) << i;
  }
  // Entries 0 to 4 are lead-in and use up no file number, so the sequence starts at zero with the
  // first written frame.
  EXPECT_EQ(frames[5].fileName, "seq_000000.png");

  // A range from 0 has no lead-in to thin.
  o.from = 0;
  o.to = 50;
  std::vector<CaptureFrame> fromStart = BuildCaptureSchedule(o);
  // Taken before the call, since the call edits the vector itself.
  const size_t count = fromStart.size();
  ApplyLeadInRate(fromStart, FrameRate{2, 1});
  EXPECT_EQ(fromStart.size(), count);
}

// Speed and time left count all the frames stepped through, lead-in included, not just the written
// ones: 300 / 10 s gives 30.0 fps, where the 100 written would give 10.0.
TEST(ExportProgress, LineShowsFramesSpeedAndTimeLeft) {
  // 300 of 900 frames in 10 s: 30 fps, 600 frames (20 s) to go.
  EXPECT_EQ(ProgressLine(300, 900, 100, 400, 10.0),
            "capture: frame 300/900, written 100/400, 30.0 fps, 0:20 left");
  // With no time elapsed and no frames done there is no speed to divide by, so the estimate is
  // dashes.
  EXPECT_EQ(ProgressLine(0, 900, 0, 400, 0.0), "capture: frame 0/900, written 0/400, 0.0 fps, -:-- left");
  // 8150 frames remain at 10 fps, which is 815 s, or 13:35.
  EXPECT_EQ(ProgressLine(10, 8160, 10, 8160, 1.0), "capture: frame 10/8160, written 10/8160, 10.0 fps, 13:35 left");
  EXPECT_EQ(SummaryLine(120, 48.0), "capture: 120 frames written in 48.0 s (2.50 fps)");
}

}  // namespace
