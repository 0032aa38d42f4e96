// The soundtrack's composition: the tempo map anchored on the show's sync
// times and the score of every section.
#pragma once

#include "tools/assetgen/music/Score.h"
#include "tools/assetgen/music/TempoMap.h"

namespace music {

// Length of the rendered track (the show ends at 136 s; the file runs on in
// silence a little longer so no player cuts the last frame).
constexpr double kTrackSeconds = 137.0;
// Everything after this is digital silence.
constexpr double kSilenceFromSeconds = 135.6;

TempoMap ShowTempoMap();
Score ComposeShow(const TempoMap& map);

}  // namespace music
