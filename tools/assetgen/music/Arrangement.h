// The soundtrack's composition: the tempo map anchored on the show's sync
// times and the score of every section.
#pragma once

#include <cstdint>

#include "show/Cues.h"
#include "tools/assetgen/music/Score.h"
#include "tools/assetgen/music/TempoMap.h"

namespace music {

// Length of the rendered track (the show ends at 136 s; the file runs on in
// silence a little longer so no player cuts the last frame).
constexpr int64_t kTrackMs = 137000;
// Everything after this is digital silence.
constexpr int64_t kSilenceFromMs = 135600;
// The same two in seconds, the synthesizer's unit.
constexpr double kTrackSeconds = cues::Seconds(kTrackMs);
constexpr double kSilenceFromSeconds = cues::Seconds(kSilenceFromMs);

TempoMap ShowTempoMap();
Score ComposeShow(const TempoMap& map);

}  // namespace music
