// The show's sync points as the soundtrack knows them: the cues that carry
// a music event (every one an anchor of the tempo map) and the ramps that a
// riser fills.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "show/Cues.h"

namespace music {

inline const std::vector<int64_t>& SyncTimesMs() {
  using namespace cues;
  static const std::vector<int64_t> times = {
      kShowStartMs,  kCut1Ms,       kCut2Ms,       kCut3Ms,       kCut4Ms,         kCut5Ms,
      kCut6Ms,       kDropMs,       kSwarmMode1Ms, kSwarmMode2Ms, kSwarmMode3Ms,   kHeavyMs,
      kHeavyHit1Ms,  kHeavyHit2Ms,  kHeavyHit3Ms,  kBreakMs,      kFirstTracerMs,  kSecondTracerMs,
      kAcidDropMs,   kDriveMs,      kSwitchMs,     kFinaleMs,     kFinaleHit1Ms,   kFinaleHit2Ms,
      kFinaleHit3Ms, kFinaleHit4Ms, kFinaleHit5Ms};
  return times;
}

inline const std::vector<std::pair<int64_t, int64_t>>& RampsMs() {
  using namespace cues;
  static const std::vector<std::pair<int64_t, int64_t>> ramps = {
      {RiserStartMs(kDropMs), kDropMs},     {RiserStartMs(kHeavyMs), kHeavyMs},
      {RiserStartMs(kBreakMs), kBreakMs},   {RiserStartMs(kDriveMs), kDriveMs},
      {RiserStartMs(kFinaleMs), kFinaleMs}};
  return ramps;
}

}  // namespace music
