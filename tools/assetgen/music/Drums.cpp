#include "tools/assetgen/music/Drums.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/music/Envelope.h"
#include "tools/assetgen/music/Filters.h"
#include "tools/assetgen/music/Oscillators.h"

namespace music {
namespace {

// A fade over the last frames of a one-shot so its cut is silent.
float TailFade(size_t n, size_t length, size_t fade) {
  size_t left = length - n;
  return left >= fade ? 1.0f : static_cast<float>(left) / static_cast<float>(fade);
}

// Six detuned squares at inharmonic ratios: the metal of hats and cymbals.
class MetalCluster {
 public:
  explicit MetalCluster(float base) {
    const float ratios[6] = {1.0f, 1.4836f, 1.8013f, 2.5456f, 2.6317f, 3.8964f};
    for (int i = 0; i < 6; ++i) inc_[i] = base * ratios[i] / kSampleRate;
  }
  float Next() {
    float v = 0.0f;
    for (int i = 0; i < 6; ++i) v += osc_[i].Next(inc_[i]);
    return v * (1.0f / 6.0f);
  }

 private:
  PulseOsc osc_[6];
  double inc_[6];
};

}  // namespace

std::vector<Hit> MergeHits(std::vector<Hit> hits) {
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.time < b.time; });
  std::vector<Hit> merged;
  for (const Hit& h : hits) {
    if (!merged.empty() && h.time - merged.back().time < 0.001) {
      merged.back().velocity = std::max(merged.back().velocity, h.velocity) * 1.08f;
      continue;
    }
    merged.push_back(h);
  }
  return merged;
}

namespace {

// A sine whose pitch falls from a knock to its body, over a burst of
// filtered noise, saturated: the kick and the sub boom are both this shape.
struct SweptShot {
  double seconds;
  double bodyHz, sweepHz, sweepTime, knockHz, knockTime;  // pitch: body + two falling terms
  double bodyDecay;                                        // amplitude time constant
  bool noiseHighPass;                                      // click (high) or thump (low)
  float noiseCutoff;
  double noiseDecay;
  float noiseLevel;
  size_t attackFrames;
  float drive, level;
  size_t tailFade;
  uint32_t salt;
};

void RenderSweptShots(StereoBuffer& out, const std::vector<Hit>& hits, const SweptShot& p) {
  const size_t length = FrameAt(p.seconds);
  uint32_t index = 0;
  for (const Hit& h : MergeHits(hits)) {
    size_t start = FrameAt(h.time);
    Noise noise(Hash(index++, p.salt));
    OnePole filter;
    filter.Set(p.noiseCutoff);
    double phase = 0.0;
    for (size_t n = 0; n < length; ++n) {
      double t = static_cast<double>(n) / kSampleRate;
      double hz = p.bodyHz + p.sweepHz * std::exp(-t / p.sweepTime) + p.knockHz * std::exp(-t / p.knockTime);
      phase += hz / kSampleRate;
      float body = static_cast<float>(std::sin(2.0 * kPi * phase) * std::exp(-t / p.bodyDecay));
      float raw = noise.Next();
      float burst = (p.noiseHighPass ? filter.High(raw) : filter.Low(raw)) *
                    static_cast<float>(std::exp(-t / p.noiseDecay)) * p.noiseLevel;
      float attack = n < p.attackFrames ? static_cast<float>(n) / static_cast<float>(p.attackFrames) : 1.0f;
      float v = SoftClip(p.drive * (body + burst)) * attack * p.level * h.velocity * TailFade(n, length, p.tailFade);
      out.Add(start + n, v, v);
    }
  }
}

}  // namespace

void RenderKick(StereoBuffer& out, const std::vector<Hit>& hits) {
  // Pitch falls fast from the beater's knock to the body's 54 Hz, above
  // the boom's octave; a short body leaves the sub to the bass between beats.
  RenderSweptShots(out, hits, {0.34, 54.0, 130.0, 0.03, 320.0, 0.0025, 0.095, true, 2500.0f, 0.0035, 0.7f, 0, 1.6f,
                               0.85f, 400, 1});
}

void RenderSnare(StereoBuffer& out, const std::vector<Hit>& hits) {
  const size_t length = FrameAt(0.35);
  uint32_t index = 0;
  for (const Hit& h : MergeHits(hits)) {
    size_t start = FrameAt(h.time);
    Noise noise(Hash(index++, 2));
    Svf band, high;
    band.Set(3800.0f, 0.6f);
    high.Set(900.0f, 0.7f);
    SineOsc low, mid;
    Decay bodyEnv(0.16), noiseEnv(0.3);
    for (size_t n = 0; n < length; ++n) {
      double t = static_cast<double>(n) / kSampleRate;
      float drop = static_cast<float>(1.0 + 0.4 * std::exp(-t / 0.01));
      float body = (low.Next(185.0 * drop / kSampleRate) + 0.5f * mid.Next(330.0 * drop / kSampleRate)) * bodyEnv.Next();
      float hiss = high.High(band.Band(noise.Next()) * 2.0f) * noiseEnv.Next();
      float v = SoftClip(0.55f * body + 0.9f * hiss) * 0.7f * h.velocity * TailFade(n, length, 300);
      out.Add(start + n, v, v);
    }
  }
}

void RenderClap(StereoBuffer& out, const std::vector<Hit>& hits) {
  const size_t length = FrameAt(0.4);
  uint32_t index = 0;
  for (const Hit& h : MergeHits(hits)) {
    size_t start = FrameAt(h.time);
    Noise noiseL(Hash(index, 3)), noiseR(Hash(index, 4));
    ++index;
    Svf bandL, bandR;
    bandL.Set(1150.0f, 1.6f);
    bandR.Set(1250.0f, 1.6f);
    for (size_t n = 0; n < length; ++n) {
      double t = static_cast<double>(n) / kSampleRate;
      // Three quick slaps, then the room's tail.
      double env = 0.0;
      for (int k = 0; k < 3; ++k) {
        double dt = t - 0.0095 * k;
        if (dt >= 0.0 && dt < 0.03) env = std::max(env, std::exp(-dt / 0.0045));
      }
      if (t >= 0.0285) env = std::max(env, 0.75 * std::exp(-(t - 0.0285) / 0.085));
      float common = noiseL.Next();
      float side = noiseR.Next();
      float l = bandL.Band(common * 0.8f + side * 0.2f) * static_cast<float>(env) * 2.2f;
      float r = bandR.Band(common * 0.8f - side * 0.2f) * static_cast<float>(env) * 2.2f;
      float fade = TailFade(n, length, 300) * h.velocity * 0.6f;
      out.Add(start + n, SoftClip(l) * fade, SoftClip(r) * fade);
    }
  }
}

namespace {

void RenderMetal(StereoBuffer& out, const std::vector<Hit>& hits, double seconds, double decay, float highPass,
                 float base, float noiseMix, float pan, float level, uint32_t salt) {
  const size_t length = FrameAt(seconds);
  float gl, gr;
  PanGains(pan, gl, gr);
  uint32_t index = 0;
  for (const Hit& h : MergeHits(hits)) {
    size_t start = FrameAt(h.time);
    Noise noise(Hash(index++, salt));
    MetalCluster metal(base);
    Svf hp1, hp2;
    hp1.Set(highPass, 0.7f);
    hp2.Set(highPass, 0.7f);
    Decay env(decay);
    for (size_t n = 0; n < length; ++n) {
      float raw = metal.Next() * (1.0f - noiseMix) + noise.Next() * noiseMix;
      float v = hp2.High(hp1.High(raw)) * env.Next() * level * h.velocity * TailFade(n, length, 200);
      out.Add(start + n, v * gl, v * gr);
    }
  }
}

// One crash strike into `l` and `r` from frame 0: two decorrelated noise
// washes over a metal cluster, the highs closing as it fades.
void CrashShot(std::vector<float>& l, std::vector<float>& r, uint32_t seed, float velocity) {
  size_t length = l.size();
  Noise nl(Hash(seed, 5)), nr(Hash(seed, 6));
  MetalCluster metal(520.0f);
  Svf hpL, hpR, lpL, lpR;
  hpL.Set(3200.0f, 0.7f);
  hpR.Set(3300.0f, 0.7f);
  Decay env(2.6);
  for (size_t n = 0; n < length; ++n) {
    if (n % 64 == 0) {
      double t = static_cast<double>(n) / kSampleRate;
      float cutoff = static_cast<float>(6500.0 + 9000.0 * std::exp(-t / 0.5));
      lpL.Set(cutoff, 0.6f);
      lpR.Set(cutoff * 0.97f, 0.6f);
    }
    float e = env.Next();
    float attack = n < 40 ? static_cast<float>(n) / 40.0f : 1.0f;
    float m = metal.Next() * 0.5f;
    float fade = TailFade(n, length, 2000) * e * attack * velocity * 0.55f;
    l[n] = lpL.Low(hpL.High(nl.Next() + m)) * fade;
    r[n] = lpR.Low(hpR.High(nr.Next() + m)) * fade;
  }
}

}  // namespace

void RenderClosedHat(StereoBuffer& out, const std::vector<Hit>& hits) {
  RenderMetal(out, hits, 0.09, 0.07, 7000.0f, 410.0f, 0.35f, 0.2f, 1.6f, 7);
}

void RenderOpenHat(StereoBuffer& out, const std::vector<Hit>& hits) {
  RenderMetal(out, hits, 0.5, 0.45, 6500.0f, 410.0f, 0.4f, -0.25f, 1.3f, 8);
}

void RenderRide(StereoBuffer& out, const std::vector<Hit>& hits) {
  RenderMetal(out, hits, 1.2, 1.1, 5200.0f, 630.0f, 0.15f, 0.35f, 1.2f, 9);
}

void RenderCrash(StereoBuffer& out, const std::vector<Hit>& hits) {
  std::vector<float> l(FrameAt(2.8)), r(l.size());
  uint32_t index = 0;
  for (const Hit& h : MergeHits(hits)) {
    CrashShot(l, r, index++, h.velocity);
    size_t start = FrameAt(h.time);
    for (size_t n = 0; n < l.size(); ++n) out.Add(start + n, l[n], r[n]);
  }
}

void RenderReverseCrash(StereoBuffer& out, const std::vector<Hit>& hits) {
  std::vector<float> l(FrameAt(1.1)), r(l.size());
  uint32_t index = 100;
  for (const Hit& h : MergeHits(hits)) {
    CrashShot(l, r, index++, h.velocity);
    size_t end = FrameAt(h.time);
    size_t length = std::min(l.size(), end);
    // Stops a few milliseconds early so the downbeat's own attack stands clear.
    const size_t gap = FrameAt(0.004), fade = FrameAt(0.003);
    for (size_t n = gap; n < length; ++n) {
      float g = n - gap < fade ? static_cast<float>(n - gap) / static_cast<float>(fade) : 1.0f;
      out.Add(end - n, l[n] * 0.8f * g, r[n] * 0.8f * g);
    }
  }
}

void RenderBoom(StereoBuffer& out, const std::vector<Hit>& hits) {
  // A short fall to 33 Hz, under the kick's octave, over a dull low-passed
  // thump: felt under the hit, gone before the next bar. It swells in over
  // 20 ms so its peak does not stack on the kick's.
  RenderSweptShots(out, hits, {1.1, 33.0, 36.0, 0.15, 0.0, 1.0, 0.3, false, 700.0f, 0.09, 1.6f, 900, 1.3f, 0.7f,
                               3000, 10});
}

}  // namespace music
