// The whole soundtrack from score to mastered PCM: the parts render in
// parallel (each on its own thread, into its own buffer, so the result does
// not depend on scheduling), then the mix, the effects and the master bus.
#pragma once

#include "tools/assetgen/music/Dsp.h"
#include "tools/assetgen/music/Dynamics.h"

namespace music {

// Integrated loudness the master aims at, and the first try at the ceiling
// of its limiter (between samples too), which leaves room for the MP3
// encoder's overshoot.
constexpr double kTargetLufs = -14.0;
constexpr float kCeilingDb = -3.7f;

struct Soundtrack {
  StereoBuffer pcm;   // 44.1 kHz, mastered, first hit at frame 0
  Loudness loudness;  // of `pcm`
  float ceilingDb;    // the limiter's
};

// The whole mix before the master bus: every part, the effects, the EQ.
StereoBuffer MixSoundtrack();
// Master bus: gain to the target loudness, glue compressor, limiter at
// `ceilingDb`, and the fade into silence at the end of the show.
Soundtrack MasterSoundtrack(const StereoBuffer& mix, float ceilingDb);
// Both, at the default ceiling.
Soundtrack RenderSoundtrack();

}  // namespace music
