// The sync points of the show's content brief, written down here on their
// own so the tests check the soundtrack against the brief, not against the
// generator's copy of it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace music_test {

// Times (ms) whose row names a music event: hits, drops, changes.
inline const std::vector<int64_t> kMusicEventsMs = {
    0,      1745,   3460,   5175,   6885,   8600,   10315,  14170,  27885,  31440,  34785,  41000,  44900,
    48900,  52900,  55000,  55500,  61500,  68500,  82000,  96000,  109800, 113700, 117700, 121700, 125700, 129700};

// Ramps that lead into a downbeat with a riser: (start, downbeat) in ms.
inline const std::vector<std::pair<int64_t, int64_t>> kRampsMs = {
    {13170, 14170}, {40000, 41000}, {54000, 55000}, {81000, 82000}, {108800, 109800}};

constexpr int64_t kSilentFromMs = 136000;

}  // namespace music_test
