// The show's sync points as the soundtrack knows them: the times that carry
// a music event (every one an anchor of the tempo map) and the ramps that a
// riser fills.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace music {

inline const std::vector<int64_t>& SyncTimesMs() {
  static const std::vector<int64_t> times = {
      0,     1745,  3460,  5175,  6885,  8600,  10315, 14170,  27885,  31440,  34785,  41000,  44900,
      48900, 52900, 55000, 55500, 61500, 68500, 82000, 96000, 109800, 113700, 117700, 121700, 125700, 129700};
  return times;
}

inline const std::vector<std::pair<int64_t, int64_t>>& RampsMs() {
  static const std::vector<std::pair<int64_t, int64_t>> ramps = {
      {13170, 14170}, {40000, 41000}, {54000, 55000}, {81000, 82000}, {108800, 109800}};
  return ramps;
}

}  // namespace music
