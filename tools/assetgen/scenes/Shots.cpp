#include "tools/assetgen/scenes/Shots.h"

#include <algorithm>

namespace assetgen::scenes {

c4e::Track ShotTrack(int startMs, int endMs, const std::function<Pose(double s)>& motion, int capFrame) {
  // One frame of slack on either side: the section's cut and the scene clock
  // are a frame or so apart.
  const int first = std::max(0, startMs / 40 - 1);
  const int last = std::min(endMs / 40 + 2, capFrame);
  const auto at = [&](int frame) {
    const double s = std::clamp((frame * 40.0 - startMs) / (endMs - startMs), -0.05, 1.05);
    return motion(s);
  };
  c4e::Track track;
  track.present = true;
  if (first > 0) {
    const Pose p = at(first);
    track.keys.push_back(KeyAt(0, p.position, p.rotation, p.scale, c4e::kLinear));
  }
  for (int f = first;; f += 4) {
    if (f > last) f = last;
    const Pose p = at(f);
    track.keys.push_back(KeyAt(f, p.position, p.rotation, p.scale, c4e::kLinear));
    if (f == last) break;
  }
  return track;
}

}  // namespace assetgen::scenes
