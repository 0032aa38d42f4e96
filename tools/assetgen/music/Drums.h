// The drum machine: every drum is synthesized from sine sweeps, metallic
// square clusters and filtered noise, one strike at a time into its part.
#pragma once

#include <vector>

#include "tools/assetgen/music/Dsp.h"
#include "tools/assetgen/music/Score.h"

namespace music {

// Strikes closer than a millisecond merge into one, a little louder, so a hit
// written twice (a groove kick on an impact) does not double in level.
std::vector<Hit> MergeHits(std::vector<Hit> hits);

void RenderKick(StereoBuffer& out, const std::vector<Hit>& hits);
void RenderSnare(StereoBuffer& out, const std::vector<Hit>& hits);
void RenderClap(StereoBuffer& out, const std::vector<Hit>& hits);
void RenderClosedHat(StereoBuffer& out, const std::vector<Hit>& hits);
void RenderOpenHat(StereoBuffer& out, const std::vector<Hit>& hits);
void RenderRide(StereoBuffer& out, const std::vector<Hit>& hits);
void RenderCrash(StereoBuffer& out, const std::vector<Hit>& hits);
// A crash played backwards, swelling up to and stopping dead at each hit time.
void RenderReverseCrash(StereoBuffer& out, const std::vector<Hit>& hits);
// The sub impact of the big hits: a slow sine drop with a dull thump.
void RenderBoom(StereoBuffer& out, const std::vector<Hit>& hits);

}  // namespace music
