// The listener's latency setting: what TESSARY_AUDIO_OFFSET_MS and the
// command line accept, and which of them wins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/bass/AudioOffset.h"

namespace {

// Checks how text becomes an offset and which source supplies it. ParseAudioOffsetMs gives either
// a value or a reason, and AudioOffsetMs reads the environment until SetAudioOffsetMs has been
// called, so the second test must check the variable first.
TEST(AudioOffsetTest, AcceptsWholeMillisecondsWithinTwoSeconds) {
  struct Row {
    const char* text;
    std::optional<int> value;
  };
  // Both limits are inclusive: 2000 passes, 2001 does not.
  const Row rows[] = {
      {"120", 120},  {"-35", -35},     {"+8", 8},           {"0", 0},           {"2000", 2000},
      {"-2000", -2000}, {"2001", std::nullopt}, {"-2001", std::nullopt}, {"", std::nullopt},
      {"abc", std::nullopt}, {"12ms", std::nullopt}, {" 5", std::nullopt}, {"1.5", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string reason;
    EXPECT_EQ(bass::ParseAudioOffsetMs(row.text, reason), row.value);
    // Exactly one of the two is given: a reason when there is no value, none when there is.
    EXPECT_EQ(reason.empty(), row.value.has_value());
  }
}

TEST(AudioOffsetTest, TheCommandLineWinsOverTheEnvironment) {
  setenv("TESSARY_AUDIO_OFFSET_MS", "40", 1);
  EXPECT_EQ(bass::AudioOffsetMs(), 40);
  setenv("TESSARY_AUDIO_OFFSET_MS", "forty", 1);
  testing::internal::CaptureStderr();
  // The variable is read again on this call; an unusable text counts as 0 and is reported on
  // stderr.
  EXPECT_EQ(bass::AudioOffsetMs(), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("TESSARY_AUDIO_OFFSET_MS=forty: not a whole number of milliseconds"), std::string::npos) << said;
  bass::SetAudioOffsetMs(-15);
  EXPECT_EQ(bass::AudioOffsetMs(), -15);
  unsetenv("TESSARY_AUDIO_OFFSET_MS");
}

}  // namespace
