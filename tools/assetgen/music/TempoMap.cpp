#include "tools/assetgen/music/TempoMap.h"

#include <cmath>

namespace music {

TempoMap::TempoMap(std::vector<TempoAnchor> anchors, double tailBpm)
    : anchors_(std::move(anchors)), tailBpm_(tailBpm) {
  int beat = 0;
  for (const TempoAnchor& a : anchors_) {
    firstBeat_.push_back(beat);
    beat += a.beats;
  }
}

double TempoMap::Bpm(size_t index) const {
  if (index + 1 >= anchors_.size()) return tailBpm_;
  double spanMs = static_cast<double>(anchors_[index + 1].ms - anchors_[index].ms);
  return 60000.0 * anchors_[index].beats / spanMs;
}

double TempoMap::Seconds(double beat) const {
  size_t i = 0;
  while (i + 1 < anchors_.size() && beat >= firstBeat_[i + 1]) ++i;
  double within = beat - firstBeat_[i];
  double msPerBeat = 60000.0 / Bpm(i);
  return (static_cast<double>(anchors_[i].ms) + within * msPerBeat) / 1000.0;
}

int TempoMap::AnchorBeatBefore(double beat) const {
  int found = 0;
  for (int first : firstBeat_)
    if (first <= beat + 1e-9) found = first;
  return found;
}

int TempoMap::BeatOfAnchor(int64_t ms) const {
  for (size_t i = 0; i < anchors_.size(); ++i)
    if (anchors_[i].ms == ms) return firstBeat_[i];
  return -1;
}

}  // namespace music
