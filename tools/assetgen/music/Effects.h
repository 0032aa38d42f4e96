// Time-based effects of the mix: the ping-pong delay, the reverb and the
// sidechain ducking curve that makes room for the kick.
#pragma once

#include <vector>

#include "tools/assetgen/music/Dsp.h"
#include "tools/assetgen/music/Score.h"

namespace music {

// Echoes alternating left and right, each darker than the last.
// Returns the wet signal only.
StereoBuffer PingPongDelay(const StereoBuffer& in, double seconds, float feedback);

// A feedback delay network of eight lines behind a pre-delay and input
// diffusers, with damping in the loop. Returns the wet signal only.
StereoBuffer Reverb(const StereoBuffer& in, double decaySeconds, float damping);

// Per frame, 0 (no ducking) to 1 (fully ducked) just after each kick, back
// to 0 over `recoverySeconds`. A kick at one of the `impacts` times ducks
// only lightly, so the chord stab and the pads stay in the hit.
std::vector<float> KickDucking(const std::vector<Hit>& kicks, const std::vector<double>& impacts, size_t frames,
                               double recoverySeconds);

}  // namespace music
