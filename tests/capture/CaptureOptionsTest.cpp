// The capture tool's command line and the frame schedule it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/capture/CaptureOptions.h"

namespace {

// The parser takes arguments in the form main receives them, so a program name goes in front. The
// vector is passed by value, so the insertion leaves the caller's list alone.
bool Parse(std::vector<const char*> args, CaptureOptions& options, std::string& error) {
  args.insert(args.begin(), "capture");
  return ParseCaptureOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CaptureOptions, ParsesAListAndASize) {
  CaptureOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--at", "0,7500,48900", "--width", "320", "--height", "180", "--out", "x"}, o,
                    error))
      << error;
  EXPECT_EQ(o.at, (std::vector<std::int64_t>{0, 7500, 48900}));
  EXPECT_EQ(o.width, 320);
  EXPECT_EQ(o.height, 180);
  EXPECT_EQ(o.outDir, "x");
  // Neither a rate nor a range was given, so these two checks pin the defaults.
  EXPECT_EQ(o.fps, 60);
  EXPECT_FALSE(o.range);
  EXPECT_FALSE(o.dataFolder.has_value());  // found by the rules, not assumed to be ./data

  // A fresh object is used so that nothing from the first parse can satisfy this check. The
  // folder's name holds a space and must arrive in one piece.
  CaptureOptions named;
  ASSERT_TRUE(Parse({"--data", "/opt/show data", "--at", "5"}, named, error)) << error;
  EXPECT_EQ(named.dataFolder.value_or(""), "/opt/show data");
}

TEST(CaptureOptions, RejectsMalformedInput) {
  // Most rows break a single rule and are otherwise complete, so that the rejection comes from
  // that rule. In the odd-width row, for example, the video has the range it needs and only 321 is
  // wrong.
  const std::vector<std::vector<const char*>> bad = {
      {},                                  // nothing to capture
      {"--at"},                            // no value
      {"--at", "12,x"},                    // not a number
      {"--at", "1,,2"},                    // empty item
      {"--at", "-1"},                      // before the show
      {"--at", "136001"},                  // after it
      {"--width", "0", "--at", "1"},       // too small
      {"--width", "99999", "--at", "1"},   // too large
      {"--fps", "0", "--at", "1"},
      {"--from", "100"},                   // without --to
      {"--from", "200", "--to", "100"},    // backwards
      {"--from", "0", "--to", "10", "--at", "5"},
      {"--bogus"},
      {"--at", "5 "},
      {"--mp4", "show.mp4", "--at", "5"},                                   // a video needs a range
      {"--mp4", "show.mp4", "--from", "0", "--to", "9", "--width", "321"},  // odd width
      {"--mp4", "", "--from", "0", "--to", "9"},
      {"--data", "", "--at", "5"},
      {"--at", "5", "--data"},
  };
  for (const auto& args : bad) {
    // Options and message are new for each row, so a message from the row before cannot pass for
    // this one's.
    CaptureOptions o;
    std::string error;
    EXPECT_FALSE(Parse(args, o, error)) << (args.empty() ? "(none)" : args[0]);
    EXPECT_FALSE(error.empty());
  }
}

// At 10 frames a second the step is 100 ms. The request for 250 falls between two steps and adds a
// frame, while 300 meets a step and only marks that frame for writing. The schedule stops at the
// last requested time.
TEST(CaptureSchedule, RunsEveryStepAndInsertsRequestedTimes) {
  CaptureOptions o;
  o.fps = 10;
  o.at = {250, 300};
  const std::vector<CaptureFrame> frames = BuildCaptureSchedule(o);
  // 0, 100, 200, 250 (inserted), 300 (on the grid, written once).
  ASSERT_EQ(frames.size(), 5u);
  const std::int64_t expectedUs[] = {0, 100000, 200000, 250000, 300000};
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].clockMicroseconds, expectedUs[i]);
  // The frame at 200 ms is run but not written, because nobody asked for it.
  EXPECT_FALSE(frames[2].write);
  EXPECT_TRUE(frames[3].write);
  EXPECT_EQ(frames[3].fileName, "at_000250.png");
  EXPECT_TRUE(frames[4].write);
  EXPECT_EQ(frames[4].fileName, "at_000300.png");
}

// The schedule still starts at 0, and the frames before the range run unwritten. File numbers
// count written frames, so the frame at 1000 ms is seq_000000 although 60 frames come before it.
TEST(CaptureSchedule, RangeIsANumberedSequenceAtTheStep) {
  CaptureOptions o;
  o.fps = 60;
  o.range = true;
  o.from = 1000;
  o.to = 1100;
  const std::vector<CaptureFrame> frames = BuildCaptureSchedule(o);
  std::vector<std::string> written;
  for (const CaptureFrame& f : frames) {
    if (f.write) written.push_back(f.fileName);
  }
  // 1000.000, 1016.667, ... 1100.000 ms: seven frames from the 60th on.
  ASSERT_EQ(written.size(), 7u);
  EXPECT_EQ(written.front(), "seq_000000.png");
  EXPECT_EQ(written.back(), "seq_000006.png");
  EXPECT_EQ(frames.front().clockMicroseconds, 0);
  // One step is 1000000 / 60 = 16666.67 microseconds, rounded to 16667.
  EXPECT_EQ(frames[1].clockMicroseconds, 16667);
  // Each time must come from the frame's index, not from adding up rounded steps: 66 * 1000000 /
  // 60 is exactly 1100000, while 66 * 16667 would drift to 1100022.
  EXPECT_EQ(frames.back().clockMicroseconds, 1100000);
}

// The loading picture is not part of the schedule, so asking for it alone leaves the list empty.
TEST(CaptureSchedule, LoadingOnlyRunsNoShowFrames) {
  CaptureOptions o;
  o.loading = true;
  EXPECT_TRUE(BuildCaptureSchedule(o).empty());
}

}  // namespace
