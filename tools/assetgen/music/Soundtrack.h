// The whole soundtrack from score to mastered PCM: the parts render in
// parallel (each on its own thread, into its own buffer, so the result does
// not depend on scheduling), then the mix, the effects and the master bus.
#pragma once

#include "tools/assetgen/music/Dsp.h"
#include "tools/assetgen/music/Dynamics.h"

namespace music {

// Integrated loudness the master aims at, and the sample-peak ceiling of its
// limiter (leaves room for inter-sample peaks and the MP3 encoder's overshoot).
constexpr double kTargetLufs = -14.0;
constexpr float kCeilingDb = -2.3f;

struct Soundtrack {
  StereoBuffer pcm;   // 44.1 kHz, mastered, first hit at frame 0
  Loudness loudness;  // of `pcm`
};

Soundtrack RenderSoundtrack();

}  // namespace music
