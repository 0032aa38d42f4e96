// The encoder's start delay is compensated: what libmpg123 decodes (gapless,
// as the player) lines up sample for sample with what was encoded.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/assetgen/music/Dsp.h"
#include "tools/assetgen/music/Mp3Decoder.h"
#include "tools/assetgen/music/Mp3Encoder.h"

namespace music_test {
namespace {

// Decaying tone bursts at odd, known frames (not on any frame boundary).
music::StereoBuffer Bursts(size_t frames, const std::vector<size_t>& starts) {
  music::StereoBuffer pcm(frames);
  for (size_t s : starts)
    for (size_t n = 0; n < 4000 && s + n < frames; ++n) {
      float v = 0.5f * std::exp(-static_cast<float>(n) / 600.0f) * std::sin(2.0f * 3.14159265f * 1000.0f * n / 44100.0f);
      pcm.left[s + n] += v;
      pcm.right[s + n] -= v;
    }
  return pcm;
}

// The lag (decoded minus original, frames) with the largest correlation,
// over the first `span` frames.
int BestLag(const std::vector<float>& original, const std::vector<float>& decoded, int range, size_t span) {
  double best = -1e30;
  int lag = 0;
  for (int l = -range; l <= range; ++l) {
    double acc = 0.0;
    for (size_t n = static_cast<size_t>(range); n < span && n + range < original.size(); ++n)
      acc += static_cast<double>(original[n]) * decoded[n + l];
    if (acc > best) {
      best = acc;
      lag = l;
    }
  }
  return lag;
}

TEST(Mp3RoundTrip, DecodesToTheSameLengthAndSampleAligned) {
  const size_t frames = 3 * 44100 + 123;
  music::StereoBuffer pcm = Bursts(frames, {0, 20011, 70001, 100003});
  std::string error;
  std::vector<uint8_t> mp3 = music::EncodeMp3(pcm, error);
  ASSERT_FALSE(mp3.empty()) << error;
  music::DecodedMp3 decoded;
  ASSERT_TRUE(music::DecodeMp3(mp3, decoded, error)) << error;
  EXPECT_EQ(decoded.pcm.Frames(), frames) << "padding or delay left in the decoded stream";
  ASSERT_GE(decoded.pcm.Frames(), frames);
  // Up to two granules either way; the bursts at 0 and 20011 lie in the span.
  EXPECT_EQ(BestLag(pcm.left, decoded.pcm.left, 1152, 30000), 0);
  EXPECT_EQ(BestLag(pcm.right, decoded.pcm.right, 1152, 30000), 0);
  // The burst at frame 0 is there from the first decoded sample on.
  EXPECT_GT(std::fabs(decoded.pcm.left[3]) + std::fabs(decoded.pcm.left[4]), 0.01f);
}

TEST(Mp3RoundTrip, GarbageIsRefusedWithAMessage) {
  std::vector<uint8_t> garbage(5000);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(music::Hash(static_cast<uint32_t>(i)));
  music::DecodedMp3 decoded;
  std::string error;
  bool ok = music::DecodeMp3(garbage, decoded, error);
  // Random bytes may happen to hold a frame sync; then they must decode to
  // (near) nothing, never crash.
  if (!ok) EXPECT_FALSE(error.empty());
  else EXPECT_LT(decoded.pcm.Frames(), 44100u);
  std::vector<uint8_t> empty;
  EXPECT_FALSE(music::DecodeMp3(empty, decoded, error));
}

}  // namespace
}  // namespace music_test
