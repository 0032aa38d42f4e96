#include "tools/assetgen/music/Soundtrack.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "show/Cues.h"
#include "tools/assetgen/music/Arrangement.h"
#include "tools/assetgen/music/Drums.h"
#include "tools/assetgen/music/Effects.h"
#include "tools/assetgen/music/Filters.h"
#include "tools/assetgen/music/Synths.h"

namespace music {
namespace {

// One part of the mix: its instrument, level and effect sends.
struct Part {
  std::function<void(StereoBuffer&, const Score&)> render;
  float gainDb;
  float reverbSend;
  float delaySend;
  float ducking;  // how far the kick pushes it down, 0..1
  float width;    // side signal gain: above 1 widens the part's stereo image
};

std::vector<Part> MixParts() {
  auto drum = [](void (*fn)(StereoBuffer&, const std::vector<Hit>&), std::vector<Hit> Score::*hits) {
    return [fn, hits](StereoBuffer& out, const Score& s) { fn(out, s.*hits); };
  };
  return {
      {drum(RenderKick, &Score::kick), -4.5f, 0.02f, 0.0f, 0.0f, 1.0f},
      {drum(RenderSnare, &Score::snare), -2.0f, 0.30f, 0.0f, 0.0f, 1.0f},
      {drum(RenderClap, &Score::clap), -3.5f, 0.28f, 0.0f, 0.0f, 1.3f},
      {drum(RenderClosedHat, &Score::closedHat), -1.0f, 0.08f, 0.0f, 0.0f, 1.0f},
      {drum(RenderOpenHat, &Score::openHat), -3.0f, 0.12f, 0.0f, 0.2f, 1.0f},
      {drum(RenderRide, &Score::ride), -3.0f, 0.12f, 0.0f, 0.0f, 1.0f},
      {drum(RenderCrash, &Score::crash), -4.0f, 0.25f, 0.0f, 0.0f, 1.2f},
      {drum(RenderReverseCrash, &Score::reverseCrash), -13.0f, 0.35f, 0.0f, 0.0f, 1.2f},
      {drum(RenderBoom, &Score::boom), -7.0f, 0.10f, 0.0f, 0.0f, 1.0f},
      {RenderBass, -4.0f, 0.0f, 0.0f, 0.65f, 1.0f},
      {RenderAcid, -3.0f, 0.10f, 0.22f, 0.35f, 1.0f},
      {RenderPad, -1.5f, 0.45f, 0.0f, 0.5f, 1.8f},
      {RenderArp, -2.0f, 0.25f, 0.35f, 0.4f, 1.4f},
      {RenderLead, -1.0f, 0.30f, 0.28f, 0.25f, 1.8f},
      {RenderStab, 0.0f, 0.45f, 0.18f, 0.0f, 1.5f},
      {RenderRisers, -12.0f, 0.30f, 0.0f, 0.0f, 1.2f},
      {RenderWind, -6.0f, 0.40f, 0.0f, 0.3f, 1.0f},
  };
}

// Runs the jobs on threads of their own and waits for all.
void RunParallel(const std::vector<std::function<void()>>& jobs) {
  std::vector<std::thread> threads;
  threads.reserve(jobs.size());
  for (const auto& job : jobs) threads.emplace_back(job);
  for (std::thread& t : threads) t.join();
}

// The glue compressor listens above the sub, so a kick's or a boom's low
// end does not pull the whole mix down under the hit.
constexpr float kDetectorHighPassHz = 150.0f;

// Gain, glue, limiter, and the fade into silence at the end of the show.
StereoBuffer Master(const StereoBuffer& mix, float gainDb, float ceilingDb) {
  StereoBuffer out = mix;
  float gain = DbToGain(gainDb);
  for (size_t n = 0; n < out.Frames(); ++n) {
    out.left[n] *= gain;
    out.right[n] *= gain;
  }
  Compress(out, -7.0f, 1.6f, 0.008, 0.16, kDetectorHighPassHz);
  ClipPeaks(out, DbToGain(ceilingDb - 4.0f), DbToGain(ceilingDb + 1.0f));
  Limit(out, DbToGain(ceilingDb), 0.0015, 0.025);
  // The mix fades out under the picture's fade to white.
  const double fadeStart = cues::Seconds(cues::kWhiteFadeMs);
  for (size_t n = FrameAt(fadeStart); n < out.Frames(); ++n) {
    double t = static_cast<double>(n) / kSampleRate;
    double x = std::min(1.0, (t - fadeStart) / (kSilenceFromSeconds - fadeStart));
    float g = static_cast<float>((1.0 - x) * (1.0 - x));
    out.left[n] *= g;
    out.right[n] *= g;
  }
  return out;
}

}  // namespace

StereoBuffer MixSoundtrack() {
  const TempoMap map = ShowTempoMap();
  const Score score = ComposeShow(map);
  const size_t frames = FrameAt(score.lengthSeconds);

  std::vector<Part> parts = MixParts();
  std::vector<StereoBuffer> rendered(parts.size(), StereoBuffer(frames));
  std::vector<float> ducking;
  std::vector<std::function<void()>> jobs;
  for (size_t i = 0; i < parts.size(); ++i)
    jobs.push_back([&, i] { parts[i].render(rendered[i], score); });
  jobs.push_back([&] { ducking = KickDucking(score.kick, score.impacts, frames, 0.11); });
  RunParallel(jobs);

  // Sum the parts in their fixed order.
  StereoBuffer dry(frames), reverbIn(frames), delayIn(frames);
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& p = parts[i];
    float gain = DbToGain(p.gainDb);
    const StereoBuffer& b = rendered[i];
    const float widen = 0.5f * (p.width - 1.0f);
    for (size_t n = 0; n < frames; ++n) {
      float g = gain * (1.0f - p.ducking * ducking[n]);
      float side = widen * (b.left[n] - b.right[n]);
      float l = (b.left[n] + side) * g, r = (b.right[n] - side) * g;
      dry.left[n] += l;
      dry.right[n] += r;
      reverbIn.left[n] += l * p.reverbSend;
      reverbIn.right[n] += r * p.reverbSend;
      delayIn.left[n] += l * p.delaySend;
      delayIn.right[n] += r * p.delaySend;
    }
    rendered[i] = StereoBuffer();
  }
  StereoBuffer reverb, delay;
  RunParallel({[&] { reverb = Reverb(reverbIn, 3.4, 5200.0f); }, [&] { delay = PingPongDelay(delayIn, 0.327, 0.42f); }});
  // Mastering EQ: below 28 Hz is only rumble that would eat the limiter's
  // headroom; a gentle shelf takes the sub below 60 Hz down, where small
  // speakers only turn it into mud; a lift above 3 kHz gives the dark mix
  // some presence. Then each section's level.
  Svf rumbleL, rumbleR, subL, subR, airL, airR;
  rumbleL.Set(28.0f, 0.707f);
  rumbleR.Set(28.0f, 0.707f);
  subL.Set(60.0f, 0.6f);
  subR.Set(60.0f, 0.6f);
  airL.Set(3000.0f, 0.707f);
  airR.Set(3000.0f, 0.707f);
  const float shelf = 1.0f - DbToGain(-6.0f);  // -6 dB well below the corner
  const float lift = 0.5f;                     // +3.5 dB well above the corner
  for (size_t n = 0; n < frames; ++n) {
    float l = rumbleL.High(dry.left[n] + reverb.left[n] + delay.left[n]);
    float r = rumbleR.High(dry.right[n] + reverb.right[n] + delay.right[n]);
    l -= shelf * subL.Low(l);
    r -= shelf * subR.Low(r);
    float level = DbToGain(score.sectionDb.At(static_cast<double>(n) / kSampleRate));
    dry.left[n] = (l + lift * airL.High(l)) * level;
    dry.right[n] = (r + lift * airR.High(r)) * level;
  }
  return dry;
}

Soundtrack MasterSoundtrack(const StereoBuffer& dry, float ceilingDb) {
  const size_t frames = dry.Frames();
  // Find the master gain that lands on the target loudness. The compressor
  // and limiter take some of each decibel of gain away, so after the first
  // try correct along the measured slope.
  double rawLufs = MeasureLoudness(dry, false).integratedLufs;
  float gainDb = static_cast<float>(kTargetLufs - rawLufs) + 1.0f;
  Soundtrack track;
  double previousGain = 0.0, previousLufs = rawLufs;
  for (int pass = 0; pass < 4; ++pass) {
    track.pcm = Master(dry, gainDb, ceilingDb);
    double lufs = MeasureLoudness(track.pcm, false).integratedLufs;
    double error = kTargetLufs - lufs;
    if (std::fabs(error) < 0.15) break;
    double slope = std::clamp((lufs - previousLufs) / (gainDb - previousGain), 0.3, 1.0);
    previousGain = gainDb;
    previousLufs = lufs;
    gainDb += static_cast<float>(error / slope);
  }
  // Digital silence from the end of the show on.
  for (size_t n = FrameAt(kSilenceFromSeconds); n < frames; ++n) track.pcm.left[n] = track.pcm.right[n] = 0.0f;
  track.loudness = MeasureLoudness(track.pcm);
  track.ceilingDb = ceilingDb;
  return track;
}

Soundtrack RenderSoundtrack() { return MasterSoundtrack(MixSoundtrack(), kCeilingDb); }

}  // namespace music
