/*
 * Produces the wet signals of a delay and a reverb, and turns kick times into a gain-reduction
 * curve. Both effects work frame by frame around circular delay lines: the oldest sample is read,
 * sent to the output, filtered and scaled, then written back mixed with new input, so echoes
 * recirculate and fade. Lines and filters are local to each call, so nothing carries over between
 * calls. The outputs are as long as the input, so a tail that should ring on needs silence at the
 * input's end.
 */
#include "tools/assetgen/music/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/music/Drums.h"
#include "tools/assetgen/music/Filters.h"

namespace music {
namespace {

// A circular delay line of fixed length.
class DelayLine {
 public:
  explicit DelayLine(size_t length) : buffer_(std::max<size_t>(length, 1), 0.0f) {}
  float Read() const { return buffer_[pos_]; }
  // Call Read before Write in each frame: the slot at pos_ then holds the sample from a full
  // length ago. The other way round the delay would be one frame shorter.
  void Write(float v) {
    buffer_[pos_] = v;
    if (++pos_ == buffer_.size()) pos_ = 0;
  }

 private:
  std::vector<float> buffer_;
  size_t pos_ = 0;
};

// Schroeder allpass: smears transients into a dense wash before the network.
class Allpass {
 public:
  Allpass(size_t length, float gain) : line_(length), gain_(gain) {}
  // The same gain feeds back and forward with opposite signs, so only timing is smeared, not the
  // tone. With gain 0.7 an impulse of 1 gives -0.7 at once and 0.51 one line length later.
  float Process(float x) {
    float delayed = line_.Read();
    float v = x + gain_ * delayed;
    line_.Write(v);
    return delayed - gain_ * v;
  }

 private:
  DelayLine line_;
  float gain_;
};

// In-place fast Walsh-Hadamard transform of 8 values, scaled to be unitary.
void Hadamard8(std::array<float, 8>& x) {
  for (int h = 1; h < 8; h <<= 1)
    for (int i = 0; i < 8; i += h << 1)
      for (int j = i; j < i + h; ++j) {
        float a = x[j], b = x[j + h];
        x[j] = a + b;
        x[j + h] = a - b;
      }
  const float scale = 0.35355339f;  // 1 / sqrt(8)
  for (float& v : x) v *= scale;
}

}  // namespace

StereoBuffer PingPongDelay(const StereoBuffer& in, double seconds, float feedback) {
  size_t frames = in.Frames();
  StereoBuffer out(frames);
  DelayLine left(FrameAt(seconds)), right(FrameAt(seconds));
  OnePole darkL, darkR, thinL, thinR;
  darkL.Set(4200.0f);
  darkR.Set(4200.0f);
  thinL.Set(180.0f);
  thinR.Set(180.0f);
  for (size_t n = 0; n < frames; ++n) {
    float l = left.Read(), r = right.Read();
    out.left[n] = l;
    out.right[n] = r;
    // The input enters on the left; each side feeds the other.
    float mono = 0.5f * (in.left[n] + in.right[n]);
    // Feedback is applied once per round trip: an input at 0 sounds left after `seconds`, right
    // after twice that at similar level, and left again after three times, scaled by `feedback`.
    left.Write(thinL.High(darkL.Low(mono + r * feedback)));
    right.Write(thinR.High(darkR.Low(l)));
  }
  return out;
}

StereoBuffer Reverb(const StereoBuffer& in, double decaySeconds, float damping) {
  size_t frames = in.Frames();
  StereoBuffer out(frames);
  const size_t lengths[8] = {1429, 1663, 1877, 2129, 2351, 2579, 2803, 3061};
  std::vector<DelayLine> lines;
  std::array<float, 8> gains{};
  std::array<OnePole, 8> dampers;
  for (int i = 0; i < 8; ++i) {
    lines.emplace_back(lengths[i]);
    // Longer lines lose more per pass, so all eight fall 60 dB in decaySeconds. A line a tenth as
    // long as the decay gets 10^-0.3, about 0.5.
    gains[i] = static_cast<float>(std::pow(10.0, -3.0 * lengths[i] / (decaySeconds * kSampleRate)));
    dampers[i].Set(damping);
  }
  DelayLine preL(FrameAt(0.022)), preR(FrameAt(0.022));
  Allpass diffL[3] = {Allpass(142, 0.7f), Allpass(379, 0.7f), Allpass(107, 0.7f)};
  Allpass diffR[3] = {Allpass(151, 0.7f), Allpass(353, 0.7f), Allpass(113, 0.7f)};
  OnePole lowCutL, lowCutR;
  lowCutL.Set(160.0f);
  lowCutR.Set(160.0f);
  std::array<float, 8> x{};
  for (size_t n = 0; n < frames; ++n) {
    float l = preL.Read(), r = preR.Read();
    preL.Write(in.left[n]);
    preR.Write(in.right[n]);
    for (Allpass& a : diffL) l = a.Process(l);
    for (Allpass& a : diffR) r = a.Process(r);
    for (int i = 0; i < 8; ++i) x[i] = lines[i].Read();
    out.left[n] = lowCutL.High(x[0] + x[2] + x[4] + x[6]) * 0.5f;
    out.right[n] = lowCutR.High(x[1] + x[3] + x[5] + x[7]) * 0.5f;
    // The outputs are tapped before this mixing, which spreads each line over all eight without
    // adding energy; the decay is left to the gains and dampers.
    Hadamard8(x);
    for (int i = 0; i < 8; ++i) {
      float input = (i % 2 ? r : l) * 0.5f;
      lines[i].Write(dampers[i].Low(x[i] * gains[i]) + input);
    }
  }
  return out;
}

std::vector<float> KickDucking(const std::vector<Hit>& kicks, const std::vector<double>& impacts, size_t frames,
                               double recoverySeconds) {
  const float impactDepth = 0.3f;
  std::vector<float> duck(frames, 0.0f);
  const size_t attack = FrameAt(0.003);
  size_t span = FrameAt(recoverySeconds * 2.5);
  for (const Hit& k : MergeHits(kicks)) {
    size_t start = FrameAt(k.time);
    float depth = std::min(1.0f, k.velocity);
    if (std::any_of(impacts.begin(), impacts.end(), [&](double t) { return std::fabs(t - k.time) < 0.002; }))
      depth = std::min(depth, impactDepth);
    for (size_t n = 0; n < span && start + n < frames; ++n) {
      float v = n < attack ? static_cast<float>(n) / static_cast<float>(attack)
                           : static_cast<float>(std::exp(-static_cast<double>(n - attack) /
                                                         (recoverySeconds * kSampleRate)));
      // Taking the maximum keeps overlapping kicks from adding up past 1.
      duck[start + n] = std::max(duck[start + n], v * depth);
    }
  }
  return duck;
}

}  // namespace music
